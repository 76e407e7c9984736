/*
 * Runs a given colour dialog and turns its result into field text, with a one-shot answer that can
 * stand in for the user. PickColor notes the dialog's colour on entry and at the end either puts
 * it back or replaces it, so the dialog itself carries the last choice between calls.
 */
#include "ui/color_picking.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace larkspan::ui {

namespace {

// armed is kept apart from answer because an empty answer already means Cancel.
struct NextColor {
    bool armed = false;
    std::optional<QColor> answer;
};

NextColor& nextColor() {
    static NextColor instance;
    return instance;
}

} // namespace

QString ColourText(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    const auto hex = [](int component) {
        // Width 2 with a zero fill keeps the text at six digits: 10 becomes 0A, not A.
        return QStringLiteral("%1").arg(component, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(rgb.red()) + hex(rgb.green()) + hex(rgb.blue());
}

QIcon ColourButtonIcon() {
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

QColorDialog* CreateColorDialog(QWidget* parent) {
    auto* dialog = new QColorDialog(parent);
    dialog->setObjectName(QStringLiteral("ColorDialog1"));
    // Qt's own dialog always shows its custom colours, which it keeps for the whole run.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(Qt::black);
    return dialog;
}

QString PickColor(QColorDialog* dialog, const QString& text) {
    const QColor last = dialog->currentColor();
    std::optional<QColor> chosen;
    if (nextColor().armed) {
        std::optional<QColor> answer = std::move(nextColor().answer);
        // Disarmed before the answer is used, so the following call shows the dialog.
        nextColor() = {};
        if (answer && answer->isValid()) {
            dialog->setCurrentColor(*answer);
            chosen = dialog->currentColor();
        }
    } else if (dialog->exec() == QDialog::Accepted) {
        chosen = dialog->selectedColor();
    }
    if (!chosen || !chosen->isValid()) {
        // Browsing in the dialog can move its current colour even when Cancel follows, so the
        // colour noted on entry is set again.
        dialog->setCurrentColor(last);
        return text;
    }
    dialog->setCurrentColor(*chosen);
    return ColourText(*chosen);
}

void setNextColor(std::optional<QColor> answer) {
    nextColor() = {true, std::move(answer)};
}

} // namespace larkspan::ui
