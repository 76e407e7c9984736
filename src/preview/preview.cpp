#include "preview/preview.h"

#include <QUrl>
#include <QWebEngineView>

namespace larkspan::preview {

QByteArray NormaliseLineBreaks(const QByteArray& text) {
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    QByteArray out;
    out.reserve(end + end / 16 + 2);
    bool lineOpen = false;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < end && text.at(i + 1) == '\n') {
                ++i;
            }
            out.append("\r\n", 2);
            lineOpen = false;
        } else {
            out.append(c);
            lineOpen = true;
        }
    }
    if (lineOpen) {
        out.append("\r\n", 2);
    }
    return out;
}

void ShowPreviewFile(QWebEngineView* view, const QString& path) {
    // A navigation to a file URL always reads the file again; a navigation to the URL already
    // shown is a reload of it, never an answer from a cache.
    view->load(QUrl::fromLocalFile(path));
}

void WBLoadHTML(QWebEngineView* view, const QByteArray& text) {
    const QByteArray html = NormaliseLineBreaks(text);
    if (html.size() > kMaxInMemoryHtml) {
        clearlists(view);
        return;
    }
    view->setContent(html, QStringLiteral("text/html;charset=UTF-8"));
}

void clearlists(QWebEngineView* view) {
    view->load(QUrl(QStringLiteral("about:blank")));
}

} // namespace larkspan::preview
