#include "ui/preview_page.h"

#include "preview/renderer_watch.h"
#include "ui/web_links.h"

#include <QUrl>

namespace larkspan::ui {

PreviewPage::PreviewPage(QObject* parent) : QWebEnginePage(parent) {}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // The window's own loads (the page file, an HTML text, the blank page) come as typed
    // addresses or reloads; frames inside a page are the page's business.
    if (!isMainFrame || type == NavigationTypeTyped || type == NavigationTypeReload) {
        return true;
    }
    // The stop page's Reload link: the renderer watch takes it and shows the page again.
    if (url == preview::RendererWatch::reloadAddress()) {
        return true;
    }
    const QString address = url.toString(QUrl::RemovePassword);
    const QString scheme = url.scheme().toLower();
    const bool userAction = type == NavigationTypeLinkClicked ||
                            type == NavigationTypeFormSubmitted || type == NavigationTypeOther;
    if (userAction && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        OpenWebAddress(url.toString());
        emit navigationRefused(QStringLiteral("Opened %1 in the web browser").arg(address));
    } else {
        emit navigationRefused(
            QStringLiteral("The preview does not follow links such as %1").arg(address));
    }
    return false;
}

} // namespace larkspan::ui
