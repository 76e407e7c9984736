#pragma once

#include <QElapsedTimer>
#include <QWebEnginePage>

class QUrl;

namespace larkspan::ui {

class LocalFileGuard;

// The preview's page: it shows what the window loads into it and nothing else, and the page it
// shows is kept in a sandbox. A link the user clicks in the previewed menu never takes the
// preview away from the menu: an http or https address opens in the user's browser, any other
// one is refused and reported. Nothing the page does by itself (a script's navigation, a new
// window, a form, a redirect) leaves the window; the page reads no local file but the style
// sheets, pictures, fonts and scripts of its own folder (see setLocalFolder).
class PreviewPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit PreviewPage(QObject* parent);

    // The folder whose files the next page shown may use as style sheets, pictures, fonts,
    // media and scripts, with the folders inside it ("" for none: the page reads no local
    // file at all). A site's page takes the site's folder; the preview's own pages need none.
    void setLocalFolder(const QString& folder);

signals:
    // A navigation the preview does not follow, and what became of it, for the status line.
    void navigationRefused(const QString& note);
    // What became of an address handed to the web browser, for the status line.
    void browserAnswered(const QString& note);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True, once, when the user pressed a mouse button or an activating key in the page's view
    // a moment ago: a browser's "user activation", which scripts cannot fake.
    bool takeUserGesture();
    // Hands an address the user chose to the web browser, and says what became of it.
    void openInBrowser(const QUrl& url);

    LocalFileGuard* guard_ = nullptr;
    QElapsedTimer gesture_;
};

} // namespace larkspan::ui
