/*
 * Supplies icons whose image is fetched from the application style only when something needs it.
 * StandardIcon wraps an engine that remembers just which image is meant; painting, pixmap and size
 * requests all go through icon(), which fetches the real icon once and then answers from it.
 */
#include "ui/standard_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace larkspan::ui {

namespace {

// Stands for the style's icon and makes it at its first use.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked while a button is laid out; the style has an image for every standard pixmap.
    bool isNull() override { return false; }
    // The copy takes along an icon already made; otherwise it makes its own at first use.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("larkspan-deferred-standard-icon"); }

private:
    // made_ records the attempt and not its result, so a style that returns an empty icon isn't
    // asked again. The QApplication must exist by the first call.
    const QIcon& icon() {
        if (!made_) {
            icon_ = QApplication::style()->standardIcon(which_);
            made_ = true;
        }
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

QIcon StandardIcon(QStyle::StandardPixmap which) {
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(which));
}

} // namespace larkspan::ui
