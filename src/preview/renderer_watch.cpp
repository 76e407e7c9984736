#include "preview/renderer_watch.h"

#include <QWebEngineNavigationRequest>
#include <QWebEngineView>

namespace larkspan::preview {

namespace {

// The stop page: what happened and a Reload link, short enough for a small preview.
QByteArray StopPage(const QString& problem) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<title>The preview stopped</title><style>"
               ":root { color-scheme: light dark; font: 14px sans-serif; }"
               "body { margin: 0.8em; } p { margin: 0 0 0.5em; } a { font-weight: bold; }"
               "</style></head><body><p><strong>The preview stopped:</strong> "
               "<span id=\"problem\">%1</span>. <a id=\"reload\" href=\"%2\">Reload</a></p>"
               "<p>A very large menu may need more memory than the renderer has; the system or "
               "another program may also end it. The code views still hold the whole menu.</p>"
               "</body></html>")
        .arg(problem.toHtmlEscaped(), RendererWatch::reloadAddress().toString())
        .toUtf8();
}

} // namespace

RendererWatch::RendererWatch(QWebEngineView* view) : QObject(view), view_(view) {
    QWebEnginePage* page = view->page();
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &RendererWatch::rendererEnded);
    connect(page, &QWebEnginePage::navigationRequested, this, &RendererWatch::navigating);
    connect(view, &QWebEngineView::loadFinished, this, &RendererWatch::loaded);
}

QUrl RendererWatch::reloadAddress() {
    // A reserved name (RFC 2606): the navigation is caught before anything is fetched.
    return QUrl(QStringLiteral("https://reload.invalid/"));
}

QString RendererWatch::describe(QWebEnginePage::RenderProcessTerminationStatus status,
                                int exitCode) {
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("its renderer ended with an error (exit code %1)").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("its renderer crashed");
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("its renderer was killed");
    }
    return QStringLiteral("its renderer ended");
}

void RendererWatch::rendererEnded(QWebEnginePage::RenderProcessTerminationStatus status,
                                  int exitCode) {
    // A stop page that could not be shown is not the page to reload.
    if (!showingStopPage_) {
        stoppedUrl_ = view_->url();
    }
    problem_ = describe(status, exitCode);
    stopped_ = true;
    showingStopPage_ = true;
    // The next navigation starts a new renderer.
    view_->setContent(StopPage(problem_), QStringLiteral("text/html;charset=UTF-8"));
    emit stopped();
}

void RendererWatch::navigating(QWebEngineNavigationRequest& request) {
    if (request.url() != reloadAddress()) {
        return;
    }
    request.reject();
    if (stopped_) {
        view_->load(stoppedUrl_);
    }
}

void RendererWatch::loaded(bool ok) {
    if (showingStopPage_) {
        // The first load after a stop is the stop page itself.
        showingStopPage_ = false;
        return;
    }
    if (stopped_ && ok) {
        stopped_ = false;
        problem_.clear();
        emit running();
    }
}

} // namespace larkspan::preview
