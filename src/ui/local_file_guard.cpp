#include "ui/local_file_guard.h"

#include <QFileInfo>
#include <QUrl>

namespace larkspan::ui {

LocalFileGuard::LocalFileGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void LocalFileGuard::setFolder(const QString& folder) {
    folder_ = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile()) {
        return;
    }
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        // The page's own document: the page asks for no main-frame load of its own, the
        // window's navigation rules refuse them.
        return;
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon: {
        // Links resolved: a link inside the folder to a file outside it is outside.
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (!folder_.isEmpty() && !path.isEmpty() &&
            (path == folder_ || path.startsWith(folder_ + QLatin1Char('/')))) {
            return;
        }
        break;
    }
    default:
        break;
    }
    info.block(true);
}

} // namespace larkspan::ui
