/*
 * Asks in a modal box whether to save, discard or cancel, unless a hook is set to answer in the
 * user's place. The hook lives in one static variable shared by all callers: setSaveQuestionHook()
 * replaces it and AskToSaveChanges() checks it on each call, before any box is built.
 */
#include "ui/save_question.h"

#include <QAbstractButton>
#include <utility>

namespace larkspan::ui {

namespace {

SaveQuestionHook& hook() {
    static SaveQuestionHook instance;
    return instance;
}

} // namespace

void setSaveQuestionHook(SaveQuestionHook h) {
    hook() = std::move(h);
}

QMessageBox::StandardButton AskToSaveChanges(QWidget* parent, const QString& documentName) {
    const QString text =
        QStringLiteral("Save the changes to \"%1\" before they are lost?").arg(documentName);
    if (hook()) {
        return hook()(text);
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Larkspan"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Access keys: Alt+S, Alt+D and Alt+C answer from the keyboard as the captions read.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    const int answer = box.exec();
    // Every result other than Save or Discard ends as Cancel, so closing the box never counts as
    // leave to drop the changes.
    if (answer == QMessageBox::Save || answer == QMessageBox::Discard) {
        return static_cast<QMessageBox::StandardButton>(answer);
    }
    return QMessageBox::Cancel;
}

} // namespace larkspan::ui
