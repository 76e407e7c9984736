/*
 * Puts a page into a web view, either by loading a local file or by handing over bytes from
 * memory. Each route checks the size first, because the renderer and setContent have different
 * limits, and shows a substitute page when the limit is exceeded. Calls return once the navigation
 * has started; the outcome arrives through the view's load signals.
 */
#include "preview/preview.h"

#include <QFileInfo>
#include <QUrl>
#include <QWebEngineView>

namespace larkspan::preview {

QByteArray NormaliseLineBreaks(const QByteArray& text) {
    const qsizetype nul = text.indexOf('\0');
    const qsizetype end = nul < 0 ? text.size() : nul;
    QByteArray out;
    // Each lone CR or LF grows by one byte; the sixteenth is headroom for that, the 2 for a final
    // CR LF.
    out.reserve(end + end / 16 + 2);
    bool lineOpen = false;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n') {
            // Skipping the LF of a pair keeps it one break: "a\r\n\nb" has two breaks, not three.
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

QByteArray TooLargePage(qint64 size, qint64 limit) {
    // One MB is 1024 * 1024 bytes, rounded to one decimal: 3,000,000 bytes reads "2.9".
    const auto megabytes = [](qint64 bytes) {
        return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
    };
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<title>Too large to preview</title><style>"
               ":root { color-scheme: light dark; font-family: sans-serif; }"
               "body { margin: 1.5em; }</style></head><body><h1>Too large to preview</h1>"
               "<p id=\"problem\">This menu's page is %1 MB; the preview shows pages up to %2 MB. "
               "A larger page takes the preview minutes or more, or more memory than it has.</p>"
               "<p>The code views and their Save buttons hold the whole page.</p></body></html>")
        .arg(megabytes(size), megabytes(limit))
        .toUtf8();
}

void ShowPreviewFile(QWebEngineView* view, const QString& path) {
    // Said before the engine is asked: it would spend minutes on such a page or run out of
    // memory and end the renderer.
    if (const QFileInfo file(path); file.size() > kMaxPreviewFileBytes) {
        // The view's URL is then not the file's, so LivePageUpdate::loaded does not record the
        // file as shown and the next show loads again.
        view->setContent(TooLargePage(file.size()), QStringLiteral("text/html;charset=UTF-8"));
        return;
    }
    // A navigation to a file URL always reads the file again; a navigation to the URL already
    // shown is a reload of it, never an answer from a cache.
    view->load(QUrl::fromLocalFile(path));
}

void WBLoadHTML(QWebEngineView* view, const QByteArray& text) {
    const QByteArray html = NormaliseLineBreaks(text);
    // Measured after normalising, since lone line breaks can push a text over the limit.
    if (html.size() > kMaxInMemoryHtml) {
        clearlists(view);
        return;
    }
    view->setContent(html, QStringLiteral("text/html;charset=UTF-8"));
}

void ShowSitePage(QWebEngineView* view, const QByteArray& html, const QString& pagePath) {
    if (html.size() > kMaxInMemoryHtml) {
        view->setContent(TooLargePage(html.size(), kMaxInMemoryHtml),
                         QStringLiteral("text/html;charset=UTF-8"));
        return;
    }
    view->setContent(html, QStringLiteral("text/html;charset=UTF-8"),
                     QUrl::fromLocalFile(pagePath));
}

void clearlists(QWebEngineView* view) {
    view->load(QUrl(QStringLiteral("about:blank")));
}

} // namespace larkspan::preview
