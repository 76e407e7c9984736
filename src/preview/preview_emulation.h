#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWebEnginePage;
class QJsonObject;
class QWebEngineView;

namespace larkspan::preview {

// The reader's preferences a preview renders its page with.
enum class ColourMode { kLight, kDark, kForcedColours };

// Makes a view render its pages as a browser with the chosen preferences would:
// prefers-color-scheme, forced-colors (the engine's own forced-colours rendering with system
// colours, not only the media query) and prefers-reduced-motion, for every page it shows.
//
// Qt WebEngine has no API for this; its DevTools protocol does (Emulation.setEmulatedMedia).
// The protocol is reached inside the process through a hidden DevTools page of the view's page,
// never through a remote-debugging port that any local process could drive. That page costs a
// renderer of its own, so it is made only once the view shows something other than what the
// engine renders by itself. The DevTools front end in that page stays quiet: only this class's
// messages reach the engine.
class PreviewEmulation : public QObject {
    Q_OBJECT

public:
    // Serves view; the emulation belongs to view.
    explicit PreviewEmulation(QWebEngineView* view);
    ~PreviewEmulation() override;

    void setMedia(ColourMode colours, bool reducedMotion);
    ColourMode colourMode() const { return colours_; }
    bool reducedMotion() const { return reducedMotion_; }

    // Makes the page behave as focused while its view has no keyboard focus, so that focus
    // moved by key events shows as it would to the reader (:focus, :focus-visible).
    void emulateFocus();

    // Presses Tab in the page, as the reader's keyboard does, whether or not the view has the
    // keyboard focus (the page behaves as focused, see emulateFocus).
    void pressTab();

    // Whether the last page shown was checked to render with the chosen preferences.
    bool isApplied() const { return applied_; }

    // A script that evaluates, in a page, to true when the page's media queries match colours
    // and reducedMotion.
    static QString matchScript(ColourMode colours, bool reducedMotion);

signals:
    // The page in the view has been checked to render with the chosen preferences: after each
    // load and after each change of them.
    void applied();

private:
    void verify();
    void attachDevTools();
    void detachDevTools();
    void send(const QString& method, const QJsonObject& params);
    void flush();
    void sendMedia();

    QWebEngineView* view_;
    QPointer<QWebEngineView> devToolsHost_;
    QPointer<QWebEnginePage> devTools_;
    QPointer<QWebEnginePage> inspected_;
    bool devToolsReady_ = false;
    bool focusEmulated_ = false;
    QStringList pending_;
    ColourMode colours_ = ColourMode::kLight;
    bool reducedMotion_ = false;
    bool applied_ = false;
    // Counts checks, so that the answer of a check overtaken by a change is dropped.
    int generation_ = 0;
    int messageId_ = 1'000'000;
    int resends_ = 0;
};

} // namespace larkspan::preview
