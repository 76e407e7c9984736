#include "ui/main_window.h"

#include "generator/page_checks.h"
#include "generator/page_file.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "preview/preview.h"
#include "preview/renderer_watch.h"
#include "site/site_injection.h"
#include "ui/audit_panel.h"
#include "ui/code_page.h"
#include "ui/color_dialog.h"
#include "ui/edit_history.h"
#include "ui/item_dialog.h"
#include "ui/items_page.h"
#include "ui/layout_support.h"
#include "ui/link_label_accessible.h"
#include "ui/menu_data_exchange.h"
#include "ui/menu_mnemonics.h"
#include "ui/message_boxes.h"
#include "ui/named_combo_box_accessible.h"
#include "ui/object_names.h"
#include "ui/preview_page.h"
#include "ui/preview_pane.h"
#include "ui/project_session.h"
#include "ui/remembered_state.h"
#include "ui/site_command.h"
#include "ui/site_dialog.h"
#include "ui/standard_icon.h"
#include "ui/tab_row_accessible.h"
#include "ui/tab_switch_keys.h"
#include "ui/template_choice_command.h"
#include "ui/template_page.h"
#include "ui/template_placements.h"
#include "ui/web_links.h"
#include "ui/window_preview_file.h"
#include "ui/window_slot.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

namespace larkspan::ui {

namespace {

// Design size of the client area, and of the settings area above the preview.
constexpr int kClientWidth = 623;
constexpr int kClientHeight = 591;
constexpr int kSettingsHeight = 320;
// How far each window opened while others are open is stepped down and right: a title bar's
// height, so that every window's title stays in sight.
constexpr int kWindowStep = 32;
// The banner's colour on a light background.
const QColor kBannerNavy(0, 0, 128);

const QByteArray kRefreshNotice =
    QByteArrayLiteral("<html><body>Click \"Refresh\" to reload...</body></html>");
const QByteArray kBlankPage = QByteArrayLiteral("<html><body></body></html>");

// The About text, lines separated by line feeds: Qt's message box breaks lines at LF and would
// show a CR as an extra blank or box.
QString aboutText() {
    const QStringList lines = {
        QStringLiteral("Larkspan Menu Builder 1.0 by Larkspan Software"),
        QString(),
        QStringLiteral("Copyright (c) Larkspan Software. All rights reserved."),
        QString(),
        QStringLiteral("[DISCLAIMER] THIS SOFTWARE IS PROVIDED \"AS IS\" WITHOUT WARRANTY OF ANY "
                       "KIND, EXPRESS OR IMPLIED,"),
        QStringLiteral("INCLUDING MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE. YOU USE "
                       "IT AT YOUR OWN RISK."),
        QStringLiteral("[RESTRICTIONS] You may use and copy this software freely. You may not "
                       "sell it, rent it or pass it off as your own work."),
    };
    return lines.join(QLatin1Char('\n'));
}

// The tab row that holds page as one of its tabs, or nullptr.
QTabWidget* tabRowHolding(QWidget* page) {
    QWidget* stack = page->parentWidget();
    auto* row = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return row != nullptr && row->indexOf(page) >= 0 ? row : nullptr;
}

// True when every tab row above page shows the tab that holds it.
bool isInFront(QWidget* page) {
    for (QWidget* w = page; w != nullptr; w = w->parentWidget()) {
        if (QTabWidget* row = tabRowHolding(w); row != nullptr && row->currentWidget() != w) {
            return false;
        }
    }
    return true;
}

QTabWidget* fillWithTabRow(QWidget* host, const char* name) {
    auto* row = named(new QTabWidget(host), name);
    auto* fill = new QVBoxLayout(host);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(row);
    return row;
}

QPushButton* imageButton(QWidget* parent, const char* name, const QString& caption,
                         QStyle::StandardPixmap image, const QRect& geometry) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setIcon(StandardIcon(image));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(geometry);
    return button;
}

// Opens address in the web browser; the status line says so when no browser started.
void openInBrowser(QMainWindow* window, const QString& address) {
    OpenWebAddress(address, window, [window, address](const QString& problem) {
        if (!problem.isEmpty()) {
            window->statusBar()->showMessage(
                QStringLiteral("No web browser could be started to open %1 (%2)")
                    .arg(address, problem),
                8000);
        }
    });
}

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = c.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
               0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isWithin(const QWidget* widget, const QWidget* ancestor) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// The one local file dropped, or "" when the drop holds anything else.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().constFirst().isLocalFile()) {
        return {};
    }
    return data->urls().constFirst().toLocalFile();
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), previewFile_(std::make_unique<WindowPreviewFile>()),
      slot_(std::make_unique<WindowSlot>()) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Larkspan"));
    // The preview's page first: making it starts the web engine, whose start then overlaps the
    // building of the widgets below instead of following it. The window's font after it: the
    // engine has read the system's font configuration by then.
    auto* previewPage = new PreviewPage(this);
    setFont(windowFont());
    NamedComboBoxAccessible::install();
    TabRowAccessible::install();
    setWindowIcon(StandardIcon(QStyle::SP_FileDialogListView));

    auto* central = named(new QWidget(this), "ClientArea");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* banner = named(new QLabel(QStringLiteral("Larkspan  "), central), "Panel1");
    banner_ = banner;
    banner->setFixedHeight(19);
    banner->setFrameShape(QFrame::NoFrame);
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    banner->setFont(windowFont());
    showBannerColour();
    column->addWidget(banner);

    // The dialogs are the window's own children after the client area, so that a lookup by
    // name finds the client area's controls before the dialog's ones of the same name. The
    // colour dialog is made when a colour is first picked.
    auto* itemDialog = new ItemDialog(this);

    // Pages are made inside the tab row, so that they size their captions in the window's
    // font.
    // The settings area and the preview share the height by a splitter; the settings area keeps
    // its design height when the window grows.
    splitter_ = named(new QSplitter(Qt::Vertical, central), "SettingsPreviewSplitter");
    splitter_->setChildrenCollapsible(false);
    tabs_ = named(new QTabWidget(splitter_), "PageControl1");
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    tabs_->setMinimumHeight(60);
    itemsPage_ = new ItemsPage(itemDialog, tabs_);
    tabs_->addTab(itemsPage_, QStringLiteral("Menu Items"));
    std::vector<const TemplatePlacement*> placements;
    for (const MenuTemplate& menuTemplate : Templates()) {
        const TemplatePlacement* placement = FindPlacement(menuTemplate.id());
        auto* page = new TemplatePage(
            menuTemplate, placement, [this] { return colourDialog(); }, tabs_);
        templatePages_.push_back(page);
        placements.push_back(placement);
        addTemplateTab(page, placement);
        connect(page, &TemplatePage::rebuildRequested, this,
                [this, page] { rebuild(page->menuTemplate()); });
        connect(page, &TemplatePage::edited, this, [this, page] { settingsEdited(page); });
        connect(page, &TemplatePage::selectedItemChanged, this, [this, page](int index) {
            // An index past the item list rebuilds nothing; 0 names no item.
            if (index >= 0 && index <= itemsPage_->items().Count()) {
                rebuild(page->menuTemplate());
            }
        });
    }
    codePage_ = new CodePage(tabs_);
    tabs_->addTab(codePage_, QStringLiteral("HTML/CSS Code"));
    splitter_->addWidget(tabs_);
    column->addWidget(splitter_, 1);

    // Finished edits become undo steps; typing only updates the modified mark.
    projectTemplateId_ = DefaultProject().templateId;
    history_ = new EditHistory(itemsPage_, templatePages_, this);
    connect(itemsPage_, &ItemsPage::itemsChanged, history_, &EditHistory::recordItems);
    for (TemplatePage* page : templatePages_) {
        const auto record = [this, page] { history_->recordSettings(page); };
        connect(page, &TemplatePage::editingFinished, history_, record);
        connect(page, &TemplatePage::rebuildRequested, history_, record);
        connect(page, &TemplatePage::selectedItemChanged, history_, record);
        // The key reaches the field after the page hears of it.
        connect(page, &TemplatePage::edited, history_,
                [this] { QTimer::singleShot(0, history_, &EditHistory::checkModified); });
        connect(page, &TemplatePage::edited, this, &MainWindow::projectEdited);
    }
    connect(itemsPage_, &ItemsPage::itemsChanged, this, &MainWindow::projectEdited);
    connect(itemsPage_, &ItemsPage::itemsChanged, this, &MainWindow::noteNewMarkupCaptions);
    connect(history_, &EditHistory::itemsRestored, this, [this] { showPage(itemsPage_); });
    connect(history_, &EditHistory::settingsRestored, this,
            [this](TemplatePage* page) { showPage(page); });
    session_ = new ProjectSession(this, history_);
    setAcceptDrops(true);

    auto* previewGroup = named(new QGroupBox(QStringLiteral(" Preview: "), splitter_), "GroupBox1");
    auto* previewFill = new QVBoxLayout(previewGroup);
    previewFill->setContentsMargins(4, 4, 4, 4);
    previewPane_ = new PreviewPane(previewGroup, previewPage);
    preview_ = previewPane_->primaryView();
    connect(previewPane_, &PreviewPane::note, this,
            [this](const QString& note) { statusBar()->showMessage(note, 8000); });
    previewFill->addWidget(previewPane_, 1);
    checkLine_ = named(new QLabel(previewGroup), "PreviewChecks");
    checkLine_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    checkLine_->setAccessibleName(QStringLiteral("Check results"));
    checkLine_->setWordWrap(true);
    checkLine_->setTextFormat(Qt::PlainText);
    checkLine_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Reached by Tab, so that its text can be read again.
    checkLine_->setFocusPolicy(Qt::StrongFocus);
    previewFill->addWidget(checkLine_);
    // A preview whose renderer has died shows no page: the line says so above the checks.
    rendererWatch_ = new preview::RendererWatch(preview_);
    connect(previewPane_, &PreviewPane::primaryShown, this, &MainWindow::previewShown);
    connect(rendererWatch_, &preview::RendererWatch::stopped, this, &MainWindow::updateCheckLine);
    connect(rendererWatch_, &preview::RendererWatch::running, this, &MainWindow::updateCheckLine);
    splitter_->addWidget(previewGroup);
    // The audit of the previewed page sits under it, shown from the View menu.
    auditPanel_ = new AuditPanel(splitter_);
    auditPanel_->hide();
    splitter_->addWidget(auditPanel_);
    // After a load, and after an update of the page in place, which loads nothing.
    const auto auditShownPage = [this](bool ok) {
        // A template's page or a site page: not the blank page, a notice or the stop page.
        auditPanel_->pageLoaded(preview_->page(), ok && !previewedTemplateId_.empty() &&
                                                      preview_->url().isLocalFile());
    };
    connect(this, &MainWindow::previewShown, auditPanel_, auditShownPage);
    // A link clicked in the preview starts a navigation that is then refused: the page it
    // leaves in place is audited again.
    connect(previewPage, &PreviewPage::navigationRefused, auditPanel_,
            [auditShownPage] { auditShownPage(true); });
    // Another colour mode, state or width shown: the audit follows what the author sees.
    connect(previewPane_, &PreviewPane::primaryViewSettled, auditPanel_, &AuditPanel::pageChanged);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);
    splitter_->setSizes({kSettingsHeight, kClientHeight - kSettingsHeight, 0});
    connect(preview_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok && keptScroll_) {
            preview_->page()->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);")
                                                .arg(keptScroll_->x())
                                                .arg(keptScroll_->y()));
        }
        keptScroll_.reset();
    });

    setTabOrder(tabs_, previewGroup);
    QWidget* before = previewGroup;
    for (QWidget* control : previewPane_->keyboardOrder()) {
        setTabOrder(before, control);
        before = control;
    }
    setTabOrder(before, checkLine_);
    column->addWidget(buildBottomBar(central, banner));
    chainAfterCheckLine();

    liveRebuild_ = new QTimer(this);
    liveRebuild_->setSingleShot(true);
    liveRebuild_->setInterval(kLivePreviewPauseMs);
    connect(liveRebuild_, &QTimer::timeout, this, &MainWindow::runLiveRebuild);

    buildMainMenu(placements);
    setCentralWidget(central);
    projectTemplateNote_ = named(new QLabel(statusBar()), "ProjectTemplateNote");
    statusBar()->setObjectName(QStringLiteral("StatusLine"));
    statusBar()->addPermanentWidget(projectTemplateNote_);
    showProjectTemplate(projectTemplateId_);

    AddTabSwitchKeys(this, tabs_);
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    helpKey->setContext(Qt::WindowShortcut);
    connect(helpKey, &QShortcut::activated, this,
            [this] { openInBrowser(this, onlineHelpAddress()); });

    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (!switchingTabs_) {
            applyTabRule();
        }
    });

    // No minimum or maximum size: the window may be made smaller than its contents.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(kClientWidth, kClientHeight + splitter_->handleWidth() + menuBar()->sizeHint().height() +
                             statusBar()->sizeHint().height());
    if (restoreGeometry(RememberedState::windowGeometry())) {
        centred_ = true;
    }
    restoreState(RememberedState::windowState());
    splitter_->restoreState(RememberedState::splitterState());
    showAccessibilityPanel(RememberedState::accessibilityPanel());
    // A project file dropped on any control, the preview included, opens.
    qApp->installEventFilter(this);
    const QList<QColor> customColours = RememberedState::customColours();
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, customColours[i]);
    }

    showBlankUnlessAsked();
}

void MainWindow::showBlankUnlessAsked() {
    // Blank once the event loop turns with nothing asked of the preview; a project given on the
    // command line, read meanwhile, asks for its page first: no blank page is loaded just to be
    // replaced.
    QTimer::singleShot(0, this, [this] {
        if (previewAsked_) {
            return;
        }
        if (session_->isBusy()) {
            showBlankUnlessAsked();
            return;
        }
        previewAsked_ = true;
        previewPane_->showBlank();
    });
}

MainWindow::~MainWindow() = default;

QString MainWindow::previewFilePath() const {
    return previewFile_->path();
}

ColorDialog* MainWindow::colourDialog() {
    if (colours_ == nullptr) {
        colours_ = new ColorDialog(this);
    }
    return colours_;
}

void MainWindow::addTemplateTab(TemplatePage* page, const TemplatePlacement* placement) {
    const QString title = QString::fromStdString(page->menuTemplate().title());
    if (placement == nullptr || placement->nestedTabs == nullptr) {
        tabs_->addTab(page, title);
        return;
    }
    const NestedTabs& nested = *placement->nestedTabs;
    auto* tab = named(new QWidget(tabs_), nested.tabName);
    QTabWidget* row = fillWithTabRow(tab, nested.rowName);
    row->setAccessibleName(title + QStringLiteral(" pages"));
    row->addTab(page, QLatin1String(nested.pageCaption));
    addMoreToComeSheet(row, nested.moreToCome);
    tabs_->addTab(tab, title);
    connect(row, &QTabWidget::currentChanged, this, [this] {
        if (!switchingTabs_) {
            applyTabRule();
        }
    });
}

void MainWindow::addMoreToComeSheet(QTabWidget* row, const MoreToComeSheet& sheet) {
    auto* page = named(new QWidget(row), sheet.name);
    auto* first = named(new QLabel(QStringLiteral("More menu-templates will be added in the "
                                                  "future versions of this tool."),
                                   page),
                        sheet.firstLabel);
    first->move(18, 20);
    first->adjustSize();
    auto* second = named(new QLabel(QStringLiteral("Do not forget to check our site for updates "
                                                   "and more free tools..."),
                                    page),
                         sheet.secondLabel);
    second->move(18, 39);
    second->adjustSize();
    auto* home = named(new QPushButton(homePageCaption(), page), sheet.homePageButton);
    home->setGeometry(18, 66, 201, 25);
    connect(home, &QPushButton::clicked, this, [this] { openInBrowser(this, homePageAddress()); });
    row->addTab(page, QStringLiteral("More to Come..."));
}

void MainWindow::buildMainMenu(const std::vector<const TemplatePlacement*>& placements) {
    auto* bar = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(bar);
    const auto entry = [](QMenu* menu, const QString& name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };

    QMenu* file = named(bar->addMenu(QStringLiteral("&File")), "File1");
    addProjectEntries(file);
    exchange_ = new MenuDataExchange(this, itemsPage_, [this] { return &siteTemplate(); });
    connect(entry(file, QStringLiteral("FileImport"), QStringLiteral("Import\u2026")),
            &QAction::triggered, this, [this] {
                if (exchange_->importMenu()) {
                    showPage(itemsPage_);
                }
            });
    connect(
        entry(file, QStringLiteral("FileExportMenuData"), QStringLiteral("Export Menu Data\u2026")),
        &QAction::triggered, exchange_, &MenuDataExchange::exportMenu);
    file->addSeparator()->setObjectName(QStringLiteral("FileExchangeSeparator"));
    connect(entry(file, QStringLiteral("MenuItems1"), QStringLiteral("Menu Items")),
            &QAction::triggered, this, [this] { showPage(itemsPage_); });
    for (std::size_t i = 0; i < templatePages_.size(); ++i) {
        TemplatePage* page = templatePages_[i];
        const QString name =
            placements[i] != nullptr
                ? QLatin1String(placements[i]->menuEntry)
                : QString::fromStdString(page->menuTemplate().id()) + QStringLiteral("MenuEntry");
        connect(entry(file, name, QString::fromStdString(page->menuTemplate().title())),
                &QAction::triggered, this, [this, page] { showPage(page); });
    }
    connect(entry(file, QStringLiteral("MenuCode1"), QStringLiteral("Menu Code")),
            &QAction::triggered, this, [this] {
                codePage_->showMenuCode();
                showPage(codePage_);
            });
    connect(entry(file, QStringLiteral("FileSite"), QStringLiteral("Site\u2026")),
            &QAction::triggered, this, &MainWindow::editSite);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* exit = entry(file, QStringLiteral("Exit1"), QStringLiteral("E&xit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    addEditMenu();
    addViewMenu();

    QMenu* help = named(bar->addMenu(QStringLiteral("&Help")), "Help1");
    connect(entry(help, QStringLiteral("HelpOnline1"), QStringLiteral("Help (Online)")),
            &QAction::triggered, this, [this] { openInBrowser(this, onlineHelpAddress()); });
    connect(entry(help, QStringLiteral("About1"), QStringLiteral("About")), &QAction::triggered,
            this, &MainWindow::showAbout);
    AssignMnemonics(file);
    AssignMnemonics(help);
}

void MainWindow::addProjectEntries(QMenu* file) {
    const auto entry = [this, file](const char* name, const QString& caption,
                                    const QKeySequence& shortcut, auto run) {
        QAction* action = file->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, session_, run);
        return action;
    };
    entry("FileNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
          [this] { session_->newProject(); });
    entry("FileOpen", QStringLiteral("&Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O),
          [this] { session_->open(); });
    QMenu* recent = named(file->addMenu(QStringLiteral("Open &Recent")), "FileOpenRecent");
    recent->menuAction()->setObjectName(QStringLiteral("FileOpenRecentEntry"));
    session_->fillRecentMenu(recent);
    connect(recent, &QMenu::aboutToShow, session_,
            [this, recent] { session_->fillRecentMenu(recent); });
    entry("FileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
          [this] { session_->save(); });
    entry("FileSaveAs", QStringLiteral("Save &As\u2026"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { session_->saveAs(); });
    file->addSeparator()->setObjectName(QStringLiteral("FileProjectSeparator"));
}

void MainWindow::addEditMenu() {
    // No access key: Alt+E belongs to the items page's Edit button.
    QMenu* edit = named(menuBar()->addMenu(QStringLiteral("Edit")), "EditMenu");
    QUndoStack* stack = history_->stack();
    QAction* undo = stack->createUndoAction(edit, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("EditUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = stack->createRedoAction(edit, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("EditRedo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addAction(undo);
    edit->addAction(redo);
    // A field still being typed in becomes a step before the menu offers to undo it; opening
    // the menu takes no focus from the field, so it reports no finished edit.
    connect(edit, &QMenu::aboutToShow, history_, &EditHistory::recordPendingEdits);

    edit->addSeparator();
    useForProject_ = edit->addAction(QStringLiteral("Use for This &Project"));
    useForProject_->setObjectName(QStringLiteral("EditUseForProject"));
    useForProject_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(useForProject_, &QAction::triggered, this, [this] {
        if (TemplatePage* page = frontTemplatePage()) {
            chooseTemplate(page->menuTemplate().id());
        }
    });
}

void MainWindow::addViewMenu() {
    QMenu* view = named(menuBar()->addMenu(QStringLiteral("&View")), "ViewMenu");
    livePreview_ = view->addAction(QStringLiteral("&Live Preview"));
    livePreview_->setObjectName(QStringLiteral("ViewLivePreview"));
    livePreview_->setCheckable(true);
    livePreview_->setChecked(RememberedState::livePreview());
    connect(livePreview_, &QAction::toggled, this, [this](bool on) {
        RememberedState::setLivePreview(on);
        if (!on) {
            liveRebuild_->stop();
        }
    });
    sitePagePreview_ = view->addAction(QStringLiteral("Preview on &Site Page"));
    sitePagePreview_->setObjectName(QStringLiteral("ViewSitePagePreview"));
    sitePagePreview_->setCheckable(true);
    sitePagePreview_->setEnabled(false);
    sitePagePreview_->setToolTip(QStringLiteral("Chosen by Show in Preview in File › Site…"));
    connect(sitePagePreview_, &QAction::toggled, this, [this](bool on) {
        if (!on) {
            stopSitePagePreview();
        }
    });
    accessibilityPanel_ = view->addAction(QStringLiteral("&Accessibility Panel"));
    accessibilityPanel_->setObjectName(QStringLiteral("ViewAccessibilityPanel"));
    accessibilityPanel_->setCheckable(true);
    accessibilityPanel_->setChecked(RememberedState::accessibilityPanel());
    connect(accessibilityPanel_, &QAction::toggled, this, [this](bool on) {
        RememberedState::setAccessibilityPanel(on);
        showAccessibilityPanel(on);
    });
    QAction* refresh = view->addAction(QStringLiteral("&Refresh"));
    refresh->setObjectName(QStringLiteral("ViewRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, [this] {
        if (TemplatePage* page = frontTemplatePage()) {
            rebuild(page->menuTemplate());
        }
    });
}

bool MainWindow::livePreview() const {
    return livePreview_->isChecked();
}

const MenuTemplate& MainWindow::siteTemplate() const {
    const MenuTemplate* chosen = FindTemplate(projectTemplateId_);
    return chosen != nullptr ? *chosen : Templates().front();
}

void MainWindow::editSite() {
    SiteDialog dialog(project(), siteTemplate(), session_->filePath(), this);
    dialog.exec();
    if (dialog.site() != site_) {
        history_->recordChange(
            std::make_unique<SiteCommand>(site_, dialog.site(),
                                          [this](const SiteSettings& site) { site_ = site; }),
            sizeof(SiteCommand));
    }
    if (!dialog.previewPage().isEmpty()) {
        showSitePage(dialog.previewPage());
    }
}

void MainWindow::showSitePage(const QString& path) {
    sitePreviewPage_ = path;
    {
        const QSignalBlocker quiet(sitePagePreview_);
        sitePagePreview_->setEnabled(true);
        sitePagePreview_->setChecked(true);
    }
    applyTabRule();
}

void MainWindow::stopSitePagePreview() {
    if (sitePreviewPage_.isEmpty()) {
        return;
    }
    forgetSitePage();
    applyTabRule();
}

void MainWindow::forgetSitePage() {
    sitePreviewPage_.clear();
    sitePageNote_.clear();
    if (sitePagePreview_ != nullptr) { // a project opened while the window is being built
        const QSignalBlocker quiet(sitePagePreview_);
        sitePagePreview_->setChecked(false);
        sitePagePreview_->setEnabled(false);
    }
}

bool MainWindow::showSitePageFile() {
    const MenuTemplate& menuTemplate = siteTemplate();
    const QString folder =
        SiteDialog::folderPath(QString::fromStdString(site_.folder), session_->filePath());
    const QString name = QDir(folder).relativeFilePath(sitePreviewPage_);
    QString problem;
    InjectionPlan plan;
    try {
        // A page picked to be shown says why it has no menu rather than being skipped.
        InjectionRules rules;
        rules.requireMarkers = true;
        plan = PlanInjection(project(), menuTemplate,
                             {QFile::encodeName(sitePreviewPage_).toStdString()},
                             QFile::encodeName(folder).toStdString(), rules);
        if (!plan.problems.empty()) {
            problem = QString::fromStdString(plan.problems.front());
        } else if (plan.pages.empty()) {
            problem = QStringLiteral("it is no page of the site");
        }
    } catch (const Error& error) {
        problem = QString::fromUtf8(error.what());
    }
    if (!problem.isEmpty()) {
        sitePageNote_ = QStringLiteral("The site page %1 cannot be shown: %2").arg(name, problem);
        updateCheckLine();
        return false;
    }
    sitePageNote_ = QStringLiteral("Preview: the site page %1 with the %2 menu")
                        .arg(name, QString::fromStdString(menuTemplate.title()));
    updateCheckLine();
    keepScrollFor("site:" + sitePreviewPage_.toStdString());
    previewAsked_ = true;
    previewPane_->showSitePage(QByteArray::fromStdString(plan.pages.front().text), sitePreviewPage_,
                               folder);
    return true;
}

void MainWindow::keepScrollFor(const std::string& contentKey) {
    // The same content shown again keeps its place: a load under way still carries the place it
    // started from.
    if (previewedTemplateId_ == contentKey) {
        if (!keptScroll_) {
            keptScroll_ = preview_->page()->scrollPosition();
        }
    } else {
        keptScroll_.reset();
    }
    previewedTemplateId_ = contentKey;
}

QUndoStack* MainWindow::undoStack() const {
    return history_->stack();
}

Project MainWindow::project() const {
    Project project;
    project.items = itemsPage_->items();
    project.templateId = projectTemplateId_;
    project.site = site_;
    project.menus = menus_;
    for (const TemplatePage* page : templatePages_) {
        project.settings[page->menuTemplate().id()] = page->values();
    }
    return project;
}

void MainWindow::showProject(const Project& project) {
    // Another project's site: the page chosen from the last one is no longer the one to show.
    forgetSitePage();
    site_ = project.site;
    menus_ = project.menus;
    itemsPage_->setItems(project.items);
    itemsPage_->selectFirstItem();
    for (TemplatePage* page : templatePages_) {
        page->setValues(SettingsFor(project, page->menuTemplate()));
    }
    history_->restart();
    liveRebuild_->stop();
    markupCaptions_ = markupCaptions();
    showProjectTemplate(templatePage(project.templateId) != nullptr ? project.templateId
                                                                    : std::string());
    if (projectTemplateId_.empty()) {
        codePage_->showNoCode();
    } else {
        showProjectCode(false);
    }
    if (TemplatePage* page = templatePage(project.templateId)) {
        showPage(page);
    } else {
        showPage(itemsPage_);
    }
}

QSet<QString> MainWindow::markupCaptions() const {
    QSet<QString> captions;
    const MenuItemList& items = itemsPage_->items();
    for (const CheckWarning& warning : CaptionMarkupWarnings(siteTemplate(), items)) {
        captions.insert(QString::fromStdString(items.ItemAt(warning.item - 1).caption));
    }
    return captions;
}

void MainWindow::noteNewMarkupCaptions() {
    // A caption typed or pasted (or imported) with markup, where the project's template writes
    // it as it is: said once, when it arrives; the check line keeps naming it.
    const MenuItemList& items = itemsPage_->items();
    QSet<QString> now;
    bool said = false;
    for (const CheckWarning& warning : CaptionMarkupWarnings(siteTemplate(), items)) {
        const QString caption = QString::fromStdString(items.ItemAt(warning.item - 1).caption);
        if (!said && !markupCaptions_.contains(caption)) {
            statusBar()->showMessage(QString::fromStdString(warning.message), 15000);
            said = true;
        }
        now.insert(caption);
    }
    markupCaptions_ = std::move(now);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // An open in progress ends first (its progress box has Cancel).
    if (session_->isBusy() || !session_->maySwitchProject()) {
        event->ignore();
        return;
    }
    session_->finish();
    RememberedState::setWindow(saveGeometry(), saveState());
    RememberedState::setSplitterState(splitter_->saveState());
    QList<QColor> customColours;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        customColours.push_back(QColorDialog::customColor(i));
    }
    RememberedState::setCustomColours(customColours);
    QMainWindow::closeEvent(event);
}

bool MainWindow::takeDrop(QWidget* target, QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = droppedFile(drop->mimeData());
    if (path.isEmpty()) {
        // The preview would navigate to any other dropped address.
        if (isWithin(target, previewPane_) && drop->mimeData()->hasUrls()) {
            drop->ignore();
            return true;
        }
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        // Opened after the drop has ended, so the question box does not run inside it.
        QTimer::singleShot(0, session_, [this, path] { session_->openFile(path); });
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Opened after the drop has ended, so the question box does not run inside it.
    QTimer::singleShot(0, session_, [this, path] { session_->openFile(path); });
}

QWidget* MainWindow::buildBottomBar(QWidget* parent, QWidget* before) {
    auto* bar = named(new QFrame(parent), "Panel2");
    bar->setFixedHeight(45);
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bar->setLineWidth(1);
    bar->setFocusPolicy(Qt::NoFocus);
    // Children are placed at the design width; the anchors move them with the right edge.
    bar->resize(kClientWidth, 45);

    QPushButton* help = imageButton(bar, "BitBtn22", QStringLiteral("Help (online)"),
                                    QStyle::SP_DialogHelpButton, QRect(4, 6, 127, 29));
    QPushButton* about = imageButton(bar, "BitBtn21", QStringLiteral("About"),
                                     QStyle::SP_MessageBoxInformation, QRect(137, 6, 111, 29));
    QPushButton* close = imageButton(bar, "BitBtn20", QStringLiteral("Close"),
                                     QStyle::SP_DialogCloseButton, QRect(498, 6, 111, 29));
    help->setIconSize(QSize(12, 15));
    for (QPushButton* button : {help, about, close}) {
        button->setFont(windowFont(9, true));
    }

    // A link before it has a text: screen readers ask about a label as soon as its text is set.
    homePageLink_ = named(new QLabel(bar), "Label12");
    LinkLabelAccessible::makeLink(homePageLink_);
    homePageLink_->setText(homePageCaption());
    QFont linkFont = windowFont();
    linkFont.setUnderline(true);
    homePageLink_->setFont(linkFont);
    homePageLink_->setCursor(Qt::PointingHandCursor);
    // A link the keyboard reaches too: Enter or Space opens it, and it shows the focus in the
    // selection colours, which leave its size as it is.
    homePageLink_->setFocusPolicy(Qt::StrongFocus);
    homePageLink_->setStyleSheet(QStringLiteral(
        "QLabel:focus { background: palette(highlight); color: palette(highlighted-text); }"));
    homePageLink_->setAccessibleName(homePageCaption());
    homePageLink_->setAccessibleDescription(QStringLiteral("Opens the home page in the browser"));
    homePageLink_->move(326, 14);
    homePageLink_->adjustSize();
    homePageLink_->installEventFilter(this);

    auto* anchors = new RightAnchors(bar, kClientWidth);
    for (QWidget* w : std::initializer_list<QWidget*>{help, about, homePageLink_, close}) {
        anchors->follow(w);
    }

    setTabOrder(before, help);
    setTabOrder(help, about);
    setTabOrder(about, homePageLink_);
    setTabOrder(homePageLink_, close);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(about, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(help, &QPushButton::clicked, this,
            [this] { openInBrowser(this, onlineHelpAddress()); });
    return bar;
}

TemplatePage* MainWindow::templatePage(std::string_view templateId) const {
    for (TemplatePage* page : templatePages_) {
        if (page->menuTemplate().id() == templateId) {
            return page;
        }
    }
    return nullptr;
}

void MainWindow::showPage(QWidget* page) {
    {
        const QScopedValueRollback quiet(switchingTabs_, true);
        for (QWidget* w = page; w != nullptr; w = w->parentWidget()) {
            if (QTabWidget* row = tabRowHolding(w)) {
                row->setCurrentWidget(w);
            }
        }
    }
    applyTabRule();
}

TemplatePage* MainWindow::frontTemplatePage() const {
    for (TemplatePage* page : templatePages_) {
        if (isInFront(page)) {
            return page;
        }
    }
    return nullptr;
}

void MainWindow::applyTabRule() {
    // Typing that waits for its rebuild is shown now, by the rule below.
    liveRebuild_->stop();
    livePage_ = nullptr;
    TemplatePage* page = frontTemplatePage();
    useForProject_->setEnabled(page != nullptr && page->menuTemplate().id() != projectTemplateId_);
    if (page != nullptr) {
        previewTemplate(page);
        return;
    }
    checksText_.clear();
    updateCheckLine();
    if (!sitePreviewPage_.isEmpty() && showSitePageFile()) {
        return;
    }
    previewedTemplateId_.clear();
    keptScroll_.reset();
    previewAsked_ = true;
    previewPane_->showHtml(kBlankPage);
}

void MainWindow::previewTemplate(TemplatePage* page) {
    const MenuTemplate& menuTemplate = page->menuTemplate();
    ++rebuildCount_;
    const MenuItemList& items = itemsPage_->items();
    page->showItemChoices(itemsPage_->model());
    const FieldValues values = page->values();
    const GeneratedCode code = menuTemplate.generate(items, values);
    if (menuTemplate.id() == projectTemplateId_) {
        codePage_->offerCode(code, QString::fromStdString(menuTemplate.title()));
    } else {
        showProjectCode(true);
    }
    showChecks(menuTemplate, values);
    showPageFile(menuTemplate, code.page);
}

void MainWindow::rebuild(const MenuTemplate& menuTemplate) {
    TemplatePage* page = templatePage(menuTemplate.id());
    if (page == nullptr) {
        return;
    }
    if (page == livePage_) {
        liveRebuild_->stop();
        livePage_ = nullptr;
    }
    chooseTemplate(menuTemplate.id());
    ++rebuildCount_;
    const MenuItemList& items = itemsPage_->items();
    page->showItemChoices(itemsPage_->model());
    const FieldValues values = page->values();
    const GeneratedCode code = menuTemplate.generate(items, values);
    codePage_->showCode(code, QString::fromStdString(menuTemplate.title()));
    showChecks(menuTemplate, values);
    showPageFile(menuTemplate, code.page);
}

void MainWindow::showProjectCode(bool keepEdits) {
    TemplatePage* page = templatePage(projectTemplateId_);
    if (page == nullptr) {
        return;
    }
    const MenuTemplate& menuTemplate = page->menuTemplate();
    const GeneratedCode code = menuTemplate.generate(itemsPage_->items(), page->values());
    const QString title = QString::fromStdString(menuTemplate.title());
    if (keepEdits) {
        codePage_->offerCode(code, title);
    } else {
        codePage_->showCode(code, title);
    }
}

void MainWindow::showProjectTemplate(const std::string& templateId) {
    projectTemplateId_ = templateId;
    const TemplatePage* page = templatePage(templateId);
    projectTemplateNote_->setText(
        page != nullptr ? QStringLiteral("Project template: %1")
                              .arg(QString::fromStdString(page->menuTemplate().title()))
                        : QStringLiteral("No project template chosen"));
    if (useForProject_ != nullptr) {
        const TemplatePage* front = frontTemplatePage();
        useForProject_->setEnabled(front != nullptr && front != page);
    }
}

void MainWindow::chooseTemplate(const std::string& templateId) {
    const TemplatePage* page = templatePage(templateId);
    if (page == nullptr || templateId == projectTemplateId_) {
        return;
    }
    const std::string before = projectTemplateId_;
    showProjectTemplate(templateId);
    history_->stack()->push(new TemplateChoiceCommand(
        before, templateId, QString::fromStdString(page->menuTemplate().title()),
        [this](const std::string& id) {
            showProjectTemplate(id);
            if (id.empty()) {
                codePage_->showNoCode();
            } else {
                showProjectCode(false);
            }
        }));
    showProjectCode(false);
}

void MainWindow::settingsEdited(TemplatePage* page) {
    chooseTemplate(page->menuTemplate().id());
    if (!livePreview()) {
        showRefreshNotice();
        return;
    }
    // Typing on another page first shows what was typed on the one before.
    if (livePage_ != nullptr && livePage_ != page) {
        runLiveRebuild();
    }
    livePage_ = page;
    liveRebuild_->start();
}

void MainWindow::runLiveRebuild() {
    TemplatePage* page = std::exchange(livePage_, nullptr);
    liveRebuild_->stop();
    if (page != nullptr) {
        rebuild(page->menuTemplate());
    }
}

void MainWindow::showChecks(const MenuTemplate& menuTemplate, const FieldValues& values) {
    const std::vector<CheckWarning> warnings = CheckMenu(menuTemplate, itemsPage_->items(), values);
    if (warnings.empty()) {
        checksText_ = QStringLiteral("No problems found");
        updateCheckLine();
        return;
    }
    // A few lines at most, so that a long list cannot squeeze the preview away.
    constexpr std::size_t kShownWarnings = 4;
    QStringList lines;
    for (std::size_t i = 0; i < warnings.size() && i < kShownWarnings; ++i) {
        lines << QString::fromStdString(warnings[i].message);
    }
    if (warnings.size() > kShownWarnings) {
        lines << QStringLiteral("… and %1 more").arg(warnings.size() - kShownWarnings);
    }
    checksText_ = lines.join(QLatin1Char('\n'));
    updateCheckLine();
}

void MainWindow::updateCheckLine() {
    // The name carries the text, so that screen readers announce a change of it.
    const auto show = [this](const QString& text) {
        checkLine_->setText(text);
        checkLine_->setAccessibleName(text.isEmpty() ? QStringLiteral("Check results")
                                                     : QStringLiteral("Check results: ") + text);
    };
    // What the preview shows, when it is a site page, comes first.
    const auto lines = [this](const QString& text) {
        if (sitePageNote_.isEmpty()) {
            return text;
        }
        return text.isEmpty() ? sitePageNote_ : sitePageNote_ + QLatin1Char('\n') + text;
    };
    if (!rendererWatch_->isStopped()) {
        show(lines(checksText_));
        return;
    }
    const QString stopped =
        QStringLiteral("The preview stopped: ") + rendererWatch_->problem() + QLatin1Char('.');
    if (checksText_ == QStringLiteral("No problems found")) {
        show(lines(stopped + QStringLiteral(" The code checks found no problems.")));
    } else {
        show(lines(checksText_.isEmpty() ? stopped : stopped + QLatin1Char('\n') + checksText_));
    }
}

void MainWindow::showPageFile(const MenuTemplate& menuTemplate, const Lines& page) {
    if (!sitePreviewPage_.isEmpty() && showSitePageFile()) {
        return;
    }
    try {
        const std::string path = previewFile_->write(page);
        previewAsked_ = true;
        keepScrollFor(menuTemplate.id());
        const std::string_view text = page.text();
        // The file stays what the preview shows (its Reload, a renderer's restart); while the
        // same template's page is shown, the new text is swapped into it without a load, which
        // keeps its place by itself.
        if (previewPane_->showPreviewFile(
                QFile::decodeName(path.c_str()),
                QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                QString::fromStdString(menuTemplate.id()))) {
            keptScroll_.reset();
        }
    } catch (const std::exception& error) {
        ShowErrorReport(this, QString::fromLocal8Bit(error.what()));
    }
}

void MainWindow::chainAfterCheckLine() {
    // Below the preview group: the audit's list, its licence button, then the bottom bar's
    // first button. Named directly: a link through a control that takes no focus (the banner)
    // is no link, and Tab would then follow the order the controls were made in.
    // Each link moves only the widget it names, so the bottom bar is linked again after it.
    QWidget* previous = checkLine_;
    for (QWidget* widget :
         {static_cast<QWidget*>(auditPanel_->results()),
          static_cast<QWidget*>(auditPanel_->licenceButton()),
          findChild<QWidget*>(QStringLiteral("BitBtn22")),
          findChild<QWidget*>(QStringLiteral("BitBtn21")), static_cast<QWidget*>(homePageLink_),
          findChild<QWidget*>(QStringLiteral("BitBtn20"))}) {
        setTabOrder(previous, widget);
        previous = widget;
    }
}

void MainWindow::showAccessibilityPanel(bool shown) {
    if (shown == !auditPanel_->isHidden()) {
        return;
    }
    if (!shown && isVisible()) {
        // Its room goes back to the preview it was taken from.
        QList<int> sizes = splitter_->sizes();
        if (sizes.size() == 3) {
            sizes[1] += sizes[2];
            sizes[2] = 0;
            splitter_->setSizes(sizes);
        }
    }
    auditPanel_->setVisible(shown);
    // Before the first show the splitter has no height to share: showEvent does it then.
    if (shown && isVisible()) {
        makeRoomForAuditPanel();
    }
}

void MainWindow::makeRoomForAuditPanel() {
    // Its room comes from the preview down to the preview's minimum height, then from the
    // settings, so that the preview never shrinks to a sliver.
    QList<int> sizes = splitter_->sizes();
    const int panelMinimum = auditPanel_->minimumSizeHint().height();
    if (sizes.size() != 3 || sizes[2] >= panelMinimum) {
        return;
    }
    const int previewMinimum = splitter_->widget(1)->minimumSizeHint().height();
    const int settingsMinimum = tabs_->minimumHeight();
    const int wanted = std::max(panelMinimum, std::min(sizes[1] / 2, 160)) - sizes[2];
    const int fromPreview = std::clamp(sizes[1] - previewMinimum, 0, wanted);
    const int fromSettings = std::clamp(sizes[0] - settingsMinimum, 0, wanted - fromPreview);
    sizes[1] -= fromPreview;
    sizes[0] -= fromSettings;
    sizes[2] += fromPreview + fromSettings;
    splitter_->setSizes(sizes);
}

void MainWindow::showRefreshNotice() {
    previewedTemplateId_.clear();
    keptScroll_.reset();
    previewAsked_ = true;
    previewPane_->showHtml(kRefreshNotice);
}

void MainWindow::showAbout() {
    ShowInformation(this, aboutText());
}

void MainWindow::fitToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect inner = geometry();
    QRect frame = frameGeometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (margins.isNull() && !isVisible()) {
        // Before the window manager has framed the window: room for a title bar and borders.
        margins = QMargins(4, 32, 4, 4);
    }
    const QSize most = available.size().shrunkBy(margins);
    const QSize size = this->size().boundedTo(most);
    if (size != this->size()) {
        resize(size);
    }
    frame = QRect(frame.topLeft(), size.grownBy(margins));
    if (!centred_) {
        centred_ = true;
        frame.moveCenter(available.center());
    }
    if (!stepped_) {
        stepped_ = true;
        // Down and right of the windows already open, as far as the screen allows.
        const int step = kWindowStep * slot_->number();
        frame.translate(step, step);
    }
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - frame.height())));
    if (frame.topLeft() != frameGeometry().topLeft()) {
        move(frame.topLeft());
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    fitToScreen();
    // Once framed, the window manager has told the frame's size: check again.
    QTimer::singleShot(0, this, &MainWindow::fitToScreen);
    QTimer::singleShot(300, this, &MainWindow::fitToScreen);
    if (firstShowPending_) {
        firstShowPending_ = false;
        // Once laid out at its first size.
        QTimer::singleShot(0, this, [this] {
            if (!auditPanel_->isHidden()) {
                makeRoomForAuditPanel();
            }
        });
        itemsPage_->selectFirstItem();
    }
}

void MainWindow::showBannerColour() {
    // Navy on the usual light background; on a dark one the palette's text colour, which
    // stays readable.
    const QColor background = palette().color(QPalette::Window);
    QPalette colours = banner_->palette();
    colours.setColor(QPalette::WindowText, contrast(kBannerNavy, background) >= 4.5
                                               ? kBannerNavy
                                               : palette().color(QPalette::WindowText));
    banner_->setPalette(colours);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && banner_ != nullptr) {
        showBannerColour();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The web view's drawing surface is its focus proxy, a tab stop of its own: it says what it
    // is. The view makes a new one when its renderer starts again.
    if (watched == preview_ && type == QEvent::ChildPolished) {
        if (auto* surface = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            surface->setAccessibleName(QStringLiteral("Preview"));
            // A new child joins the end of the keyboard order, after Close: it belongs
            // between the preview and the check line.
            setTabOrder(surface, checkLine_);
            chainAfterCheckLine();
            setTabOrder(preview_, surface);
        }
    }
    // Another width lays the page out anew: the audit follows what the preview shows.
    if (watched == preview_ && type == QEvent::Resize && auditPanel_ != nullptr) {
        auditPanel_->pageChanged();
    }
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target != nullptr && target->window() == this && takeDrop(target, event)) {
            return true;
        }
    }
    if (watched == homePageLink_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            homePageLink_->rect().contains(mouse->position().toPoint())) {
            openInBrowser(this, homePageAddress());
            return true;
        }
    }
    if (watched == homePageLink_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openInBrowser(this, homePageAddress());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace larkspan::ui
