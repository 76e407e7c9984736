#include "ui/preview_stage.h"

#include "preview/viewport_fit.h"

#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>

namespace larkspan::ui {

namespace {

// A view at a chosen width shows no scroll bars, as a phone's overlay ones take no room: its
// page gets the whole width. One filling the room keeps them.
void place(QWebEngineView* view, const preview::ViewportFit& fit, int x, bool chosenWidth) {
    QWebEngineSettings* settings = view->page()->settings();
    if (settings->testAttribute(QWebEngineSettings::ShowScrollBars) == chosenWidth) {
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, !chosenWidth);
    }
    view->setGeometry(x, 0, fit.width, fit.height);
    if (!qFuzzyCompare(view->zoomFactor(), fit.zoomFactor)) {
        view->setZoomFactor(fit.zoomFactor);
    }
}

} // namespace

PreviewStage::PreviewStage(QWebEngineView* main, QWebEngineView* phone, QWidget* parent)
    : QWidget(parent), main_(main), phone_(phone) {
    main_->setParent(this);
    phone_->setParent(this);
    phone_->hide();
    // The room around a narrower view shows as room, not as part of the page.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    // The pane sets the height it keeps.
    setMinimumWidth(40);
}

void PreviewStage::arrange(int cssWidth, int zoomPercent, bool sideBySide) {
    cssWidth_ = std::max(cssWidth, 0);
    zoomPercent_ = zoomPercent;
    sideBySide_ = sideBySide;
    phone_->setVisible(sideBySide_);
    placeViews();
}

void PreviewStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeViews();
}

void PreviewStage::placeViews() {
    const double zoom = zoomPercent_ / 100.0;
    const int roomWidth = width();
    const int roomHeight = height();
    if (!sideBySide_) {
        const preview::ViewportFit fit =
            preview::FitViewport(cssWidth_, zoom, roomWidth, roomHeight);
        place(main_, fit, std::max(0, (roomWidth - fit.width) / 2), cssWidth_ > 0);
        mainPageWidth_ = cssWidth_ > 0 ? cssWidth_ : int(std::lround(fit.width / fit.zoomFactor));
        mainZoom_ = fit.zoomFactor;
        emit laidOut();
        return;
    }
    // The phone takes at most half the room; the main view the rest.
    const preview::ViewportFit phone =
        preview::FitViewport(kPhoneWidth, zoom, (roomWidth - kGap) / 2, roomHeight);
    const preview::ViewportFit main =
        preview::FitViewport(cssWidth_ > 0 ? cssWidth_ : kDesktopWidth, zoom,
                             roomWidth - kGap - phone.width, roomHeight);
    const int x = std::max(0, (roomWidth - phone.width - kGap - main.width) / 2);
    place(phone_, phone, x, true);
    place(main_, main, x + phone.width + kGap, true);
    mainPageWidth_ = cssWidth_ > 0 ? cssWidth_ : kDesktopWidth;
    mainZoom_ = main.zoomFactor;
    emit laidOut();
}

} // namespace larkspan::ui
