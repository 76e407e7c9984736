#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineNavigationRequest;
class QWebEngineView;

namespace larkspan::preview {

// Watches the process that renders the preview's page. When it ends (a crash, a page too
// large for its memory, a kill), the view shows what happened and a Reload link that loads
// the page it was showing again; stopped() tells the window.
class RendererWatch : public QObject {
    Q_OBJECT

public:
    // Watches view's page; the watch belongs to view.
    explicit RendererWatch(QWebEngineView* view);

    // Whether the renderer has ended and nothing has been shown since.
    bool isStopped() const { return stopped_; }
    // What happened ("its renderer crashed"), for the user, while stopped; else empty.
    const QString& problem() const { return problem_; }

    // The address the stop page's Reload link goes to; the watch loads the stopped page
    // instead.
    static QUrl reloadAddress();
    // What the stop page and the window say happened, for a termination status.
    static QString describe(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

signals:
    // The renderer ended; problem() says how.
    void stopped();
    // A page has been shown again after a stop.
    void running();

private:
    void rendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void navigating(QWebEngineNavigationRequest& request);
    void loaded(bool ok);

    QWebEngineView* view_;
    QUrl stoppedUrl_;
    QString problem_;
    bool stopped_ = false;
    bool showingStopPage_ = false;
};

} // namespace larkspan::preview
