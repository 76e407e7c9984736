#pragma once

#include "generator/generated_code.h"
#include "generator/menu_template.h"
#include "model/project.h"

#include <QMainWindow>
#include <QPointF>
#include <QSet>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QUndoStack;
class QTabWidget;
class QWebEngineView;

namespace larkspan::preview {
class RendererWatch;
} // namespace larkspan::preview

namespace larkspan::ui {

class AuditPanel;
class CodePage;
class ColorDialog;
class EditHistory;
class ItemsPage;
class PreviewPane;
class MenuDataExchange;
class ProjectSession;
class TemplatePage;
class WindowPreviewFile;
class WindowSlot;
struct MoreToComeSheet;
struct TemplatePlacement;

// The main window: the item list, one settings tab per registered template, the code tab and
// the preview, with the File and Help menus and the bottom bar.
//
// The tab rule: whenever the user brings another tab to the front, the template whose settings
// page is now in front is previewed; on any other tab the preview turns blank. Passing a tab
// changes neither the project's template nor the code views, which show that template's code:
// the project's template changes when the user changes a value on a page, presses its Refresh
// or chooses Use for This Project, and that is one undo step.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    ItemsPage* itemsPage() const { return itemsPage_; }
    CodePage* codePage() const { return codePage_; }
    // The settings page of the template with this id, or nullptr.
    TemplatePage* templatePage(std::string_view templateId) const;
    QWebEngineView* preview() const { return preview_; }
    // The preview with its tool bar; preview() is its primary view.
    PreviewPane* previewPane() const { return previewPane_; }
    // This window's own preview page file, removed with the window.
    QString previewFilePath() const;
    // The line under the preview listing the shown template's check warnings.
    QLabel* checkLine() const { return checkLine_; }
    // The Accessibility panel under the preview, which audits each page it loads.
    AuditPanel* auditPanel() const { return auditPanel_; }

    // Brings page (the items page, a settings page or the code page) to the front, switching
    // every tab row above it, then applies the tab rule once, as the File menu's entries do.
    void showPage(QWidget* page);

    // Makes the template the project's, generates its code from its settings page and the item
    // list, shows it in the code views, writes the page file and shows that in the preview. The
    // page's selected-item selectors are refilled first. A page file that cannot be written is
    // reported; the preview then keeps what it showed.
    void rebuild(const MenuTemplate& menuTemplate);
    // Rebuilds run so far, of any template.
    int rebuildCount() const { return rebuildCount_; }

    // What the window shows: the items, every page's values and the project's template.
    Project project() const;
    // The id of the project's template; "" when none is chosen.
    const std::string& projectTemplateId() const { return projectTemplateId_; }
    // Makes the template with this id the project's, as one undo step, and shows its code.
    void chooseTemplate(const std::string& templateId);

    // Typing in a settings field rebuilds after a pause of this long (live preview on).
    static constexpr int kLivePreviewPauseMs = 150;
    bool livePreview() const;
    // Shows project as just opened: its items and every page's values, with no undo history,
    // then brings its template's page to the front (the items page when it names none).
    void showProject(const Project& project);

    ProjectSession* session() const { return session_; }
    // Shows in the preview the page at path, a page of the project's site, as Update Pages
    // would write it with the menu generated for its address; while it is shown, every rebuild
    // shows that page again. View › Preview on Site Page turned off goes back to the template's
    // own page.
    void showSitePage(const QString& path);
    void stopSitePagePreview();
    MenuDataExchange* menuDataExchange() const { return exchange_; }
    QUndoStack* undoStack() const;

signals:
    // The user changed the project: an item, a field (while typing too), an undo or a redo.
    void projectEdited();
    // The preview now shows the newest page asked of it: a load finished (ok says whether it
    // succeeded) or a page was updated in place.
    void previewShown(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The captions of the list that hold markup the project's template writes as it is.
    QSet<QString> markupCaptions() const;
    void noteNewMarkupCaptions();
    void addTemplateTab(TemplatePage* page, const TemplatePlacement* placement);
    // The colour dialog the colour fields share, made at the first pick.
    ColorDialog* colourDialog();
    void addMoreToComeSheet(QTabWidget* row, const MoreToComeSheet& sheet);
    void buildMainMenu(const std::vector<const TemplatePlacement*>& placements);
    void addProjectEntries(QMenu* file);
    void addEditMenu();
    void addViewMenu();
    // Opens the Site dialog; a changed folder or address becomes an undo step.
    void editSite();
    // The template the site's pages take: the project's, or the first one while it has none.
    const MenuTemplate& siteTemplate() const;
    // Goes back to the template's own page in the preview, without showing it yet.
    void forgetSitePage();
    // The bar with Help, About, the home page link and Close; in keyboard order after before.
    QWidget* buildBottomBar(QWidget* parent, QWidget* before);

    void applyTabRule();
    // The settings page in front, or nullptr.
    TemplatePage* frontTemplatePage() const;
    // Previews the template without making it the project's; the code views take the project's
    // template's code, keeping edits by hand while that code is unchanged.
    void previewTemplate(TemplatePage* page);
    // Shows the project's template's code in the code views.
    void showProjectCode(bool keepEdits);
    void showProjectTemplate(const std::string& templateId);
    void settingsEdited(TemplatePage* page);
    void runLiveRebuild();
    // Drops of a project file anywhere on the window; true when the event was taken.
    bool takeDrop(QWidget* target, QEvent* event);
    // Shrinks the window to the screen's free area and moves it onto it.
    void fitToScreen();
    void showBannerColour();
    void showPageFile(const MenuTemplate& menuTemplate, const Lines& page);
    // Shows the chosen site page with the menu in it; false, with the reason on the check line,
    // when it cannot be.
    bool showSitePageFile();
    // Keeps the preview's scroll position when the content with this key is shown again.
    void keepScrollFor(const std::string& contentKey);
    void showChecks(const MenuTemplate& menuTemplate, const FieldValues& values);
    // Shows checksText_ in the check line, after what stopped the preview if it has.
    void updateCheckLine();
    void showRefreshNotice();
    void showBlankUnlessAsked();
    // Shows or hides the Accessibility panel, giving it room from the preview.
    void showAccessibilityPanel(bool shown);
    // Gives a shown Accessibility panel that has no height its room, taken from the preview.
    void makeRoomForAuditPanel();
    // Puts the audit panel's controls and then the bottom bar after the check line in keyboard
    // order.
    void chainAfterCheckLine();
    void showAbout();

    QTabWidget* tabs_ = nullptr;
    ItemsPage* itemsPage_ = nullptr;
    std::vector<TemplatePage*> templatePages_;
    CodePage* codePage_ = nullptr;
    PreviewPane* previewPane_ = nullptr;
    std::unique_ptr<WindowPreviewFile> previewFile_;
    // Steps this window away from the others open at once, when it first shows.
    std::unique_ptr<WindowSlot> slot_;
    bool stepped_ = false;
    QWebEngineView* preview_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* projectTemplateNote_ = nullptr;
    QAction* livePreview_ = nullptr;
    QAction* accessibilityPanel_ = nullptr;
    AuditPanel* auditPanel_ = nullptr;
    QAction* useForProject_ = nullptr;
    QAction* sitePagePreview_ = nullptr;
    QTimer* liveRebuild_ = nullptr;
    // The page whose typing waits for the live rebuild.
    TemplatePage* livePage_ = nullptr;
    // The template whose page file the preview shows or loads; "" for any other content.
    std::string previewedTemplateId_;
    // Where the preview was scrolled to, put back once the next page file has loaded.
    std::optional<QPointF> keptScroll_;
    QLabel* checkLine_ = nullptr;
    // The last checks' result, as the check line shows it while the preview runs.
    QString checksText_;
    // The site page the preview shows, "" for the template's own page, and what the check line
    // says about it.
    QString sitePreviewPage_;
    QString sitePageNote_;
    preview::RendererWatch* rendererWatch_ = nullptr;
    // Whether the preview has been asked to show anything yet.
    bool previewAsked_ = false;
    QLabel* homePageLink_ = nullptr;
    ColorDialog* colours_ = nullptr;
    EditHistory* history_ = nullptr;
    ProjectSession* session_ = nullptr;
    std::string projectTemplateId_;
    MenuDataExchange* exchange_ = nullptr;
    // Captions holding markup that the project's template writes as it is: a new one is said
    // in the status line when it arrives.
    QSet<QString> markupCaptions_;
    // The project's site section, kept as opened so that saving writes it back.
    SiteSettings site_;
    // The project's named menus, which the window does not edit, kept so that saving keeps them.
    std::vector<NamedMenu> menus_;

    int rebuildCount_ = 0;
    // Set while the program itself switches tabs: the tab rule then runs once, after.
    bool switchingTabs_ = false;
    bool firstShowPending_ = true;
    bool centred_ = false;
};

} // namespace larkspan::ui
