/*
 * Shows the application's modal messages and questions, or hands them to a hook. Reports go
 * through show(), questions through AskQuestion(); each looks at its own hook first, so setting
 * one leaves the other kind of box modal.
 */
#include "ui/message_boxes.h"

#include <QAbstractButton>
#include <QPushButton>
#include <utility>

namespace larkspan::ui {

namespace {

MessageHook& hook() {
    static MessageHook instance;
    return instance;
}

void show(QWidget* parent, ShownMessage message) {
    if (hook()) {
        hook()(message);
        return;
    }
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok, parent);
    box.exec();
}

QuestionHook& questionHook() {
    static QuestionHook instance;
    return instance;
}

} // namespace

void setQuestionHook(QuestionHook h) {
    questionHook() = std::move(h);
}

QString AskQuestion(QWidget* parent, const QString& text, const QStringList& buttons,
                    qsizetype escapeIndex, qsizetype defaultIndex) {
    if (questionHook()) {
        return questionHook()({text, buttons, defaultIndex});
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Larkspan"), text, QMessageBox::NoButton,
                    parent);
    // With Save, Discard, Cancel and -1, escape becomes 2, the Cancel button.
    const qsizetype escape = escapeIndex < 0 ? buttons.size() - 1 : escapeIndex;
    QList<QAbstractButton*> added;
    // QMessageBox arranges buttons by role, not by order of adding, so the added list keeps the
    // way back from a button to its caption.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        added << box.addButton(buttons[i], i == escape ? QMessageBox::RejectRole
                                           : i == 0    ? QMessageBox::AcceptRole
                                                       : QMessageBox::ActionRole);
    }
    if (!added.isEmpty()) {
        // value() gives null for an index out of range, where operator[] would not be allowed.
        box.setDefaultButton(qobject_cast<QPushButton*>(added.value(defaultIndex)));
        box.setEscapeButton(added.value(escape));
    }
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    // A click that matches no added button counts as the escape caption; with no captions at all
    // the result is an empty string.
    return buttons.value(chosen >= 0 ? chosen : escape);
}

void setMessageHook(MessageHook h) {
    hook() = std::move(h);
}

// Letters and digits sort after the full stop, so "Disk full" gains one, while "Disk full." and an
// empty message stay as they are.
QString WithFullStop(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowErrorReport(QWidget* parent, const QString& message) {
    show(parent, {QMessageBox::Critical, QStringLiteral("Larkspan"), WithFullStop(message)});
}

void ShowInformation(QWidget* parent, const QString& text) {
    show(parent, {QMessageBox::Information, QStringLiteral("Information"), text});
}

} // namespace larkspan::ui
