#include "preview/preview.h"

#include <QUrl>
#include <QWebEngineView>

namespace larkspan::preview {

void ShowPreviewFile(QWebEngineView* view, const QString& path) {
    view->load(QUrl::fromLocalFile(path));
}

void WBLoadHTML(QWebEngineView* view, const QByteArray& text) {
    view->setContent(text, QStringLiteral("text/html;charset=UTF-8"));
}

void clearlists(QWebEngineView* view) { view->load(QUrl(QStringLiteral("about:blank"))); }

} // namespace larkspan::preview
