#pragma once

#include <QLatin1String>
#include <QString>

namespace larkspan::ui {

// Gives widget the objectName by which tests and accessibility tools look it up.
template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

template <typename W> W* named(W* widget, const char* name) {
    return named(widget, QString(QLatin1String(name)));
}

} // namespace larkspan::ui
