/*
 * Limits its inputs, then derives the zoom factor from a whole view width.
 */
#include "preview/viewport_fit.h"

#include <algorithm>
#include <cmath>

namespace larkspan::preview {

ViewportFit FitViewport(int cssWidth, double zoom, int roomWidth, int roomHeight) {
    zoom = std::clamp(zoom, kMinZoomFactor, kMaxZoomFactor);
    roomWidth = std::max(roomWidth, 1);
    roomHeight = std::max(roomHeight, 1);
    if (cssWidth <= 0) {
        return {roomWidth, roomHeight, zoom};
    }
    const double scale =
        std::clamp(std::min(zoom, double(roomWidth) / cssWidth), kMinZoomFactor, kMaxZoomFactor);
    const int width = std::max(1, int(std::floor(cssWidth * scale)));
    // Rounding down can push the factor below the minimum: 1001 CSS pixels at 0.25 give 250, so
    // the factor returns to 0.25 and the width becomes 251.
    const double factor = std::max(kMinZoomFactor, double(width) / cssWidth);
    return {std::max(width, int(std::ceil(cssWidth * factor))), roomHeight, factor};
}

} // namespace larkspan::preview
