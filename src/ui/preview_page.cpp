#include "ui/preview_page.h"

#include "preview/renderer_watch.h"
#include "ui/local_file_guard.h"
#include "ui/web_links.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace larkspan::ui {

namespace {

// How long a press in the view lets a link open in the browser (a browser's transient user
// activation lasts as long).
constexpr qint64 kGestureLifetimeMs = 5000;

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

PreviewPage::PreviewPage(QObject* parent) : QWebEnginePage(parent) {
    QWebEngineSettings* options = settings();
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    options->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    guard_ = new LocalFileGuard(this);
    setUrlRequestInterceptor(guard_);
    setLocalFolder(QString());
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                const QUrl url = request.requestedUrl();
                // A link with a target the user clicked; never a script's window.open.
                if (request.isUserInitiated() && isWebScheme(url) && takeUserGesture()) {
                    openInBrowser(url);
                } else {
                    emit navigationRefused(QStringLiteral("The preview opens no window for %1")
                                               .arg(url.toString(QUrl::RemovePassword)));
                }
            });
    qApp->installEventFilter(this);
}

void PreviewPage::setLocalFolder(const QString& folder) {
    guard_->setFolder(folder);
    // Without a folder, the engine itself gives a local page no other local file.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls,
                             !guard_->folder().isEmpty());
}

bool PreviewPage::eventFilter(QObject* watched, QEvent* event) {
    bool gesture = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        gesture = true;
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        gesture = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        break;
    }
    default:
        break;
    }
    if (gesture) {
        const QWebEngineView* view = QWebEngineView::forPage(this);
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (view != nullptr && widget != nullptr &&
            (widget == view || view->isAncestorOf(widget))) {
            gesture_.start();
        }
    }
    return QWebEnginePage::eventFilter(watched, event);
}

bool PreviewPage::takeUserGesture() {
    const bool fresh = gesture_.isValid() && gesture_.elapsed() <= kGestureLifetimeMs;
    gesture_.invalidate();
    return fresh;
}

void PreviewPage::openInBrowser(const QUrl& url) {
    const QString address = url.toString(QUrl::RemovePassword);
    emit navigationRefused(QStringLiteral("Opening %1 in the web browser").arg(address));
    OpenWebAddress(url.toString(), this, [this, address](const QString& problem) {
        emit browserAnswered(problem.isEmpty()
                                 ? QStringLiteral("Opened %1 in the web browser").arg(address)
                                 : QStringLiteral("No web browser could be started to open %1 (%2)")
                                       .arg(address, problem));
    });
}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Frames inside a page are the page's business, as long as they stay on the web (the local
    // file guard keeps them from local files): an address of a scheme the engine does not know
    // (mailto:, a desktop's own), accepted here, would go to the desktop.
    const QString scheme = url.scheme().toLower();
    if (!isMainFrame &&
        (isWebScheme(url) || scheme == QLatin1String("file") || scheme == QLatin1String("data") ||
         scheme == QLatin1String("about") || scheme == QLatin1String("blob"))) {
        return true;
    }
    // The window's own loads (the page file, an HTML text, the blank page) come as typed
    // addresses or reloads.
    if (isMainFrame && (type == NavigationTypeTyped || type == NavigationTypeReload)) {
        return true;
    }
    // The stop page's Reload link: the renderer watch takes it and shows the page again.
    if (url == preview::RendererWatch::reloadAddress()) {
        return true;
    }
    // Only a link the user clicked: scripts, forms and redirects never leave the window.
    const QString address = url.toString(QUrl::RemovePassword);
    if (isMainFrame && type == NavigationTypeLinkClicked && isWebScheme(url) && takeUserGesture()) {
        openInBrowser(url);
    } else {
        emit navigationRefused(
            QStringLiteral("The preview does not follow links such as %1").arg(address));
    }
    return false;
}

QWebEnginePage* PreviewPage::createWindow(WebWindowType /*type*/) {
    return nullptr;
}

} // namespace larkspan::ui
