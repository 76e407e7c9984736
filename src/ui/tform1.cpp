/*
 * Builds the main window's frame and handles its general commands. The constructor makes the menu
 * bar, then a column of banner, tabs, preview and bottom bar, and only then has the pages filled,
 * because they go into tab sheets that must already exist. FormCreate runs once at the end of
 * that, while FormShow runs from showEvent each time the program shows the window. Menu entries,
 * buttons and the home page link share a few slots, so a command behaves alike wherever it is
 * started.
 */
#include "ui/tform1.h"

#include "preview/preview.h"
#include "ui/layout_support.h"
#include "ui/message_boxes.h"
#include "ui/tform2.h"
#include "ui/web_links.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Returns the pointer it was given with its own type, so a widget can be made, named and assigned
// in one expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Design size of the client area and of the bottom bar.
constexpr int kClientWidth = 623;
// Height below the menu bar, whose own height is added when the window is sized.
constexpr int kClientHeight = 591;

// The icon comes from the parent's style, so parent must not be null. The geometry is fixed and no
// layout is involved; a caller that wants the button to move has to see to that itself.
QPushButton* imageButton(QWidget* parent, const char* name, const QString& caption,
                         QStyle::StandardPixmap image, const QRect& geometry) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setIcon(parent->style()->standardIcon(image));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(geometry);
    return button;
}

// The About text, lines separated by line feeds: Qt's message box breaks lines at LF and would
// show a CR as an extra blank or box.
QString aboutText() {
    // The empty strings become blank lines when joined. Neighbouring literals inside one
    // QStringLiteral form a single line, so the disclaimer's first two pieces show without a break
    // between them.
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

} // namespace

// The order matters: sheets before the pages that fill them, the bottom bar before its panel joins
// the column, the web view before FormCreate uses it, and the item dialog last, when the window it
// is given has its controls.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Larkspan"));
    setFont(larkspan::ui::windowFont());
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogListView));

    buildMainMenu();

    auto* central = named(new QWidget(this), "ClientArea");
    auto* column = new QVBoxLayout(central);
    // Without margins or spacing the heights add up exactly: of the 591 pixels, the banner takes
    // 19, the tabs 320 and the bottom bar 45, which leaves 207 for the preview.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = named(new QLabel(QStringLiteral("Larkspan  "), central), "Panel1");
    Panel1->setFixedHeight(19);
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel1->setFont(larkspan::ui::windowFont());
    {
        // Changes a copy and sets it back, since palette() gives no way to alter the label's
        // colours in place. Only the text colour differs; the other roles stay as they were.
        QPalette palette = Panel1->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
        Panel1->setPalette(palette);
    }
    column->addWidget(Panel1);

    PageControl1 = named(new QTabWidget(central), "PageControl1");
    PageControl1->setFixedHeight(320);
    // The sheets are made without a parent; addTab below gives them one, and with it an owner. A
    // sheet that is never added would leak.
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet8 = named(new QWidget, "TabSheet8");
    TabSheet11 = named(new QWidget, "TabSheet11");
    TabSheet5 = named(new QWidget, "TabSheet5");
    // The order of these calls sets the tab indexes, 0 for "Menu Items" to 4 for "HTML/CSS Code",
    // the same order as the navigation entries of the File menu.
    PageControl1->addTab(TabSheet1, QStringLiteral("Menu Items"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Horizontal Menu"));
    PageControl1->addTab(TabSheet8, QStringLiteral("Vertical Menu"));
    PageControl1->addTab(TabSheet11, QStringLiteral("Combo-Box Menu"));
    PageControl1->addTab(TabSheet5, QStringLiteral("HTML/CSS Code"));
    column->addWidget(PageControl1);

    // Fills host with a tab row from edge to edge. It installs host's layout, and a widget can
    // have only one, so host must not have one yet.
    auto nested = [](QWidget* host, const char* name) {
        auto* tabs = named(new QTabWidget(host), name);
        auto* fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(tabs);
        return tabs;
    };
    PageControl2 = nested(TabSheet2, "PageControl2");
    TabSheet4 = named(new QWidget, "TabSheet4");
    TabSheet3 = named(new QWidget, "TabSheet3");
    PageControl2->addTab(TabSheet4, QStringLiteral("Standard Top-Menu"));
    PageControl2->addTab(TabSheet3, QStringLiteral("More to Come..."));

    PageControl4 = nested(TabSheet8, "PageControl4");
    TabSheet9 = named(new QWidget, "TabSheet9");
    TabSheet10 = named(new QWidget, "TabSheet10");
    PageControl4->addTab(TabSheet9, QStringLiteral("Standard Top-Menu"));
    PageControl4->addTab(TabSheet10, QStringLiteral("More to Come..."));

    PageControl3 = nested(TabSheet5, "PageControl3");
    TabSheet6 = named(new QWidget, "TabSheet6");
    TabSheet7 = named(new QWidget, "TabSheet7");
    PageControl3->addTab(TabSheet6, QStringLiteral("Menu Code:"));
    PageControl3->addTab(TabSheet7, QStringLiteral("XHTML File:"));

    GroupBox1 = named(new QGroupBox(QStringLiteral(" Preview: "), central), "GroupBox1");
    auto* previewFill = new QVBoxLayout(GroupBox1);
    previewFill->setContentsMargins(4, 4, 4, 4);
    WebBrowser1 = named(new QWebEngineView(GroupBox1), "WebBrowser1");
    previewFill->addWidget(WebBrowser1);
    // The only item with a stretch factor; the others have fixed heights, so the preview takes up
    // all the height gained or lost when the window is resized.
    column->addWidget(GroupBox1, 1);

    // Sets Panel2, which the next line adds to the column; the other way round a null pointer
    // would be added.
    buildBottomBar(central);
    column->addWidget(Panel2);

    buildMoreToComePage(TabSheet3, "Label10", "Label11", "BitBtn19", Label10, Label11, BitBtn19);
    buildMoreToComePage(TabSheet10, "Label22", "Label23", "BitBtn30", Label22, Label23, BitBtn30);
    // Both calls put controls into sheets made above, so they cannot move ahead of the tab code.
    buildItemsPage();
    buildPages();

    // Makes the window open on the first tab of every row, whatever was current after the pages
    // were built.
    for (QTabWidget* tabs : {PageControl1, PageControl2, PageControl4, PageControl3}) {
        tabs->setCurrentIndex(0);
    }

    setCentralWidget(central);
    // Each call puts its second widget right after its first, so the chain has to be written from
    // front to back. In the bottom bar the keyboard reaches Close first, then About, then Help,
    // the reverse of their places on screen.
    setTabOrder(PageControl1, GroupBox1);
    setTabOrder(GroupBox1, WebBrowser1);
    setTabOrder(WebBrowser1, Panel1);
    setTabOrder(Panel1, BitBtn20);
    setTabOrder(BitBtn20, BitBtn21);
    setTabOrder(BitBtn21, BitBtn22);

    // No minimum or maximum size: the window may be made smaller than its contents.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    // The client area is 623 x 591 below the menu bar.
    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());

    // Needs WebBrowser1, and has to come before the window is first shown because it sets the flag
    // for that first show.
    FormCreate();

    ItemDialog = new TForm2(this);
}

// The widgets are children of the window and are deleted by the QWidget base, after members such
// as items_ are gone. A child's destructor must therefore not use the item list.
TForm1::~TForm1() = default;

// Exit, Help and About are connected to the slots of the bottom bar's buttons. The navigation
// entries are only made and named here. MainMenu1 must exist before the constructor sizes the
// window, which asks for its height.
void TForm1::buildMainMenu() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);

    File1 = named(MainMenu1->addMenu(QStringLiteral("File")), "File1");
    auto entry = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    MenuItems1 = entry(File1, "MenuItems1", QStringLiteral("Menu Items"));
    MenuSettings1 = entry(File1, "MenuSettings1", QStringLiteral("Horizontal Menu"));
    VerticalMenu1 = entry(File1, "VerticalMenu1", QStringLiteral("Vertical Menu"));
    ComboBoxMenu1 = entry(File1, "ComboBoxMenu1", QStringLiteral("Combo-Box Menu"));
    MenuCode1 = entry(File1, "MenuCode1", QStringLiteral("Menu Code"));
    N1 = File1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    // The ampersand makes x the entry's mnemonic, which works while the menu is open; it is not a
    // window-wide short-cut.
    Exit1 = entry(File1, "Exit1", QStringLiteral("E&xit"));

    Help1 = named(MainMenu1->addMenu(QStringLiteral("Help")), "Help1");
    HelpOnline1 = entry(Help1, "HelpOnline1", QStringLiteral("Help (Online)"));
    About1 = entry(Help1, "About1", QStringLiteral("About"));

    // triggered carries a checked flag that the slot does not take; Qt drops the extra argument.
    connect(Exit1, &QAction::triggered, this, &TForm1::BitBtn20Click);
    connect(HelpOnline1, &QAction::triggered, this, &TForm1::BitBtn22Click);
    connect(About1, &QAction::triggered, this, &TForm1::BitBtn21Click);
}

// The children have fixed positions for a bar 623 wide. Close, for instance, spans x 498 to 609
// and so keeps 14 pixels from the right edge.
void TForm1::buildBottomBar(QWidget* parent) {
    Panel2 = named(new QFrame(parent), "Panel2");
    Panel2->setFixedHeight(45);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->setFocusPolicy(Qt::NoFocus);
    // Children are placed at the design width; the anchors move them with the right edge.
    Panel2->resize(kClientWidth, 45);

    const QFont buttonFont = larkspan::ui::windowFont(9, true);
    BitBtn22 = imageButton(Panel2, "BitBtn22", QStringLiteral("Help (online)"),
                           QStyle::SP_DialogHelpButton, QRect(4, 6, 127, 29));
    BitBtn21 = imageButton(Panel2, "BitBtn21", QStringLiteral("About"),
                           QStyle::SP_MessageBoxInformation, QRect(137, 6, 111, 29));
    BitBtn20 = imageButton(Panel2, "BitBtn20", QStringLiteral("Close"),
                           QStyle::SP_DialogCloseButton, QRect(498, 6, 111, 29));
    // Replaces the 16 x 16 that imageButton sets for each button, so it must follow that call.
    BitBtn22->setIconSize(QSize(12, 15));
    for (QPushButton* button : {BitBtn22, BitBtn21, BitBtn20}) {
        button->setFont(buttonFont);
    }

    Label12 = named(new QLabel(larkspan::ui::homePageCaption(), Panel2), "Label12");
    QFont linkFont = larkspan::ui::windowFont();
    linkFont.setUnderline(true);
    Label12->setFont(linkFont);
    Label12->setCursor(Qt::PointingHandCursor);
    Label12->setFocusPolicy(Qt::NoFocus);
    Label12->move(326, 14);
    // No layout sizes the label, so it takes its size from its text here, after the font is set;
    // done earlier, it would be measured in the wrong font.
    Label12->adjustSize();
    // A QLabel has no clicked signal, so the window watches its events and eventFilter picks out
    // the clicks.
    Label12->installEventFilter(this);

    auto* anchors = new larkspan::ui::RightAnchors(Panel2, kClientWidth);
    // The casts give the list one element type: a braced list that mixes QPushButton and QLabel
    // pointers does not compile in a range-for.
    for (QWidget* w : {static_cast<QWidget*>(BitBtn22), static_cast<QWidget*>(BitBtn21),
                       static_cast<QWidget*>(Label12), static_cast<QWidget*>(BitBtn20)}) {
        anchors->follow(w);
    }

    connect(BitBtn20, &QPushButton::clicked, this, &TForm1::BitBtn20Click);
    connect(BitBtn21, &QPushButton::clicked, this, &TForm1::BitBtn21Click);
    connect(BitBtn22, &QPushButton::clicked, this, &TForm1::BitBtn22Click);
}

// The last three parameters are references to the window's pointer members, so one function fills
// both pages: the first call sets Label10, Label11 and BitBtn19, the second Label22, Label23 and
// BitBtn30. The page gets no layout, so the positions stay put when it is resized.
void TForm1::buildMoreToComePage(QWidget* page, const char* firstLabel, const char* secondLabel,
                                 const char* button, QLabel*& first, QLabel*& second,
                                 QPushButton*& home) {
    first = named(new QLabel(QStringLiteral("More menu-templates will be added in the future "
                                            "versions of this tool."),
                             page),
                  firstLabel);
    first->move(18, 20);
    first->adjustSize();
    second = named(new QLabel(QStringLiteral("Do not forget to check our site for updates and "
                                             "more free tools..."),
                              page),
                   secondLabel);
    second->move(18, 39);
    second->adjustSize();
    home = named(new QPushButton(larkspan::ui::homePageCaption(), page), button);
    home->setGeometry(18, 66, 201, 25);
    // Both pages' buttons lead to this one slot, which is why BitBtn30 has none of its own.
    connect(home, &QPushButton::clicked, this, &TForm1::BitBtn19Click);
}

void TForm1::FormCreate() {
    firstShowPending = true;
    larkspan::preview::clearlists(WebBrowser1);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Stopping here keeps FormShow for shows the program itself asked for.
    if (event->spontaneous()) {
        return;
    }
    if (!centred_) {
        // Set on the first show only, so a window hidden and shown again stays where the user
        // moved it.
        centred_ = true;
        if (const QScreen* screen = this->screen()) {
            // Uses the frame, title bar included, because move() places the frame's corner. On an
            // available area of 1920 x 1040 at the origin, a 640 x 640 frame goes to (640, 200).
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    FormShow();
}

// Acts on the release, not the press, and only while the pointer is still on the label, so
// dragging off before letting go cancels the click. Returning true ends the handled event there;
// everything else goes to the base class.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label12 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Both sides are in the label's own coordinates, starting at (0, 0), so a release at x -3
        // does not count.
        if (mouse->button() == Qt::LeftButton &&
            Label12->rect().contains(mouse->position().toPoint())) {
            BitBtn19Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Reached from the buttons of both "More to Come..." pages and, through eventFilter, from the link
// in the bottom bar.
void TForm1::BitBtn19Click() {
    larkspan::ui::OpenWebAddress(larkspan::ui::homePageAddress());
}

// Serves the Close button and the Exit entry. close() sends a close event first, so a handler that
// ignores that event keeps the window open.
void TForm1::BitBtn20Click() {
    close();
}

// Serves the About button and the About entry; the window is passed along with the text to be
// shown.
void TForm1::BitBtn21Click() {
    larkspan::ui::ShowInformation(this, aboutText());
}

// Serves the bottom bar's help button and the "Help (Online)" entry.
void TForm1::BitBtn22Click() {
    larkspan::ui::OpenWebAddress(larkspan::ui::onlineHelpAddress());
}
