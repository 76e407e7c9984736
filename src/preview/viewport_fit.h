#pragma once

namespace larkspan::preview {

// Where a view lays its page out at a chosen CSS width whatever room it has, as a browser's
// responsive mode does: the view is made cssWidth × zoomFactor device-independent pixels wide
// and the page is zoomed by zoomFactor, so that the page's viewport is cssWidth CSS pixels.
struct ViewportFit {
    int width = 0;  // of the view, device-independent pixels
    int height = 0; // of the view
    double zoomFactor = 1.0;
};

// Qt WebEngine's range of zoom factors.
inline constexpr double kMinZoomFactor = 0.25;
inline constexpr double kMaxZoomFactor = 5.0;

// The fit of a page cssWidth CSS pixels wide (0: as wide as the room at zoom) into a room of
// roomWidth × roomHeight pixels, at zoom (1.0 = 100 %) or smaller when the room is narrower.
// The view's width is a whole number of pixels and the zoom factor follows from it, so the page
// gets exactly cssWidth. Below the smallest zoom factor the view is wider than the room.
ViewportFit FitViewport(int cssWidth, double zoom, int roomWidth, int roomHeight);

} // namespace larkspan::preview
