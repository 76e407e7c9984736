#include "ui/local_file_guard.h"

#include <QFileInfo>
#include <QUrl>

namespace larkspan::ui {

LocalFileGuard::LocalFileGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void LocalFileGuard::setFolder(const QString& folder) {
    folder_ = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

bool LocalFileGuard::isInside(const QString& canonicalPath) const {
    // Links resolved: a link inside the folder to a file outside it is outside.
    return !folder_.isEmpty() && !canonicalPath.isEmpty() &&
           (canonicalPath == folder_ || canonicalPath.startsWith(folder_ + QLatin1Char('/')));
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
        if (folder_.isEmpty()) {
            break;
        }
        if (isInside(QFileInfo(url.toLocalFile()).canonicalFilePath())) {
            return;
        }
        // A root-relative address ("/site.css") means the site's root, which the page's file
        // address puts at the disk's: it is looked up in the folder instead, by the same rule.
        const QString inFolder = QFileInfo(folder_ + url.toLocalFile()).canonicalFilePath();
        if (isInside(inFolder)) {
            info.redirect(QUrl::fromLocalFile(inFolder));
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
