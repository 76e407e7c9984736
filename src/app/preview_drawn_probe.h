#pragma once

#include <QObject>

class QWebEngineView;

namespace larkspan::app {

// The hidden option that makes the window quit once its preview has drawn a page file, for
// timing the start-up (larkspan-bench-gui).
inline constexpr const char* kQuitWhenPreviewDrawnOption = "--quit-when-preview-drawn";

bool AsksToQuitWhenPreviewDrawn(int argc, const char* const* argv);

// Told that a view shows a page (pageShown, connected to the window's previewShown or a bare
// view's loadFinished), waits for the second animation frame after it, when the page's pixels
// have been drawn, then prints "preview drawn <width> <height> <url>" on standard output and
// quits the application. With fileOnly, pages other than local files do not count.
class PreviewDrawnProbe : public QObject {
    Q_OBJECT

public:
    PreviewDrawnProbe(QWebEngineView* view, bool fileOnly);

    void pageShown(bool ok);

private:
    void titleChanged(const QString& title);

    QWebEngineView* view_;
    bool fileOnly_;
};

} // namespace larkspan::app
