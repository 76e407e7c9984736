#include "ui/main_window.h"

#include "files/whole_file_writer.h"
#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "larkspan_version.h"
#include "model/error.h"
#include "preview/preview.h"
#include "preview/renderer_watch.h"
#include "site/site_injection.h"
#include "ui/accessible_names.h"
#include "ui/audit_panel.h"
#include "ui/audit_panel_room.h"
#include "ui/code_page.h"
#include "ui/color_dialog.h"
#include "ui/css_qcolor.h"
#include "ui/document_adaptor.h"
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
#include "ui/project_file_drops.h"
#include "ui/project_session.h"
#include "ui/remembered_state.h"
#include "ui/site_dialog.h"
#include "ui/standard_icon.h"
#include "ui/tab_row_accessible.h"
#include "ui/tab_switch_keys.h"
#include "ui/template_page.h"
#include "ui/template_placements.h"
#include "ui/web_links.h"
#include "ui/window_placement.h"
#include "ui/window_preview_file.h"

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
#include <QQuickWidget>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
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
// The banner's colour on a light background.
const QColor kBannerNavy(0, 0, 128);

const QByteArray kRefreshNotice =
    QByteArrayLiteral("<html><body>Click \"Refresh\" to reload...</body></html>");
const QByteArray kBlankPage = QByteArrayLiteral("<html><body></body></html>");

// The About text, lines separated by line feeds: Qt's message box breaks lines at LF and would
// show a CR as an extra blank or box.
QString aboutText() {
    const QStringList lines = {
        QStringLiteral("Larkspan Menu Builder " LARKSPAN_VERSION " by Larkspan Software"),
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

// Opens the online help; when the desktop is offline or no browser takes the address, the guide
// installed with the program instead, and the status line says why.
void openHelp(QMainWindow* window) {
    const auto openGuide = [window](const QString& why) {
        const QString guide = LocalGuidePath();
        if (guide.isEmpty()) {
            window->statusBar()->showMessage(
                why + QStringLiteral(", and no user guide is installed"), 8000);
            return;
        }
        OpenWebAddress(QUrl::fromLocalFile(guide).toString(), window,
                       [window, guide, why](const QString& problem) {
                           window->statusBar()->showMessage(
                               problem.isEmpty()
                                   ? why + QStringLiteral(": showing the user guide installed "
                                                          "with Larkspan")
                                   : QStringLiteral("No web browser could be started to open "
                                                    "%1 (%2)")
                                         .arg(guide, problem),
                               8000);
                       });
    };
    if (DesktopIsOffline()) {
        openGuide(QStringLiteral("No network connection"));
        return;
    }
    OpenWebAddress(onlineHelpAddress(), window, [openGuide](const QString& problem) {
        if (!problem.isEmpty()) {
            openGuide(QStringLiteral("The online help could not be opened (%1)").arg(problem));
        }
    });
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), previewFile_(std::make_unique<WindowPreviewFile>()),
      placement_(std::make_unique<WindowPlacement>()) {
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
    // The project, which every page below shows and changes.
    document_ = new DocumentAdaptor(this);

    // Pages are made inside the tab row, so that they size their captions in the window's
    // font.
    // The settings area and the preview share the height by a splitter; the settings area keeps
    // its design height when the window grows.
    splitter_ = named(new QSplitter(Qt::Vertical, central), "SettingsPreviewSplitter");
    splitter_->setChildrenCollapsible(false);
    // The pages scroll where the splitter leaves them less than their controls need, rather
    // than laying the controls over one another or out of reach.
    settingsScroll_ = named(new QScrollArea(splitter_), "SettingsScroll");
    settingsScroll_->setFrameShape(QFrame::NoFrame);
    settingsScroll_->setWidgetResizable(true);
    settingsScroll_->setFocusPolicy(Qt::NoFocus);
    settingsScroll_->setMinimumHeight(60);
    tabs_ = named(new QTabWidget(settingsScroll_), "PageControl1");
    settingsScroll_->setWidget(tabs_);
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    itemsPage_ = new ItemsPage(itemDialog, tabs_, document_);
    tabs_->addTab(itemsPage_, QStringLiteral("Menu Items"));
    std::vector<const TemplatePlacement*> placements;
    for (const MenuTemplate& menuTemplate : Templates()) {
        const TemplatePlacement* placement = FindPlacement(menuTemplate.id());
        auto* page = new TemplatePage(
            menuTemplate, placement, [this] { return colourDialog(); }, tabs_);
        // First, so that the document holds what the page shows before anyone hears of it.
        page->editDocument(document_);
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
    splitter_->addWidget(settingsScroll_);
    column->addWidget(splitter_, 1);

    // Finished edits become undo steps; typing only updates the modified mark.
    for (TemplatePage* page : templatePages_) {
        const auto record = [this, page] { document_->finishTyping(page->menuTemplate().id()); };
        connect(page, &TemplatePage::editingFinished, document_, record);
        connect(page, &TemplatePage::rebuildRequested, document_, record);
        connect(page, &TemplatePage::selectedItemChanged, document_, record);
        connect(page, &TemplatePage::edited, this, &MainWindow::projectEdited);
    }
    connect(itemsPage_, &ItemsPage::itemsChanged, this, &MainWindow::projectEdited);
    connect(itemsPage_, &ItemsPage::itemsChanged, this, &MainWindow::noteNewMarkupCaptions);
    // The list's own tab previews the list as it is edited, as live as the settings' typing.
    connect(itemsPage_, &ItemsPage::itemsChanged, this, [this] {
        if (previewAsked_ && livePreview() && isInFront(itemsPage_)) {
            applyTabRule();
        }
    });
    connect(document_, &DocumentAdaptor::itemsRestored, this, [this] { showPage(itemsPage_); });
    connect(document_, &DocumentAdaptor::valuesRestored, this,
            [this](const std::string& templateId) {
                if (TemplatePage* page = templatePage(templateId)) {
                    showPage(page);
                }
            });
    connect(document_, &DocumentAdaptor::templateChanged, this, &MainWindow::showProjectTemplate);
    connect(document_, &DocumentAdaptor::projectReplaced, this, &MainWindow::showOpenedProject);
    session_ = new ProjectSession(this, document_);
    setAcceptDrops(true);

    auto* previewGroup = named(new QGroupBox(QStringLiteral(" Preview: "), splitter_), "GroupBox1");
    auto* previewFill = new QVBoxLayout(previewGroup);
    previewFill->setContentsMargins(4, 4, 4, 4);
    // The engine draws the preview through a surface that makes the window draw with OpenGL.
    // One is there from the start, so that the window system's window is made once for that,
    // not made, shown and made anew when the engine's own surface arrives.
    auto* drawingSurface = named(new QQuickWidget(previewGroup), "PreviewSurfaceHolder");
    drawingSurface->setFocusPolicy(Qt::NoFocus);
    drawingSurface->hide();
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
    auditRoom_ = std::make_unique<AuditPanelRoom>(splitter_, settingsScroll_, auditPanel_);
    // After a load, and after an update of the page in place, which loads nothing.
    const auto auditShownPage = [this](bool ok) {
        // A template's page or a site page: not the blank page, a notice or the stop page.
        auditPanel_->pageLoaded(preview_->page(), ok && !previewedTemplateId_.empty() &&
                                                      preview_->url().isLocalFile());
    };
    connect(this, &MainWindow::previewShown, auditPanel_, auditShownPage);
    // Another page's problems are counted once its audit has listed them.
    connect(this, &MainWindow::previewShown, this, [this] {
        auditedProblems_ = 0;
        updateCheckLine();
    });
    connect(auditPanel_, &AuditPanel::auditShown, this, [this] {
        auditedProblems_ = auditPanel_->results()->topLevelItemCount();
        updateCheckLine();
    });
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
    showProjectTemplateNote();

    AddTabSwitchKeys(this, tabs_);
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    helpKey->setContext(Qt::WindowShortcut);
    connect(helpKey, &QShortcut::activated, this, [this] { openHelp(this); });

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
        placement_->keepRememberedPlace();
    }
    restoreState(RememberedState::windowState());
    splitter_->restoreState(RememberedState::splitterState());
    showAccessibilityPanel(RememberedState::accessibilityPanel());
    // A project file dropped on any control, the preview included, opens.
    drops_ = new ProjectFileDrops(this, previewPane_, session_);
    // The preview's drawing surface and size, heard of before the preview does.
    qApp->installEventFilter(this);
    const QList<QColor> customColours = RememberedState::customColours();
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, customColours[i]);
    }

    showStartPageUnlessAsked();
}

void MainWindow::showStartPageUnlessAsked() {
    // What the tab rule shows once the event loop turns with nothing asked of the preview; a
    // project given on the command line, read meanwhile, asks for its page first: no page is
    // loaded just to be replaced.
    QTimer::singleShot(0, this, [this] {
        if (previewAsked_) {
            return;
        }
        if (session_->isBusy()) {
            showStartPageUnlessAsked();
            return;
        }
        previewAsked_ = true;
        applyTabRule();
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
    // Never smaller than its controls: where the window has less room, the pages scroll.
    QRect used;
    for (const QWidget* control : std::initializer_list<const QWidget*>{first, second, home}) {
        used |= control->geometry();
    }
    page->setMinimumSize(used.right() + 1 + used.left(), used.bottom() + 1 + first->y());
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
            &QAction::triggered, this, [this] { openHelp(this); });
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
    QUndoStack* stack = document_->stack();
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
    connect(edit, &QMenu::aboutToShow, document_, &DocumentAdaptor::finishAllTyping);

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
        } else if (isInFront(itemsPage_)) {
            applyTabRule();
        }
    });
}

bool MainWindow::livePreview() const {
    return livePreview_->isChecked();
}

const MenuTemplate& MainWindow::siteTemplate() const {
    const MenuTemplate* chosen = document_->document().projectTemplate();
    return chosen != nullptr ? *chosen : Templates().front();
}

void MainWindow::editSite() {
    SiteDialog dialog(project(), siteTemplate(), session_->filePath(), this);
    dialog.exec();
    document_->setSite(dialog.site());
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
        SiteDialog::folderPath(QString::fromStdString(project().site.folder), session_->filePath());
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
    return document_->stack();
}

const Project& MainWindow::project() const {
    return document_->project();
}

const std::string& MainWindow::projectTemplateId() const {
    return document_->document().templateId();
}

void MainWindow::showProject(const Project& project) {
    document_->open(project);
}

void MainWindow::showOpenedProject() {
    // Another project's site: the page chosen from the last one is no longer the one to show.
    forgetSitePage();
    itemsPage_->selectFirstItem();
    liveRebuild_->stop();
    markupCaptions_ = markupCaptions();
    showProjectTemplate();
    if (TemplatePage* page = templatePage(projectTemplateId())) {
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!ProjectFileDrops::droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = ProjectFileDrops::droppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    drops_->openAfterDrop(path);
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
    connect(help, &QPushButton::clicked, this, [this] { openHelp(this); });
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
    useForProject_->setEnabled(page != nullptr && page->menuTemplate().id() != projectTemplateId());
    if (page != nullptr) {
        previewTemplate(page);
        return;
    }
    // The list being edited is shown in the menu it is made for.
    if (TemplatePage* projects = templatePage(projectTemplateId());
        projects != nullptr && isInFront(itemsPage_)) {
        previewItems(projects);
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
    const FieldValues& values = document_->document().values(menuTemplate.id());
    const GeneratedCode code = menuTemplate.generate(items, values);
    if (menuTemplate.id() == projectTemplateId()) {
        codePage_->offerCode(code, QString::fromStdString(menuTemplate.title()));
    } else {
        showProjectCode(true);
    }
    showChecks(menuTemplate);
    showPageFile(menuTemplate, code.page);
}

void MainWindow::previewItems(TemplatePage* page) {
    // The page only: the code views keep the last rebuild's code and the page its choices.
    const MenuTemplate& menuTemplate = page->menuTemplate();
    ++rebuildCount_;
    const GeneratedCode code =
        menuTemplate.generate(itemsPage_->items(), document_->document().values(menuTemplate.id()));
    showChecks(menuTemplate);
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
    const FieldValues& values = document_->document().values(menuTemplate.id());
    const GeneratedCode code = menuTemplate.generate(items, values);
    codePage_->showCode(code, QString::fromStdString(menuTemplate.title()));
    showChecks(menuTemplate);
    showPageFile(menuTemplate, code.page);
}

void MainWindow::showProjectCode(bool keepEdits) {
    const MenuTemplate* projectTemplate = document_->document().projectTemplate();
    if (projectTemplate == nullptr) {
        return;
    }
    const MenuTemplate& menuTemplate = *projectTemplate;
    const GeneratedCode code =
        menuTemplate.generate(itemsPage_->items(), document_->document().values(menuTemplate.id()));
    const QString title = QString::fromStdString(menuTemplate.title());
    if (keepEdits) {
        codePage_->offerCode(code, title);
    } else {
        codePage_->showCode(code, title);
    }
}

void MainWindow::showProjectTemplate() {
    showProjectTemplateNote();
    if (templatePage(projectTemplateId()) == nullptr) {
        codePage_->showNoCode();
    } else {
        showProjectCode(false);
    }
}

void MainWindow::showProjectTemplateNote() {
    const TemplatePage* page = templatePage(projectTemplateId());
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
    // Shown by showProjectTemplate, which hears of the change.
    document_->chooseTemplate(templateId);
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

void MainWindow::showChecks(const MenuTemplate& menuTemplate) {
    const std::vector<CheckWarning> warnings = document_->document().checks(menuTemplate);
    if (warnings.empty()) {
        checksText_ = QStringLiteral("No problems found");
        updateCheckLine();
        return;
    }
    // A few lines at most, so that a long list cannot squeeze the preview away.
    constexpr std::size_t kShownWarnings = 4;
    QStringList lines;
    for (std::size_t i = 0; i < warnings.size() && i < kShownWarnings; ++i) {
        lines << WithFieldWords(QString::fromStdString(warnings[i].message));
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
        show(lines(withAuditCount(checksText_)));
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

QString MainWindow::withAuditCount(const QString& checks) const {
    // The panel's list is the one count of the audit's problems: the line never says there are
    // none while the panel lists some.
    const int problems = auditPanel_->isHidden() ? 0 : auditedProblems_;
    if (problems == 0) {
        return checks;
    }
    const QString audit =
        problems == 1
            ? QStringLiteral("1 accessibility problem, listed in the panel below")
            : QStringLiteral("%1 accessibility problems, listed in the panel below").arg(problems);
    if (checks.isEmpty() || checks == QStringLiteral("No problems found")) {
        return audit;
    }
    return checks + QLatin1Char('\n') + audit;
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
    if (auditRoom_->show(shown, isVisible())) {
        updateCheckLine();
    }
}

void MainWindow::makeRoomForAuditPanel() {
    auditRoom_->makeRoom();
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
    placement_->fit(*this);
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
    const bool navyReadable =
        ContrastRatio(ToRgbaColour(kBannerNavy), ToRgbaColour(background)) >= kTextContrastMinimum;
    colours.setColor(QPalette::WindowText,
                     navyReadable ? kBannerNavy : palette().color(QPalette::WindowText));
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
