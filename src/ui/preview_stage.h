#pragma once

#include <QWidget>

class QWebEngineView;

namespace larkspan::ui {

// The room the preview's views stand in. Each view lays its page out at its chosen CSS width
// whatever the room's size, scaled down when the room is narrower, and stands centred; side by
// side, a phone-wide view stands left of the main one.
class PreviewStage : public QWidget {
    Q_OBJECT

public:
    // The phone's width beside the main view, and the main view's width there when its own
    // choice is to fill the room.
    static constexpr int kPhoneWidth = 375;
    static constexpr int kDesktopWidth = 1280;
    static constexpr int kGap = 8;

    PreviewStage(QWebEngineView* main, QWebEngineView* phone, QWidget* parent);

    // cssWidth 0 fills the room; zoomPercent is the most the pages are enlarged by.
    void arrange(int cssWidth, int zoomPercent, bool sideBySide);
    bool sideBySide() const { return sideBySide_; }
    // The CSS width the main view's page is laid out at, once the engine has taken the
    // view's new size.
    int mainPageWidth() const { return mainPageWidth_; }
    // The zoom factor the main view shows its page at: the chosen zoom, or less where the
    // page is made smaller to fit.
    double mainZoom() const { return mainZoom_; }

signals:
    // The views have their new sizes and zoom factors.
    void laidOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeViews();

    QWebEngineView* main_;
    QWebEngineView* phone_;
    int cssWidth_ = 0;
    int zoomPercent_ = 100;
    double mainZoom_ = 1.0;
    bool sideBySide_ = false;
    int mainPageWidth_ = 0;
};

} // namespace larkspan::ui
