#include "ui/message_boxes.h"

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

} // namespace

void setMessageHook(MessageHook h) {
    hook() = std::move(h);
}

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
