/*
 * Keeps a small button in step with the colour named in a text field and lets that button change
 * the text. A text change, typed or set by code, redraws the icon through showSwatch; a press goes
 * through pick, which writes the dialog's answer into the field and so redraws the icon by the
 * same path.
 */
#include "ui/color_field.h"

#include "ui/color_dialog.h"
#include "ui/css_qcolor.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace larkspan::ui {

namespace {

// Four coloured squares, 17 x 17.
QIcon colourButtonIcon() {
    QPixmap pixmap(17, 17);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(1, 1, 7, 7, QColor(0xE0, 0x20, 0x20));
    painter.fillRect(9, 1, 7, 7, QColor(0x20, 0xA0, 0x20));
    painter.fillRect(1, 9, 7, 7, QColor(0x20, 0x40, 0xE0));
    painter.fillRect(9, 9, 7, 7, QColor(0xF0, 0xD0, 0x20));
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, 16, 16);
    painter.end();
    return QIcon(pixmap);
}

// A square of the colour in a dark frame, 17 x 17; a translucent colour lies over white and
// light grey checks of 4 x 4, so that its alpha shows.
QIcon swatchIcon(const QColor& colour) {
    QPixmap pixmap(17, 17);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (colour.alpha() < 255) {
        // Four checks of 4 pixels from offset 1 reach pixel 16, one past the colour's 1 to 15; the
        // frame drawn last covers that extra row and column.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                painter.fillRect(1 + 4 * x, 1 + 4 * y, 4, 4,
                                 (x + y) % 2 == 0 ? QColor(Qt::white) : QColor(0xCC, 0xCC, 0xCC));
            }
        }
    }
    painter.fillRect(1, 1, 15, 15, colour);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, 16, 16);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

ColorField::ColorField(const QString& text, ColorDialogSource dialog, QWidget* parent)
    : QLineEdit(text, parent), dialog_(std::move(dialog)), button_(new QPushButton(parent)) {
    button_->setIconSize(QSize(17, 17));
    button_->setFixedSize(35, 25);
    // The text passed to the constructor was set before textChanged is connected, so the first
    // icon is drawn by hand.
    showSwatch();
    connect(button_, &QPushButton::clicked, this, &ColorField::pick);
    connect(this, &QLineEdit::textChanged, this, &ColorField::showSwatch);
}

void ColorField::showSwatch() {
    const std::optional<QColor> colour = CssColour(text());
    button_->setIcon(colour ? swatchIcon(*colour) : colourButtonIcon());
}

void ColorField::pick() {
    // The dialog is asked for only at a press, so a source that builds it on demand does so no
    // earlier.
    setText(dialog_()->pick(text(), fieldName_));
    emit picked();
}

} // namespace larkspan::ui
