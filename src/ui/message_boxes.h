#pragma once

#include <QMessageBox>
#include <QString>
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

// Adds a full stop when the message ends in a character that sorts after '.'.
QString WithFullStop(const QString& message);

// The application's standard error report: error icon, title "Larkspan", one OK button.
void ShowErrorReport(QWidget* parent, const QString& message);

// An information box titled "Information" with one OK button.
void ShowInformation(QWidget* parent, const QString& text);

} // namespace larkspan::ui
