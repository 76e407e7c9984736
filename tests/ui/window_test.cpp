// The main window as a frame: start state, layout, main menu, About box, web links, resizing
// and closing.

#include "ui/layout_support.h"
#include "ui/message_boxes.h"
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/web_links.h"
#include "ui_test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using larkspan::test::previewBodyText;
using larkspan::test::previewLocation;

// Opens a real main window for each test and compares its texts, positions and reactions with
// fixed expected values. init builds a fresh window before every test function and data row, and
// cleanup deletes it, so no test sees changes another made to the window. Two hooks append the
// messages and web addresses the window gives out to lists, and the tests read those lists after a
// click or a menu action. Tests that depend on page loading, focus or a new size wait for it
// first, then compare the rest at once. The data functions supply names as strings, which the
// tests look up in the window by object name.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void writesNoPageFileAtStart();
    void frameTexts();
    void windowFont();
    void designLayout();
    void bottomBarLayout_data();
    void bottomBarLayout();
    void moreToComePages_data();
    void moreToComePages();
    void mainMenu_data();
    void mainMenu();
    void aboutBox_data();
    void aboutBox();
    void webLinks_data();
    void webLinks();
    void bottomBarTabOrder();
    void resizingGivesExtraHeightToPreview();
    void wideningMovesBottomBarRight();
    // Last: these run the application's event loop and close the window.
    void closingEndsEventLoop_data();
    void closingEndsEventLoop();

private:
    // Owned by this class through a raw pointer: set in init, deleted and nulled in cleanup, so it
    // is null between tests and while a data function runs.
    TForm1* form_ = nullptr;
    // Messages in the order they were reported since init; a test that expects silence checks that
    // this is empty.
    QList<larkspan::ui::ShownMessage> messages_;
    // Addresses handed to the web link hook since init, in order and with repeats kept, so a link
    // that fires twice shows up as two entries.
    QStringList opened_;
};

// The lists are emptied here, because the test object lives through the whole run and would
// otherwise carry entries from one test to the next.
void WindowTest::init() {
    messages_.clear();
    opened_.clear();
    // Both hooks go in before the window is built, so that a message or address given out during
    // construction or the first show is recorded too.
    larkspan::ui::setMessageHook(
        [this](const larkspan::ui::ShownMessage& message) { messages_ << message; });
    larkspan::ui::setWebLinkHook([this](const QString& address) { opened_ << address; });
    form_ = new TForm1;
    form_->show();
    // Sizes and visibility are read right after this, so the window must be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// The window goes first, while the hooks still stand: whatever it reports on its way out lands in
// the lists. The hooks capture this object, so they are taken back afterwards.
void WindowTest::cleanup() {
    delete form_;
    // Deleting a null pointer does nothing, so a cleanup that finds no new window cannot delete
    // the old one twice.
    form_ = nullptr;
    larkspan::ui::setMessageHook({});
    larkspan::ui::setWebLinkHook({});
}

void WindowTest::startState() {
    QCOMPARE(form_->PageControl1->currentIndex(), 0);
    QCOMPARE(form_->PageControl2->currentIndex(), 0);
    QCOMPARE(form_->PageControl4->currentIndex(), 0);
    QCOMPARE(form_->PageControl3->currentIndex(), 0);
    QCOMPARE(form_->PageControl2->currentWidget(), form_->TabSheet4);
    QCOMPARE(form_->PageControl4->currentWidget(), form_->TabSheet9);
    QCOMPARE(form_->PageControl3->currentWidget(), form_->TabSheet6);
    // The first item is current and highlighted; New, Edit and Delete show, Up and Dn do not.
    QCOMPARE(form_->ListBox1->count(), 1);
    QCOMPARE(form_->ListBox1->item(0)->text(), QStringLiteral("Home"));
    QVERIFY(form_->ListBox1->item(0)->isSelected());
    QVERIFY(form_->BitBtn1->isVisibleTo(form_));
    QVERIFY(form_->BitBtn5->isVisibleTo(form_));
    QVERIFY(form_->BitBtn2->isVisibleTo(form_));
    // isHidden is true for a button hidden in its own right, not for one that merely sits on a
    // page out of view, so this really tells that the two move buttons are switched off.
    QVERIFY(form_->BitBtn4->isHidden());
    QVERIFY(form_->BitBtn3->isHidden());
    // The preview is blank, and no box was shown and no address opened.
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(form_->WebBrowser1), QStringLiteral("about:blank"),
                              15000);
    QCOMPARE(previewBodyText(form_->WebBrowser1), QString());
    // Checked after the wait for the blank page, so anything reported while the preview loads
    // counts as well.
    QVERIFY(messages_.isEmpty());
    QVERIFY(opened_.isEmpty());
    QVERIFY(form_->ItemDialog->isHidden());
}

// The window from init is already open and may have had its chance to write, so the file is
// removed first and a second window is started to see whether it comes back.
void WindowTest::writesNoPageFileAtStart() {
    const QString pageFile = QCoreApplication::applicationDirPath() + QStringLiteral("/temp.html");
    QFile::remove(pageFile);
    TForm1 another;
    another.show();
    QVERIFY(QTest::qWaitForWindowExposed(&another));
    // Waiting for the blank page gives the preview time to finish its start; looking for the file
    // sooner could pass merely because nothing had happened yet.
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(another.WebBrowser1), QStringLiteral("about:blank"),
                              15000);
    QVERIFY(!QFile::exists(pageFile));
}

void WindowTest::frameTexts() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Larkspan"));
    // The caption ends in two spaces. The text is aligned to the right, so they keep it off the
    // panel's edge, and trimming them would move it.
    QCOMPARE(form_->Panel1->text(), QStringLiteral("Larkspan  "));
    QCOMPARE(form_->Panel1->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(form_->Panel1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(form_->GroupBox1->title(), QStringLiteral(" Preview: "));
    QCOMPARE(form_->WebBrowser1->parentWidget(), form_->GroupBox1);
    const QStringList tabs = {QStringLiteral("Menu Items"), QStringLiteral("Horizontal Menu"),
                              QStringLiteral("Vertical Menu"), QStringLiteral("Combo-Box Menu"),
                              QStringLiteral("HTML/CSS Code")};
    // Listed in tab order, which is not the order of the numbers in the names: the third tab is
    // TabSheet8 and the last is TabSheet5.
    const QList<QWidget*> pages = {form_->TabSheet1, form_->TabSheet2, form_->TabSheet8,
                                   form_->TabSheet11, form_->TabSheet5};
    QCOMPARE(form_->PageControl1->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(form_->PageControl1->tabText(i), tabs.at(i));
        QCOMPARE(form_->PageControl1->widget(i), pages.at(i));
    }
    QCOMPARE(form_->PageControl2->tabText(0), QStringLiteral("Standard Top-Menu"));
    QCOMPARE(form_->PageControl2->tabText(1), QStringLiteral("More to Come..."));
    QCOMPARE(form_->PageControl4->tabText(0), QStringLiteral("Standard Top-Menu"));
    QCOMPARE(form_->PageControl4->tabText(1), QStringLiteral("More to Come..."));
    QCOMPARE(form_->PageControl3->tabText(0), QStringLiteral("Menu Code:"));
    QCOMPARE(form_->PageControl3->tabText(1), QStringLiteral("XHTML File:"));
    QCOMPARE(form_->PageControl2->widget(1), form_->TabSheet3);
    QCOMPARE(form_->PageControl4->widget(1), form_->TabSheet10);
    QCOMPARE(form_->PageControl3->widget(1), form_->TabSheet7);
    // Every named control can be found by its name.
    for (const char* name :
         {"Panel1",   "PageControl1", "GroupBox1",  "WebBrowser1",  "Panel2",
          "BitBtn22", "BitBtn21",     "Label12",    "BitBtn20",     "MainMenu1",
          "ListBox1", "Label10",      "Label11",    "BitBtn19",     "Label22",
          "Label23",  "BitBtn30",     "ItemDialog", "LabeledEdit1", "LabeledEdit2"}) {
        // The search covers the whole tree under the window and uses QObject, so one list serves
        // widgets at any depth. Other tests find controls by these names, so a changed object name
        // breaks them even when the member keeps its name.
        QVERIFY2(form_->findChild<QObject*>(QLatin1String(name)), name);
    }
}

void WindowTest::windowFont() {
    // The family is compared only where this font file is installed; elsewhere the system
    // substitutes another font and only the sizes and styles are checked.
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
        // QFontInfo gives the font actually used for drawing, while font().family() would just
        // repeat the name asked for.
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Tahoma"));
    }
    // A font set in pixels has a point size of -1, so this also requires the size to be given in
    // points.
    QCOMPARE(form_->font().pointSize(), 8);
    QCOMPARE(form_->ItemDialog->font(), form_->font());
    for (QPushButton* b : {form_->BitBtn20, form_->BitBtn21, form_->BitBtn22}) {
        QCOMPARE(b->font().pointSize(), 9);
        QVERIFY(b->font().bold());
    }
    QVERIFY(form_->Label12->font().underline());
    QCOMPARE(form_->Label12->font().pointSize(), 8);
    QCOMPARE(form_->Label12->cursor().shape(), Qt::PointingHandCursor);
}

// The four parts are stacked without gaps and fill the client area: 19 + 320 + 207 + 45 = 591,
// which puts their tops at 0, 19, 339 and 546. A change to one height has to be made up in
// another.
void WindowTest::designLayout() {
    // The client area below the menu bar is 623 x 591.
    QCOMPARE(form_->centralWidget()->size(), QSize(623, 591));
    QCOMPARE(form_->Panel1->geometry(), QRect(0, 0, 623, 19));
    QCOMPARE(form_->PageControl1->geometry(), QRect(0, 19, 623, 320));
    QCOMPARE(form_->GroupBox1->geometry(), QRect(0, 339, 623, 207));
    QCOMPARE(form_->Panel2->geometry(), QRect(0, 546, 623, 45));
    QVERIFY(form_->Panel2->frameShadow() == QFrame::Raised);
    QVERIFY(form_->Panel1->frameShape() == QFrame::NoFrame);
    // The window is neither fixed in size nor limited.
    QCOMPARE(form_->minimumSize(), QSize(0, 0));
    QVERIFY(form_->maximumWidth() >= 10000);
}

// Qt Test calls a data function before init, when there is no window yet, so the rows hold object
// names and not pointers. Positions are relative to Panel2: Close ends at 498 + 111 = 609, 14
// pixels short of the 623 wide bar.
void WindowTest::bottomBarLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Help (online)")
        << QStringLiteral("BitBtn22") << QRect(4, 6, 127, 29) << QStringLiteral("Help (online)");
    QTest::newRow("About") << QStringLiteral("BitBtn21") << QRect(137, 6, 111, 29)
                           << QStringLiteral("About");
    QTest::newRow("Close") << QStringLiteral("BitBtn20") << QRect(498, 6, 111, 29)
                           << QStringLiteral("Close");
}

void WindowTest::bottomBarLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // Searching from Panel2 and not from the window also proves that the button belongs to the
    // bar.
    auto* button = form_->Panel2->findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->text(), text);
    QVERIFY(!button->icon().isNull());
    // The caption fits: it is not clipped by the button.
    const int needed = button->fontMetrics().horizontalAdvance(text) + button->iconSize().width();
    // Text and icon together must leave more than 8 pixels for the border and spacing. For About,
    // 111 wide, they may take at most 102. A wider font or a longer caption fails here although
    // the geometry still matches.
    QVERIFY2(needed < button->width() - 8, qPrintable(name));
}

void WindowTest::moreToComePages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::newRow("horizontal") << QStringLiteral("TabSheet3") << QStringLiteral("Label10")
                                << QStringLiteral("Label11") << QStringLiteral("BitBtn19");
    QTest::newRow("vertical") << QStringLiteral("TabSheet10") << QStringLiteral("Label22")
                              << QStringLiteral("Label23") << QStringLiteral("BitBtn30");
}

// Both pages lie behind another tab when this runs. Their geometry is read without bringing them
// forward, so the positions must be in place before a page is first shown.
void WindowTest::moreToComePages() {
    QFETCH(QString, page);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    auto* sheet = form_->findChild<QWidget*>(page);
    QVERIFY(sheet);
    auto* label1 = sheet->findChild<QLabel*>(first);
    auto* label2 = sheet->findChild<QLabel*>(second);
    auto* home = sheet->findChild<QPushButton*>(button);
    QVERIFY(label1 && label2 && home);
    QCOMPARE(
        label1->text(),
        QStringLiteral("More menu-templates will be added in the future versions of this tool."));
    QCOMPARE(label2->text(),
             QStringLiteral("Do not forget to check our site for updates and more free tools..."));
    QCOMPARE(label1->pos(), QPoint(18, 20));
    QCOMPARE(label2->pos(), QPoint(18, 39));
    // A label narrower than its size hint would cut off the text.
    QVERIFY(label1->width() >= label1->sizeHint().width());
    QVERIFY(label2->width() >= label2->sizeHint().width());
    // The two lines may overlap by up to two pixel rows: with tops at 20 and 39, the first label's
    // last row may be 40 at most, so it can be 21 pixels high.
    QVERIFY(label1->geometry().bottom() < label2->geometry().top() + 2);
    QCOMPARE(home->geometry(), QRect(18, 66, 201, 25));
    QCOMPARE(home->text(), larkspan::ui::homePageCaption());
    QVERIFY(home->icon().isNull());
}

// Names and captions run in parallel, one entry for each action from top to bottom. The separator
// N1 takes a place in both, with an empty caption that is not compared.
void WindowTest::mainMenu_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("File")
        << QStringLiteral("File1") << QStringLiteral("File")
        << QStringList{QStringLiteral("MenuItems1"),    QStringLiteral("MenuSettings1"),
                       QStringLiteral("VerticalMenu1"), QStringLiteral("ComboBoxMenu1"),
                       QStringLiteral("MenuCode1"),     QStringLiteral("N1"),
                       QStringLiteral("Exit1")}
        << QStringList{QStringLiteral("Menu Items"),    QStringLiteral("Horizontal Menu"),
                       QStringLiteral("Vertical Menu"), QStringLiteral("Combo-Box Menu"),
                       QStringLiteral("Menu Code"),     QString(),
                       QStringLiteral("E&xit")};
    QTest::newRow("Help") << QStringLiteral("Help1") << QStringLiteral("Help")
                          << QStringList{QStringLiteral("HelpOnline1"), QStringLiteral("About1")}
                          << QStringList{QStringLiteral("Help (Online)"), QStringLiteral("About")};
}

void WindowTest::mainMenu() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);
    QCOMPARE(form_->menuBar(), form_->MainMenu1);
    auto* m = form_->MainMenu1->findChild<QMenu*>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    const QList<QAction*> actions = m->actions();
    // Equal sizes are required before the loop, which uses the same index in all three lists.
    QCOMPARE(actions.size(), names.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions.at(i)->objectName(), names.at(i));
        QCOMPARE(actions.at(i)->isSeparator(), names.at(i) == QLatin1String("N1"));
        if (!actions.at(i)->isSeparator()) {
            QCOMPARE(actions.at(i)->text(), captions.at(i));
        }
        // The underlined letter in "E&xit" is a mnemonic in the text and does not count as a
        // shortcut, so Exit passes this too.
        QVERIFY(actions.at(i)->shortcut().isEmpty());
    }
}

void WindowTest::aboutBox_data() {
    QTest::addColumn<QString>("via");
    QTest::newRow("About button") << QStringLiteral("button");
    QTest::newRow("Help > About") << QStringLiteral("menu");
}

// The message is expected as soon as click or trigger returns, with no waiting, so the box must
// reach the hook directly and not through a queued call.
void WindowTest::aboutBox() {
    QFETCH(QString, via);
    const int tab = form_->PageControl1->currentIndex();
    if (via == QLatin1String("button")) {
        form_->BitBtn21->click();
    } else {
        form_->About1->trigger();
    }
    QCOMPARE(messages_.size(), 1);
    const larkspan::ui::ShownMessage& box = messages_.first();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("Information"));
    // The text is split at line feeds alone; a carriage return would stay at the end of a line and
    // make the blank ones count as filled.
    QVERIFY(!box.text.contains(QLatin1Char('\r')));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    // Seven lines exactly, which also makes the indexes 0 to 6 below valid.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines.at(0).contains(QStringLiteral("Larkspan")));
    QVERIFY(lines.at(1).isEmpty());
    QVERIFY(lines.at(2).contains(QStringLiteral("rights")));
    QVERIFY(lines.at(3).isEmpty());
    // The disclaimer: capitals over two lines, opening with its heading in brackets.
    QVERIFY(lines.at(4).startsWith(QLatin1Char('[')));
    QVERIFY(lines.at(4).contains(QStringLiteral("WARRANTY")));
    // A line equal to its own upper case form has no small letters; digits, brackets and
    // punctuation do not matter.
    QCOMPARE(lines.at(4), lines.at(4).toUpper());
    QCOMPARE(lines.at(5), lines.at(5).toUpper());
    // An empty line would pass the comparison with its upper case form, so it is ruled out
    // separately.
    QVERIFY(!lines.at(5).isEmpty());
    // The restrictions paragraph follows directly, with its own heading.
    QVERIFY(lines.at(6).startsWith(QLatin1Char('[')));
    // The opening bracket is at 0, so a closing one at 2 or later leaves at least one character of
    // heading between them. A missing bracket gives -1 and fails as well.
    QVERIFY(lines.at(6).indexOf(QLatin1Char(']')) > 1);
    QVERIFY(lines.at(6) != lines.at(6).toUpper());
    // Dismissing it changes nothing.
    QCOMPARE(form_->PageControl1->currentIndex(), tab);
    QVERIFY(form_->isVisible());
    QVERIFY(opened_.isEmpty());
}

// The expected addresses come from the same functions the program offers, so a changed address
// needs no change here. Three rows lead to the home page and two to the help.
void WindowTest::webLinks_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("address");
    const QString home = larkspan::ui::homePageAddress();
    const QString help = larkspan::ui::onlineHelpAddress();
    QTest::newRow("link label in the bottom bar") << QStringLiteral("Label12") << home;
    QTest::newRow("button on the horizontal More to Come page")
        << QStringLiteral("BitBtn19") << home;
    QTest::newRow("button on the vertical More to Come page") << QStringLiteral("BitBtn30") << home;
    QTest::newRow("Help (online) button") << QStringLiteral("BitBtn22") << help;
    QTest::newRow("Help > Help (Online)") << QStringLiteral("HelpOnline1") << help;
}

void WindowTest::webLinks() {
    QFETCH(QString, from);
    QFETCH(QString, address);
    if (from == QLatin1String("Label12")) {
        QCOMPARE(form_->Label12->text(), larkspan::ui::homePageCaption());
        // A label has no click() as a button has, so a mouse press and release are sent to its
        // middle.
        QTest::mouseClick(form_->Label12, Qt::LeftButton, {}, form_->Label12->rect().center());
    } else if (from == QLatin1String("HelpOnline1")) {
        form_->HelpOnline1->trigger();
    } else {
        auto* button = form_->findChild<QPushButton*>(from);
        QVERIFY(button);
        button->click();
    }
    // The whole list is compared, so a second opening by the same click fails, not just a wrong
    // address.
    QCOMPARE(opened_, QStringList{address});
    QVERIFY(messages_.isEmpty());
    QVERIFY(!address.isEmpty());
    // Were the two addresses equal, the rows could not tell a help link wired to the home page
    // from a correct one.
    QVERIFY(larkspan::ui::homePageAddress() != larkspan::ui::onlineHelpAddress());
}

// The keyboard order runs against the layout: focus goes from Close at the right to About and then
// Help (online) at the left.
void WindowTest::bottomBarTabOrder() {
    form_->activateWindow();
    // Only an active window has a focus widget, so setting the focus before this could leave
    // focusWidget() null.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->BitBtn20->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->BitBtn20);
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The name is noted before Tab is pressed, so three rounds give the starting button and
        // the next two. Where the third Tab leads is not checked.
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{QStringLiteral("BitBtn20"), QStringLiteral("BitBtn21"),
                                 QStringLiteral("BitBtn22")}));
    QCOMPARE(form_->Label12->focusPolicy(), Qt::NoFocus);
}

// Making the window 150 pixels higher takes the group box from 207 to 357 and moves the bottom bar
// from 546 to 696, while the tabs above stay as they were.
void WindowTest::resizingGivesExtraHeightToPreview() {
    const QRect page = form_->PageControl1->geometry();
    const QRect group = form_->GroupBox1->geometry();
    form_->resize(form_->width(), form_->height() + 150);
    // The layout follows the resize after a delay, so this waits for the one part that should
    // grow; the comparisons after it then read settled values.
    QTRY_COMPARE(form_->GroupBox1->height(), group.height() + 150);
    QCOMPARE(form_->PageControl1->geometry(), page);
    QCOMPARE(form_->Panel1->height(), 19);
    QCOMPARE(form_->Panel2->height(), 45);
    QCOMPARE(form_->Panel2->y(), form_->centralWidget()->height() - 45);
    // The browser must grow along with its group box: it has to be over 307 pixels high in a box
    // of 357, which leaves under 50 for the title and margins.
    QVERIFY(form_->WebBrowser1->height() > group.height() + 100);
}

// Each control keeps its distance from the bar's right edge. Close starts at 498 in a bar of 623,
// a gap of 125, so in a bar of 823 it must start at 698.
void WindowTest::wideningMovesBottomBarRight() {
    const QList<QWidget*> controls = {form_->BitBtn22, form_->BitBtn21, form_->Label12,
                                      form_->BitBtn20};
    QList<int> gaps;
    for (QWidget* w : controls) {
        gaps << form_->Panel2->width() - w->x();
    }
    const int labelX = form_->Label12->x();
    form_->resize(form_->width() + 200, form_->height());
    QTRY_COMPARE(form_->Panel2->width(), 823);
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(form_->Panel2->width() - controls.at(i)->x(), gaps.at(i));
        // Index 2 is Label12, which sits lower than the buttons; reordering the list above means
        // changing this index.
        QCOMPARE(controls.at(i)->y(), i == 2 ? 14 : 6);
    }
    QCOMPARE(form_->Label12->x(), labelX + 200);
    QCOMPARE(form_->PageControl1->width(), 823);
    QCOMPARE(form_->GroupBox1->width(), 823);
    QCOMPARE(form_->Panel1->width(), 823);
}

// The last row repeats the Close button from tab 4, the HTML/CSS Code page, to show that closing
// works away from the start page too.
void WindowTest::closingEndsEventLoop_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("tab");
    QTest::newRow("Close button") << QStringLiteral("button") << 0;
    QTest::newRow("File > Exit") << QStringLiteral("menu") << 0;
    QTest::newRow("close box") << QStringLiteral("closebox") << 0;
    QTest::newRow("Close button on the code tab") << QStringLiteral("button") << 4;
}

void WindowTest::closingEndsEventLoop() {
    QFETCH(QString, how);
    QFETCH(int, tab);
    form_->PageControl1->setCurrentIndex(tab);
    int lastWindowClosed = 0;
    connect(qApp, &QGuiApplication::lastWindowClosed, form_, [&] { ++lastWindowClosed; });
    // A zero timer fires only once the event loop runs, so the window closes inside exec().
    // Closing it beforehand would send the signal too early to end the loop.
    QTimer::singleShot(0, form_, [&] {
        if (how == QLatin1String("button")) {
            form_->BitBtn20->click();
        } else if (how == QLatin1String("menu")) {
            form_->Exit1->trigger();
        } else {
            form_->close(); // what the title bar's close box and the desktop's close command do
        }
    });
    // A guard, should closing fail to end the loop.
    QTimer guard;
    guard.setSingleShot(true);
    // The code 99 sets this way out apart from a normal end, which returns 0, so a loop that had
    // to be stopped after 15 seconds fails the comparison below instead of hanging the run.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(15000);
    const int result = QCoreApplication::exec();
    guard.stop();
    QCOMPARE(result, 0);
    QCOMPARE(lastWindowClosed, 1);
    // The window is read here and deleted in cleanup, so it must outlive its closing: a form that
    // deletes itself on close would leave form_ dangling.
    QVERIFY(!form_->isVisible());
    QVERIFY(messages_.isEmpty());
}

LARKSPAN_UI_TEST_MAIN(WindowTest)
#include "window_test.moc"
