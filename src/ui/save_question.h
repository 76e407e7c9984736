#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace larkspan::ui {

// While a hook is set, the question is handed to it (with the text the box would show) and its
// answer taken instead of showing a modal box, so tests never block on it. Pass an empty
// function to ask the user again.
using SaveQuestionHook = std::function<QMessageBox::StandardButton(const QString& text)>;
void setSaveQuestionHook(SaveQuestionHook hook);

// Asks whether the changes to the project named documentName are saved before they would be
// lost: Save, Discard or Cancel (also the answer when the box is closed).
QMessageBox::StandardButton AskToSaveChanges(QWidget* parent, const QString& documentName);

} // namespace larkspan::ui
