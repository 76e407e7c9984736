/*
 * Picks the windows' font and keeps controls placed against the right edge of a parent that
 * changes width. Both windowFont overloads share one family lookup. A control's gap to the right
 * edge is measured once, when it is registered, and a resize of the parent places the controls
 * again from those gaps.
 */
#include "ui/layout_support.h"

#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>

namespace larkspan::ui {

namespace {

QString familyName() {
    // Looked up on the first call and then kept; QFontDatabase needs the application object to
    // exist by then.
    static const QString family = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        if (QFontDatabase::hasFamily(tahoma)) {
            return tahoma;
        }
        // Debian's fonts-wine ships Tahoma in a folder fontconfig does not search.
        const QString folder = QStringLiteral("/usr/share/wine/fonts/");
        for (const auto* file : {"tahoma.ttf", "tahomabd.ttf"}) {
            const QString path = folder + QLatin1String(file);
            if (QFile::exists(path)) {
                QFontDatabase::addApplicationFont(path);
            }
        }
        if (QFontDatabase::hasFamily(tahoma)) {
            return tahoma;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace

QFont windowFont() {
    return windowFont(8, false);
}

QFont windowFont(int pointSize, bool bold) {
    QFont font(familyName(), pointSize);
    font.setBold(bold);
    return font;
}

RightAnchors::RightAnchors(QWidget* parent, int designWidth)
    : QObject(parent), parent_(parent), designWidth_(designWidth) {
    parent->installEventFilter(this);
}

void RightAnchors::follow(QWidget* widget) {
    add(widget, false);
}

void RightAnchors::stretch(QWidget* widget) {
    add(widget, true);
}

void RightAnchors::add(QWidget* widget, bool stretch) {
    const QRect g = widget->geometry();
    // Measured against the design width, not the parent's present one, so the widget must still
    // have its design geometry here.
    anchors_.append({widget, designWidth_ - (g.x() + g.width()), stretch});
}

void RightAnchors::apply() {
    const int width = parent_->width();
    for (const Anchor& a : anchors_) {
        QRect g = a.widget->geometry();
        const int right = width - a.rightGap;
        if (a.stretch) {
            // With x 8 and a gap of 16, a parent 715 wide gives 691; a parent too narrow gives 0,
            // not a negative width.
            g.setWidth(std::max(0, right - g.x()));
        } else {
            g.moveLeft(right - g.width());
        }
        a.widget->setGeometry(g);
    }
}

bool RightAnchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace larkspan::ui
