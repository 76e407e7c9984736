#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace larkspan::ui {

// A message box as the user would see it.
struct ShownMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// While a hook is set, message boxes are handed to it instead of being shown modally, so tests
// never block on one. Pass an empty function to show real boxes again.
using MessageHook = std::function<void(const ShownMessage&)>;
void setMessageHook(MessageHook hook);

// A question with buttons of its own captions, as the user would see it.
struct ShownQuestion {
    QString text;
    // The captions, the one that cancels last.
    QStringList buttons;
    // The one Enter presses: never one that destroys work.
    qsizetype defaultIndex = 0;
};

// While a hook is set, questions are handed to it and its answer (one of the captions) taken
// instead of showing a modal box. Pass an empty function to ask the user again.
using QuestionHook = std::function<QString(const ShownQuestion&)>;
void setQuestionHook(QuestionHook hook);

// Asks text with a warning icon and the title "Larkspan"; returns the caption of the button
// chosen. The button at defaultIndex is the default; the one at escapeIndex (the last when it is
// -1) is also the answer when the box is closed.
QString AskQuestion(QWidget* parent, const QString& text, const QStringList& buttons,
                    qsizetype escapeIndex = -1, qsizetype defaultIndex = 0);

// Adds a full stop when the message ends in a character that sorts after '.'.
QString WithFullStop(const QString& message);

// The application's standard error report: error icon, title "Larkspan", one OK button.
void ShowErrorReport(QWidget* parent, const QString& message);

// An information box titled "Information" with one OK button.
void ShowInformation(QWidget* parent, const QString& text);

} // namespace larkspan::ui
