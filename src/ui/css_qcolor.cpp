/*
 * Converts between the shared colour rules' channels, 0 to 1, and Qt's QColor.
 */
#include "ui/css_qcolor.h"

#include <algorithm>
#include <cmath>

namespace larkspan::ui {

std::optional<QColor> CssColour(const QString& text) {
    const std::optional<RgbaColour> colour = ParseCssColour(text.toStdString());
    if (!colour) {
        return std::nullopt;
    }
    // Clamped first, so 1.2 gives 255; halves round up, so 0.5 gives 127.5 and then 128.
    const auto byte = [](double channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
    };
    return QColor(byte(colour->red), byte(colour->green), byte(colour->blue), byte(colour->alpha));
}

RgbaColour ToRgbaColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

} // namespace larkspan::ui
