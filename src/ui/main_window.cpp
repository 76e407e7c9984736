#include "ui/main_window.h"

#include "generator/page_checks.h"
#include "generator/page_file.h"
#include "generator/template_registry.h"
#include "preview/preview.h"
#include "preview/renderer_watch.h"
#include "ui/code_page.h"
#include "ui/color_dialog.h"
#include "ui/edit_history.h"
#include "ui/item_dialog.h"
#include "ui/items_page.h"
#include "ui/layout_support.h"
#include "ui/menu_data_exchange.h"
#include "ui/menu_mnemonics.h"
#include "ui/message_boxes.h"
#include "ui/named_combo_box_accessible.h"
#include "ui/object_names.h"
#include "ui/project_session.h"
#include "ui/remembered_state.h"
#include "ui/site_command.h"
#include "ui/site_dialog.h"
#include "ui/tab_switch_keys.h"
#include "ui/template_page.h"
#include "ui/template_placements.h"
#include "ui/web_links.h"

#include <QAction>
#include <QCloseEvent>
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
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <exception>
#include <initializer_list>

namespace larkspan::ui {

namespace {

// Design size of the client area.
constexpr int kClientWidth = 623;
constexpr int kClientHeight = 591;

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
    button->setIcon(parent->style()->standardIcon(image));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(geometry);
    return button;
}

void openHomePage() {
    OpenWebAddress(homePageAddress());
}

void openOnlineHelp() {
    OpenWebAddress(onlineHelpAddress());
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

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Larkspan"));
    setFont(windowFont());
    NamedComboBoxAccessible::install();
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogListView));

    auto* central = named(new QWidget(this), "ClientArea");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* banner = named(new QLabel(QStringLiteral("Larkspan  "), central), "Panel1");
    banner->setFixedHeight(19);
    banner->setFrameShape(QFrame::NoFrame);
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    banner->setFont(windowFont());
    QPalette palette = banner->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    banner->setPalette(palette);
    column->addWidget(banner);

    // The dialogs are the window's own children after the client area, so that a lookup by
    // name finds the client area's controls before the dialog's ones of the same name.
    colours_ = new ColorDialog(this);
    auto* itemDialog = new ItemDialog(this);

    // Pages are made inside the tab row, so that they size their captions in the window's
    // font.
    tabs_ = named(new QTabWidget(central), "PageControl1");
    tabs_->setFixedHeight(320);
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    itemsPage_ = new ItemsPage(itemDialog, tabs_);
    tabs_->addTab(itemsPage_, QStringLiteral("Menu Items"));
    std::vector<const TemplatePlacement*> placements;
    for (const MenuTemplate& menuTemplate : Templates()) {
        const TemplatePlacement* placement = FindPlacement(menuTemplate.id());
        auto* page = new TemplatePage(menuTemplate, placement, colours_, tabs_);
        templatePages_.push_back(page);
        placements.push_back(placement);
        addTemplateTab(page, placement);
        connect(page, &TemplatePage::rebuildRequested, this,
                [this, page] { rebuild(page->menuTemplate()); });
        connect(page, &TemplatePage::edited, this, &MainWindow::showRefreshNotice);
        connect(page, &TemplatePage::selectedItemChanged, this, [this, page](int index) {
            // An index past the item list rebuilds nothing; 0 names no item.
            if (index >= 0 && index <= itemsPage_->items().Count()) {
                rebuild(page->menuTemplate());
            }
        });
    }
    codePage_ = new CodePage(tabs_);
    tabs_->addTab(codePage_, QStringLiteral("HTML/CSS Code"));
    column->addWidget(tabs_);

    // Finished edits become undo steps; typing only updates the modified mark.
    currentTemplateId_ = DefaultProject().templateId;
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
    connect(history_, &EditHistory::itemsRestored, this, [this] { showPage(itemsPage_); });
    connect(history_, &EditHistory::settingsRestored, this,
            [this](TemplatePage* page) { showPage(page); });
    session_ = new ProjectSession(this, history_);
    setAcceptDrops(true);

    auto* previewGroup = named(new QGroupBox(QStringLiteral(" Preview: "), central), "GroupBox1");
    auto* previewFill = new QVBoxLayout(previewGroup);
    previewFill->setContentsMargins(4, 4, 4, 4);
    preview_ = named(new QWebEngineView(previewGroup), "WebBrowser1");
    preview_->setAccessibleName(QStringLiteral("Preview"));
    previewFill->addWidget(preview_, 1);
    checkLine_ = named(new QLabel(previewGroup), "PreviewChecks");
    checkLine_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    checkLine_->setAccessibleName(QStringLiteral("Check results"));
    checkLine_->setWordWrap(true);
    checkLine_->setTextFormat(Qt::PlainText);
    checkLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    previewFill->addWidget(checkLine_);
    // A preview whose renderer has died shows no page: the line says so above the checks.
    rendererWatch_ = new preview::RendererWatch(preview_);
    connect(rendererWatch_, &preview::RendererWatch::stopped, this, &MainWindow::updateCheckLine);
    connect(rendererWatch_, &preview::RendererWatch::running, this, &MainWindow::updateCheckLine);
    column->addWidget(previewGroup, 1);

    setTabOrder(tabs_, previewGroup);
    setTabOrder(previewGroup, preview_);
    setTabOrder(preview_, banner);
    column->addWidget(buildBottomBar(central, banner));

    buildMainMenu(placements);
    setCentralWidget(central);

    AddTabSwitchKeys(this, tabs_);
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    helpKey->setContext(Qt::WindowShortcut);
    connect(helpKey, &QShortcut::activated, this, &openOnlineHelp);

    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (!switchingTabs_) {
            applyTabRule();
        }
    });

    // No minimum or maximum size: the window may be made smaller than its contents.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (restoreGeometry(RememberedState::windowGeometry())) {
        centred_ = true;
    }
    restoreState(RememberedState::windowState());
    const QList<QColor> customColours = RememberedState::customColours();
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, customColours[i]);
    }

    preview::clearlists(preview_);
}

MainWindow::~MainWindow() = default;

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
    connect(home, &QPushButton::clicked, this, &openHomePage);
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
    exchange_ = new MenuDataExchange(this, itemsPage_);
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

    QMenu* help = named(bar->addMenu(QStringLiteral("&Help")), "Help1");
    connect(entry(help, QStringLiteral("HelpOnline1"), QStringLiteral("Help (Online)")),
            &QAction::triggered, this, &openOnlineHelp);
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
}

void MainWindow::editSite() {
    const MenuTemplate* shown = FindTemplate(currentTemplateId_);
    SiteDialog dialog(project(), shown != nullptr ? *shown : Templates().front(),
                      session_->filePath(), this);
    dialog.exec();
    if (dialog.site() != site_) {
        history_->stack()->push(new SiteCommand(
            site_, dialog.site(), [this](const SiteSettings& site) { site_ = site; }));
    }
}

QUndoStack* MainWindow::undoStack() const {
    return history_->stack();
}

Project MainWindow::project() const {
    Project project;
    project.items = itemsPage_->items();
    project.templateId = currentTemplateId_;
    project.site = site_;
    for (const TemplatePage* page : templatePages_) {
        project.settings[page->menuTemplate().id()] = page->values();
    }
    return project;
}

void MainWindow::showProject(const Project& project) {
    site_ = project.site;
    itemsPage_->setItems(project.items);
    itemsPage_->selectFirstItem();
    for (TemplatePage* page : templatePages_) {
        page->setValues(SettingsFor(project, page->menuTemplate()));
    }
    history_->restart();
    if (TemplatePage* page = templatePage(project.templateId)) {
        showPage(page);
    } else {
        showPage(itemsPage_);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // An open in progress ends first (its progress box has Cancel).
    if (session_->isBusy() || !session_->maySwitchProject()) {
        event->ignore();
        return;
    }
    session_->finish();
    RememberedState::setWindow(saveGeometry(), saveState());
    QList<QColor> customColours;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        customColours.push_back(QColorDialog::customColor(i));
    }
    RememberedState::setCustomColours(customColours);
    QMainWindow::closeEvent(event);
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

    homePageLink_ = named(new QLabel(homePageCaption(), bar), "Label12");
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
    connect(help, &QPushButton::clicked, this, &openOnlineHelp);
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

void MainWindow::applyTabRule() {
    for (TemplatePage* page : templatePages_) {
        if (isInFront(page)) {
            currentTemplateId_ = page->menuTemplate().id();
            rebuild(page->menuTemplate());
            return;
        }
    }
    checksText_.clear();
    updateCheckLine();
    preview::WBLoadHTML(preview_, kBlankPage);
}

void MainWindow::rebuild(const MenuTemplate& menuTemplate) {
    TemplatePage* page = templatePage(menuTemplate.id());
    if (page == nullptr) {
        return;
    }
    ++rebuildCount_;
    const MenuItemList& items = itemsPage_->items();
    page->showItemChoices(items, itemsPage_->edits());
    const FieldValues values = page->values();
    const GeneratedCode code = menuTemplate.generate(items, values);
    codePage_->showCode(code);
    showChecks(menuTemplate, values);
    showPageFile(code.page);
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
    if (!rendererWatch_->isStopped()) {
        checkLine_->setText(checksText_);
        return;
    }
    const QString stopped =
        QStringLiteral("The preview stopped: ") + rendererWatch_->problem() + QLatin1Char('.');
    if (checksText_ == QStringLiteral("No problems found")) {
        checkLine_->setText(stopped + QStringLiteral(" The code checks found no problems."));
    } else {
        checkLine_->setText(checksText_.isEmpty() ? stopped
                                                  : stopped + QLatin1Char('\n') + checksText_);
    }
}

void MainWindow::showPageFile(const Lines& page) {
    try {
        const std::string path = WritePreviewFile(page);
        preview::ShowPreviewFile(preview_, QFile::decodeName(path.c_str()));
    } catch (const std::exception& error) {
        ShowErrorReport(this, QString::fromLocal8Bit(error.what()));
    }
}

void MainWindow::showRefreshNotice() {
    preview::WBLoadHTML(preview_, kRefreshNotice);
}

void MainWindow::showAbout() {
    ShowInformation(this, aboutText());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    if (firstShowPending_) {
        firstShowPending_ = false;
        itemsPage_->selectFirstItem();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == homePageLink_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            homePageLink_->rect().contains(mouse->position().toPoint())) {
            openHomePage();
            return true;
        }
    }
    if (watched == homePageLink_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openHomePage();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace larkspan::ui
