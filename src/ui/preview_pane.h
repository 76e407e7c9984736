#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QLabel;
class QSpinBox;
class QTimer;
class QToolButton;
class QWebEnginePage;
class QWebEngineView;

namespace larkspan::preview {
class LivePageUpdate;
class PreviewEmulation;
class PreviewStates;
} // namespace larkspan::preview

namespace larkspan::ui {

class PreviewStage;

// The preview: a tool bar of the widths, zoom, side-by-side, the reader's preferences (colours,
// reduced motion), the states (open submenus, focus) and Open in Browser, above the views that
// show the page. Every view gets each page through the same preview functions, so whatever the
// window shows reaches all of them; every choice is remembered and applies to each later page.
class PreviewPane : public QWidget {
    Q_OBJECT

public:
    // primaryPage, when given, is the primary view's page (made early, its making starts the
    // web engine); the pane takes it.
    explicit PreviewPane(QWidget* parent, QWebEnginePage* primaryPage = nullptr);
    ~PreviewPane() override;

    // The views never get less height than this: the splitter and the panels around the pane
    // give up their room first.
    static constexpr int kMinimumViewHeight = 120;

    // The view the author is looking at (objectName "WebBrowser1"): the only one, or the wider
    // one side by side.
    QWebEngineView* primaryView() const { return primary_; }
    // The phone-wide view shown side by side (objectName "PreviewPhone").
    QWebEngineView* phoneView() const { return phone_; }
    preview::PreviewEmulation* emulation(QWebEngineView* view) const;

    // Shows the page file at path, whose text is page, made from source (a template id), in
    // every view; a view showing that source's page already takes the new text in place.
    // Open in Browser opens that file. True when the primary view updates in place.
    bool showPreviewFile(const QString& path, const QByteArray& page, const QString& source);
    // Shows a site's page, with the menu put in, in every view as if it were the file at
    // pagePath; there is no page file of the preview's own to open in the browser. The page
    // may use the style sheets, pictures, fonts and scripts inside siteFolder, no other file.
    void showSitePage(const QByteArray& html, const QString& pagePath, const QString& siteFolder);
    // Shows an HTML text (a notice of the window's) in every view.
    void showHtml(const QByteArray& text);
    // Shows the blank page in every view.
    void showBlank();

    // The tool bar's controls then the views, in keyboard order.
    QList<QWidget*> keyboardOrder() const;

signals:
    // The primary view shows its page at the chosen width, zoom and preferences, with the
    // chosen states: after each page it loads, and after each change of those choices. The
    // place to look at what the author sees (an audit, say).
    void primaryViewSettled();
    // The primary view shows the newest content asked for: its load finished (ok says whether
    // it succeeded) or its page was updated in place.
    void primaryShown(bool ok);
    // A link the preview did not follow, or what Open in Browser did, for the status line.
    void note(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    // One row for the tool bar where the pane is wide enough, else two.
    void arrangeToolBar();
    void restoreChoices();
    void rememberChoices();
    void applyLayout();
    void showZoom();
    void applyMedia();
    void setSideBySide(bool on);
    void openInBrowser();
    void showFocusStep();
    // Without a page file, nothing to open in the browser or to step the focus through.
    void forgetPageStates();
    // Shows the current content in view (the phone view, when it comes into sight); true when
    // the view updated its page in place.
    bool showContent(QWebEngineView* view);
    // Shows the current content in the primary view, and in the phone view when in sight; true
    // when the primary view updated its page in place.
    bool showEverywhere();
    void settleSoon();
    void checkSettled();

    QWidget* toolBar_ = nullptr;
    QBoxLayout* rows_ = nullptr;
    QComboBox* widthBox_ = nullptr;
    QSpinBox* zoomBox_ = nullptr;
    // The zoom the page is shown at, where fitting it makes that less than the chosen one.
    QLabel* zoomShown_ = nullptr;
    QToolButton* sideBySideButton_ = nullptr;
    QComboBox* modeBox_ = nullptr;
    QToolButton* reducedMotionButton_ = nullptr;
    QToolButton* openSubmenusButton_ = nullptr;
    QToolButton* showFocusButton_ = nullptr;
    QToolButton* openInBrowserButton_ = nullptr;
    QLabel* stateNote_ = nullptr;
    PreviewStage* stage_ = nullptr;
    QWebEngineView* primary_ = nullptr;
    QWebEngineView* phone_ = nullptr;
    QTimer* settle_ = nullptr;
    // Counts the settle checks asked for, so that an answer overtaken by a newer one is dropped.
    int settleCount_ = 0;
    int settleTries_ = 0;

    enum class Content { kBlank, kHtml, kFile, kSitePage };
    Content content_ = Content::kBlank;
    // The page file, or the site page's path.
    QString path_;
    // The site's folder, while a site's page is shown.
    QString siteFolder_;
    // The template the page file was made from.
    QString source_;
    QByteArray html_;
    // Whether the phone view shows the current content.
    bool phoneCurrent_ = false;
};

} // namespace larkspan::ui
