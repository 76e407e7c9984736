#pragma once

// The window's side of the shared colour rules (generator/css_colour.h): colours the way the
// checks and the generated pages read them, as QColor.

#include "generator/css_colour.h"

#include <QColor>
#include <QString>
#include <optional>

namespace larkspan::ui {

// The colour text names as CSS reads it (ParseCssColour: #rgb, #rgba, #rrggbb, #rrggbbaa, a
// colour name, transparent, rgb()/rgba(), hsl()/hsla(), blanks around it ignored), in whole
// 8-bit steps with its alpha; nullopt for any other text.
std::optional<QColor> CssColour(const QString& text);

// colour as the shared rules take it, in sRGB with its alpha.
RgbaColour ToRgbaColour(const QColor& colour);

} // namespace larkspan::ui
