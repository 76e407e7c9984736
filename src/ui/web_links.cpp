#include "ui/web_links.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace larkspan::ui {

namespace {

WebLinkHook& hook() {
    static WebLinkHook instance;
    return instance;
}

} // namespace

void setWebLinkHook(WebLinkHook h) {
    hook() = std::move(h);
}

void OpenWebAddress(const QString& address) {
    if (hook()) {
        hook()(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

QString homePageAddress() {
    return QStringLiteral(LARKSPAN_HOME_PAGE_ADDRESS);
}
QString onlineHelpAddress() {
    return QStringLiteral(LARKSPAN_ONLINE_HELP_ADDRESS);
}
QString homePageCaption() {
    return QStringLiteral(LARKSPAN_HOME_PAGE_CAPTION);
}

} // namespace larkspan::ui
