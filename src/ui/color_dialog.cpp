#include "ui/color_dialog.h"

namespace larkspan::ui {

namespace {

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
        return QStringLiteral("%1").arg(component, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(rgb.red()) + hex(rgb.green()) + hex(rgb.blue());
}

ColorDialog::ColorDialog(QWidget* parent) : QColorDialog(parent) {
    setObjectName(QStringLiteral("ColorDialog1"));
    // Qt's own dialog always shows its custom colours, which it keeps for the whole run.
    setOption(QColorDialog::DontUseNativeDialog);
    setCurrentColor(Qt::black);
}

QString ColorDialog::pick(const QString& text) {
    const QColor last = currentColor();
    std::optional<QColor> chosen;
    if (nextColor().armed) {
        std::optional<QColor> answer = std::move(nextColor().answer);
        nextColor() = {};
        if (answer && answer->isValid()) {
            setCurrentColor(*answer);
            chosen = currentColor();
        }
    } else if (exec() == QDialog::Accepted) {
        chosen = selectedColor();
    }
    if (!chosen || !chosen->isValid()) {
        setCurrentColor(last);
        return text;
    }
    setCurrentColor(*chosen);
    return ColourText(*chosen);
}

void ColorDialog::setNextColor(std::optional<QColor> answer) {
    nextColor() = {true, std::move(answer)};
}

} // namespace larkspan::ui
