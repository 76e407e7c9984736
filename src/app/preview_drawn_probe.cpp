/*
 * Lets the page itself tell when it has been drawn. pageShown runs a script that sets a marker as
 * the document title two animation frames later, and the view's titleChanged signal carries that
 * marker back to C++. There it is printed as one line and ends the event loop.
 */
#include "app/preview_drawn_probe.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <cstdio>
#include <string_view>

namespace larkspan::app {

namespace {

const QString& Mark() {
    static const QString mark = QStringLiteral("larkspan-preview-drawn");
    return mark;
}

} // namespace

bool AsksToQuitWhenPreviewDrawn(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == kQuitWhenPreviewDrawnOption) {
            return true;
        }
    }
    return false;
}

PreviewDrawnProbe::PreviewDrawnProbe(QWebEngineView* view, bool fileOnly)
    : QObject(view), view_(view), fileOnly_(fileOnly) {
    // The view is also the parent, so it deletes the probe and view_ needs no ownership.
    connect(view, &QWebEngineView::titleChanged, this, &PreviewDrawnProbe::titleChanged);
}

void PreviewDrawnProbe::pageShown(bool ok) {
    if (!ok || (fileOnly_ && !view_->url().isLocalFile())) {
        return;
    }
    // An isolated world: the page's own script sees nothing of it.
    view_->page()->runJavaScript(
        QStringLiteral("requestAnimationFrame(function () { requestAnimationFrame("
                       "function () { document.title = '%1'; }); });")
            .arg(Mark()),
        QWebEngineScript::ApplicationWorld);
}

void PreviewDrawnProbe::titleChanged(const QString& title) {
    // Titles the page sets for itself also arrive here and must not end the run.
    if (title != Mark()) {
        return;
    }
    std::printf("preview drawn %d %d %s\n", view_->width(), view_->height(),
                qPrintable(view_->url().toString()));
    // Piped output is buffered, so it is flushed before the exit.
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace larkspan::app
