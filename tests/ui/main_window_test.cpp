// The main window as a frame: start state, layout, main menu, About box, web links, resizing
// and closing.

#include "generator/template_registry.h"
#include "ui/audit_panel.h"
#include "ui/code_page.h"
#include "ui/layout_support.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/preview_pane.h"
#include "ui/web_links.h"
#include "ui_test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

using larkspan::test::previewBodyText;
using larkspan::test::previewLocation;

namespace {

// A template's tab and File menu entry.
struct TemplateEntry {
    // The first two are object names, of the tab's page and of the menu's action; title is the
    // visible text of both.
    QString tab;
    QString menuEntry;
    QString title;
};

// The three first templates' tabs and entries keep their names; a later one's are named after
// its id.
QList<TemplateEntry> templateEntries() {
    // The entries stand in the order of larkspan::Templates(), which is also the order expected of
    // the tabs and the File menu. The first three templates there have to be the horizontal, the
    // vertical and the combo-box menu, because these entries are fixed and not read from the
    // registry.
    QList<TemplateEntry> entries{
        {QStringLiteral("TabSheet2"), QStringLiteral("MenuSettings1"),
         QStringLiteral("Horizontal Menu")},
        {QStringLiteral("TabSheet8"), QStringLiteral("VerticalMenu1"),
         QStringLiteral("Vertical Menu")},
        {QStringLiteral("TabSheet11"), QStringLiteral("ComboBoxMenu1"),
         QStringLiteral("Combo-Box Menu")},
    };
    const std::vector<larkspan::MenuTemplate>& templates = larkspan::Templates();
    // The start index is taken once, before the list grows, so the loop begins at 3. A template
    // there with the id "dropdown" would get the names "dropdownPage" and "dropdownMenuEntry".
    for (std::size_t i = entries.size(); i < templates.size(); ++i) {
        const QString id = QString::fromStdString(templates[i].id());
        entries.push_back({id + QStringLiteral("Page"), id + QStringLiteral("MenuEntry"),
                           QString::fromStdString(templates[i].title())});
    }
    return entries;
}

} // namespace

// Every test, and every data row, gets a new main window from init() and finds its controls by
// object name. Message boxes and web addresses are reported to hooks, which collect them in
// messages_ and opened_; the tests read these lists both to check what was shown or opened and to
// prove that nothing was.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void writesItsOwnPageFileAtStart();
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
    void shortOfRoomNothingOverlaps_data();
    void shortOfRoomNothingOverlaps();
    // Last: these run the application's event loop and close the window.
    void closingEndsEventLoop_data();
    void closingEndsEventLoop();

private:
    // Searches all descendants of the window, at any depth, and gives null when none of type W has
    // the name. The default type serves where just the widget's identity, size or visibility
    // matters.
    template <typename W = QWidget> W* find(const char* name) const {
        return form_->findChild<W*>(QLatin1String(name));
    }

    // Owned by the test: init() creates it and cleanup() deletes it, so no pointer to a control
    // may be kept from one row to the next.
    larkspan::ui::MainWindow* form_ = nullptr;
    QList<larkspan::ui::ShownMessage> messages_;
    QStringList opened_;
};

void MainWindowTest::init() {
    messages_.clear();
    opened_.clear();
    // The hooks are set before the window is made, so that a box or address opened while it is
    // built or first shown is recorded too. startState() depends on this.
    larkspan::ui::setMessageHook(
        [this](const larkspan::ui::ShownMessage& message) { messages_ << message; });
    larkspan::ui::setWebLinkHook([this](const QString& address) { opened_ << address; });
    form_ = new larkspan::ui::MainWindow;
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void MainWindowTest::cleanup() {
    // The window goes first, while the hooks are still in place to take what its destruction may
    // report. Then the hooks are removed, because they capture this object.
    delete form_;
    form_ = nullptr;
    larkspan::ui::setMessageHook({});
    larkspan::ui::setWebLinkHook({});
}

void MainWindowTest::startState() {
    QCOMPARE(find<QTabWidget>("PageControl1")->currentIndex(), 0);
    QCOMPARE(find<QTabWidget>("PageControl2")->currentIndex(), 0);
    QCOMPARE(find<QTabWidget>("PageControl4")->currentIndex(), 0);
    QCOMPARE(find<QTabWidget>("PageControl3")->currentIndex(), 0);
    // An index of 0 would also hold if the pages were swapped, so the current page is checked by
    // name as well.
    QCOMPARE(find<QTabWidget>("PageControl2")->currentWidget(), find("TabSheet4"));
    QCOMPARE(find<QTabWidget>("PageControl4")->currentWidget(), find("TabSheet9"));
    QCOMPARE(find<QTabWidget>("PageControl3")->currentWidget(), find("TabSheet6"));
    // The first item is current and highlighted; New, Edit and Delete show, Up and Dn do not.
    const QAbstractItemModel* rows = find<QListView>("ListBox1")->model();
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Home"));
    QVERIFY(find<QListView>("ListBox1")->selectionModel()->isRowSelected(0));
    // isVisibleTo() asks whether the button would show if the window did, and so takes the pages
    // around it into account. isHidden() below looks at the button's own state, so it proves that
    // Up and Dn are hidden themselves and not just standing on a page that is not shown.
    QVERIFY(find<QPushButton>("BitBtn1")->isVisibleTo(form_));
    QVERIFY(find<QPushButton>("BitBtn5")->isVisibleTo(form_));
    QVERIFY(find<QPushButton>("BitBtn2")->isVisibleTo(form_));
    QVERIFY(find<QPushButton>("BitBtn4")->isHidden());
    QVERIFY(find<QPushButton>("BitBtn3")->isHidden());
    // The preview shows the list in the project's template, the horizontal menu's one "Home"
    // entry; no box was shown and no address opened.
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(form_->preview()),
                              QUrl::fromLocalFile(form_->previewFilePath()).toString(), 15000);
    // The view loads in the background, so address and text are polled for up to 15 seconds. The
    // text comes second because the address can be right before the page has its content.
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(form_->preview()).trimmed(), QStringLiteral("Home"),
                              15000);
    QVERIFY(messages_.isEmpty());
    QVERIFY(opened_.isEmpty());
    // The dialog exists from the start as a child of the window, and must not open by itself.
    QVERIFY(find<QDialog>("ItemDialog")->isHidden());
}

// Opens a second window beside the fixture's. Both run in one process, so a file name made from
// the process alone would not keep them apart.
void MainWindowTest::writesItsOwnPageFileAtStart() {
    larkspan::ui::MainWindow another;
    const QString pageFile = another.previewFilePath();
    QVERIFY(QFileInfo(pageFile).fileName().startsWith(QStringLiteral("temp-")));
    QVERIFY(pageFile != form_->previewFilePath());
    another.show();
    QVERIFY(QTest::qWaitForWindowExposed(&another));
    // Each window previews its list in its own file.
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(another.preview()),
                              QUrl::fromLocalFile(pageFile).toString(), 15000);
    QVERIFY(QFile::exists(pageFile));
}

void MainWindowTest::frameTexts() {
    // The "[*]" is Qt's placeholder for the mark of a modified document. windowTitle() returns it
    // as it was set, though the title bar does not show it.
    QCOMPARE(form_->windowTitle(), QStringLiteral("Untitled[*] \u2014 Larkspan"));
    QCOMPARE(find<QLabel>("Panel1")->text(), QStringLiteral("Larkspan  "));
    QCOMPARE(find<QLabel>("Panel1")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(find<QLabel>("Panel1")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(find<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Preview: "));
    // The preview stands in the group, below its tool bar.
    QVERIFY(find<QGroupBox>("GroupBox1")->isAncestorOf(form_->preview()));
    // The expected row is put together as two lists with the same indexes: the item page, one page
    // for each template, then the code page. A template added to the registry is expected here
    // without a change to this test.
    QStringList tabs = {QStringLiteral("Menu Items")};
    QList<QWidget*> pages = {find("TabSheet1")};
    for (const TemplateEntry& entry : templateEntries()) {
        tabs << entry.title;
        pages << form_->findChild<QWidget*>(entry.tab);
    }
    tabs << QStringLiteral("HTML/CSS Code");
    pages << find("TabSheet5");
    auto* row = find<QTabWidget>("PageControl1");
    QCOMPARE(row->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        // Text and page are both checked at each index, so a tab with the right caption over the
        // wrong page is found.
        QCOMPARE(row->tabText(i), tabs.at(i));
        QCOMPARE(row->widget(i), pages.at(i));
    }
    QCOMPARE(find<QTabWidget>("PageControl2")->tabText(0), QStringLiteral("Standard Top-Menu"));
    QCOMPARE(find<QTabWidget>("PageControl2")->tabText(1), QStringLiteral("More to Come..."));
    QCOMPARE(find<QTabWidget>("PageControl4")->tabText(0), QStringLiteral("Standard Top-Menu"));
    QCOMPARE(find<QTabWidget>("PageControl4")->tabText(1), QStringLiteral("More to Come..."));
    QCOMPARE(find<QTabWidget>("PageControl3")->tabText(0), QStringLiteral("Menu Code:"));
    QCOMPARE(find<QTabWidget>("PageControl3")->tabText(1), QStringLiteral("XHTML File:"));
    QCOMPARE(find<QTabWidget>("PageControl2")->widget(1), find("TabSheet3"));
    QCOMPARE(find<QTabWidget>("PageControl4")->widget(1), find("TabSheet10"));
    QCOMPARE(find<QTabWidget>("PageControl3")->widget(1), find("TabSheet7"));
    // Every named control can be found by its name.
    for (const char* name :
         {"Panel1",   "PageControl1", "GroupBox1",  "WebBrowser1",  "Panel2",
          "BitBtn22", "BitBtn21",     "Label12",    "BitBtn20",     "MainMenu1",
          "ListBox1", "Label10",      "Label11",    "BitBtn19",     "Label22",
          "Label23",  "BitBtn30",     "ItemDialog", "LabeledEdit1", "LabeledEdit2"}) {
        QVERIFY2(form_->findChild<QObject*>(QLatin1String(name)), name);
    }
}

void MainWindowTest::windowFont() {
    // The family can be checked only where the font is installed; elsewhere Qt substitutes another
    // one. The sizes below hold in either case.
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Tahoma"));
    }
    QCOMPARE(form_->font().pointSize(), 8);
    QCOMPARE(find<QDialog>("ItemDialog")->font(), form_->font());
    for (QPushButton* b : {find<QPushButton>("BitBtn20"), find<QPushButton>("BitBtn21"),
                           find<QPushButton>("BitBtn22")}) {
        QCOMPARE(b->font().pointSize(), 9);
        QVERIFY(b->font().bold());
    }
    QVERIFY(find<QLabel>("Label12")->font().underline());
    QCOMPARE(find<QLabel>("Label12")->font().pointSize(), 8);
    QCOMPARE(find<QLabel>("Label12")->cursor().shape(), Qt::PointingHandCursor);
}

void MainWindowTest::designLayout() {
    // At the design size the client area below the menu bar is 623 x 591, and the splitter's
    // handle between the settings and the preview. (The window opens larger, with the room
    // added to the preview.)
    const auto* splitter = find<QSplitter>("SettingsPreviewSplitter");
    const int handle = splitter->handleWidth();
    QWidget* client = form_->centralWidget();
    // The window's size less the client area's is what the menu bar takes, and that amount is
    // added to the wanted client size. With a menu bar 22 high and a handle of 5, the window is
    // asked for 623 x 618 to get a client area of 623 x 596.
    form_->resize(form_->size() - client->size() + QSize(623, 591 + handle));
    QTRY_COMPARE(client->size(), QSize(623, 591 + handle));
    // The controls have different parents, so their own geometry() values cannot be compared; this
    // gives them all in the client area's coordinates.
    const auto inClient = [client](QWidget* w) {
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
    };
    QCOMPARE(client->size(), QSize(623, 591 + handle));
    // The four parts fill the height without a gap: 19 for the title, 320 for the tabs, the
    // handle, 207 for the preview group and 45 for the bottom bar, which makes 591 and the handle.
    // A part that changes its height moves all those below it.
    QCOMPARE(inClient(find<QLabel>("Panel1")), QRect(0, 0, 623, 19));
    QCOMPARE(inClient(find<QTabWidget>("PageControl1")), QRect(0, 19, 623, 320));
    QCOMPARE(inClient(find<QGroupBox>("GroupBox1")), QRect(0, 339 + handle, 623, 207));
    QCOMPARE(inClient(find<QFrame>("Panel2")), QRect(0, 546 + handle, 623, 45));
    QVERIFY(find<QFrame>("Panel2")->frameShadow() == QFrame::Raised);
    QVERIFY(find<QLabel>("Panel1")->frameShape() == QFrame::NoFrame);
    // The window is neither fixed in size nor limited.
    QCOMPARE(form_->minimumSize(), QSize(0, 0));
    QVERIFY(form_->maximumWidth() >= 10000);
}

// The positions are relative to the bottom bar and hold at the width the window opens with, 623.
// The Close button, for one, ends at 498 + 111 = 609 and so leaves 14 pixels to the right edge.
// The controls of this bar move with that edge, so another opening width would change every x.
void MainWindowTest::bottomBarLayout_data() {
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

void MainWindowTest::bottomBarLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    auto* button = find<QFrame>("Panel2")->findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->text(), text);
    QVERIFY(!button->icon().isNull());
    // The caption fits: it is not clipped by the button.
    const int needed = button->fontMetrics().horizontalAdvance(text) + button->iconSize().width();
    QVERIFY2(needed < button->width() - 8, qPrintable(name));
}

void MainWindowTest::moreToComePages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::newRow("horizontal") << QStringLiteral("TabSheet3") << QStringLiteral("Label10")
                                << QStringLiteral("Label11") << QStringLiteral("BitBtn19");
    QTest::newRow("vertical") << QStringLiteral("TabSheet10") << QStringLiteral("Label22")
                              << QStringLiteral("Label23") << QStringLiteral("BitBtn30");
}

// The controls are looked up within their own page, so a button or label that landed on the other
// "More to Come" page is not found and fails the test.
void MainWindowTest::moreToComePages() {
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
    // Sized to their texts in the window's font.
    QCOMPARE(label1->size(), label1->sizeHint());
    QCOMPARE(label2->size(), label2->sizeHint());
    // bottom() is the last row of pixels inside the label. With the second label at 39 it may be
    // 40 at most, so the first one, which starts at 20, can be up to 21 high: a font's line
    // spacing may make the two overlap by two rows.
    QVERIFY(label1->geometry().bottom() < label2->geometry().top() + 2);
    QCOMPARE(home->geometry(), QRect(18, 66, 201, 25));
    QCOMPARE(home->text(), larkspan::ui::homePageCaption());
    QVERIFY(home->icon().isNull());
}

void MainWindowTest::mainMenu_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    // The project entries come first; their shortcuts are checked by the project-file test.
    QStringList fileNames = {QStringLiteral("FileNew"),
                             QStringLiteral("FileOpen"),
                             QStringLiteral("FileOpenRecentEntry"),
                             QStringLiteral("FileSave"),
                             QStringLiteral("FileSaveAs"),
                             QStringLiteral("FileProjectSeparator"),
                             QStringLiteral("FileImport"),
                             QStringLiteral("FileExportMenuData"),
                             QStringLiteral("FileExchangeSeparator"),
                             QStringLiteral("MenuItems1")};
    // Goes with fileNames index by index, so an entry has to be added to both lists at the same
    // place. An empty caption stands for a separator.
    QStringList fileCaptions = {QStringLiteral("&New"),
                                QStringLiteral("&Open\u2026"),
                                QStringLiteral("Open &Recent"),
                                QStringLiteral("&Save"),
                                QStringLiteral("Save &As\u2026"),
                                QString(),
                                QStringLiteral("Import\u2026"),
                                QStringLiteral("Export Menu Data\u2026"),
                                QString(),
                                QStringLiteral("Menu Items")};
    // The templates' entries come between Menu Items and Menu Code, in the order of their tabs.
    for (const TemplateEntry& entry : templateEntries()) {
        fileNames << entry.menuEntry;
        fileCaptions << entry.title;
    }
    fileNames << QStringLiteral("MenuCode1") << QStringLiteral("FileSite") << QStringLiteral("N1")
              << QStringLiteral("Exit1");
    fileCaptions << QStringLiteral("Menu Code") << QStringLiteral("Site\u2026") << QString()
                 << QStringLiteral("E&xit");
    QTest::newRow("File") << QStringLiteral("File1") << QStringLiteral("&File") << fileNames
                          << fileCaptions;
    QTest::newRow("Help") << QStringLiteral("Help1") << QStringLiteral("&Help")
                          << QStringList{QStringLiteral("HelpOnline1"), QStringLiteral("About1")}
                          << QStringList{QStringLiteral("Help (Online)"), QStringLiteral("About")};
}

// Walks the menu's actions beside the two expected lists. The sizes are compared first, because
// the loop indexes the lists by the position of the action.
void MainWindowTest::mainMenu() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);
    QCOMPARE(form_->menuBar(), find<QMenuBar>("MainMenu1"));
    auto* m = find<QMenuBar>("MainMenu1")->findChild<QMenu*>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    const QList<QAction*> actions = m->actions();
    QCOMPARE(actions.size(), names.size());
    // The captions read as before; each entry has a mnemonic of its own.
    const auto shown = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    QSet<QChar> mnemonics;
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions.at(i)->objectName(), names.at(i));
        QCOMPARE(actions.at(i)->isSeparator(), captions.at(i).isEmpty());
        if (!actions.at(i)->isSeparator()) {
            const QString text = actions.at(i)->text();
            QCOMPARE(shown(text), shown(captions.at(i)));
            QCOMPARE(text.count(QLatin1Char('&')), 1);
            // The character after the ampersand is the mnemonic: in "E&xit" the ampersand is at
            // index 1 and the mnemonic is the x at 2. It is lowered first, as the keyboard makes
            // no difference between S and s; two entries with the same letter would make the key
            // ambiguous.
            const QChar mnemonic = text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
            QVERIFY2(!mnemonics.contains(mnemonic), qPrintable(text));
            mnemonics.insert(mnemonic);
        }
        // The entries the menu always had keep no shortcut, except Exit's Ctrl+Q.
        if (i >= names.indexOf(QStringLiteral("MenuItems1")) &&
            names.at(i) != QLatin1String("Exit1")) {
            // In the File menu MenuItems1 is at index 9, so the nine project and exchange entries
            // before it are passed over. The Help menu has no such name: indexOf() gives -1 there,
            // and each of its entries is checked.
            QVERIFY(actions.at(i)->shortcut().isEmpty());
        }
    }
}

void MainWindowTest::aboutBox_data() {
    QTest::addColumn<QString>("via");
    QTest::newRow("About button") << QStringLiteral("button");
    QTest::newRow("Help > About") << QStringLiteral("menu");
}

// The button and the menu entry must lead to the same box, so one set of checks serves both rows.
void MainWindowTest::aboutBox() {
    QFETCH(QString, via);
    const int tab = find<QTabWidget>("PageControl1")->currentIndex();
    if (via == QLatin1String("button")) {
        find<QPushButton>("BitBtn21")->click();
    } else {
        find<QAction>("About1")->trigger();
    }
    // click() and trigger() run their handlers before they return, so the box has been recorded by
    // now and no wait is needed. A second box would fail here too.
    QCOMPARE(messages_.size(), 1);
    const larkspan::ui::ShownMessage& box = messages_.first();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("Information"));
    QVERIFY(!box.text.contains(QLatin1Char('\r')));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    // split() keeps empty parts, so the blank lines between the paragraphs count: they are at 1
    // and 3, and the texts at 0, 2, 4, 5 and 6.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines.at(0).contains(QStringLiteral("Larkspan")));
    QVERIFY(lines.at(1).isEmpty());
    QVERIFY(lines.at(2).contains(QStringLiteral("rights")));
    QVERIFY(lines.at(3).isEmpty());
    // The disclaimer: capitals over two lines, opening with its heading in brackets.
    QVERIFY(lines.at(4).startsWith(QLatin1Char('[')));
    QVERIFY(lines.at(4).contains(QStringLiteral("WARRANTY")));
    // A line equals its upper-case form when it holds no small letter. An empty line would pass as
    // well, which is why the second line is checked for content further down.
    QCOMPARE(lines.at(4), lines.at(4).toUpper());
    QCOMPARE(lines.at(5), lines.at(5).toUpper());
    QVERIFY(!lines.at(5).isEmpty());
    // The restrictions paragraph follows directly, with its own heading.
    QVERIFY(lines.at(6).startsWith(QLatin1Char('[')));
    // With the opening bracket at 0, an empty heading "[]" would have its closing bracket at 1;
    // anything above that means there is text between them.
    QVERIFY(lines.at(6).indexOf(QLatin1Char(']')) > 1);
    QVERIFY(lines.at(6) != lines.at(6).toUpper());
    // Dismissing it changes nothing.
    QCOMPARE(find<QTabWidget>("PageControl1")->currentIndex(), tab);
    QVERIFY(form_->isVisible());
    QVERIFY(opened_.isEmpty());
}

// The addresses come from the program's own functions, so the rows check which link leads where
// and not how the addresses are spelled.
void MainWindowTest::webLinks_data() {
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

void MainWindowTest::webLinks() {
    QFETCH(QString, from);
    QFETCH(QString, address);
    if (from == QLatin1String("Label12")) {
        QCOMPARE(find<QLabel>("Label12")->text(), larkspan::ui::homePageCaption());
        // A label has no click() as a button has, so a real mouse click is sent to its centre.
        QTest::mouseClick(find<QLabel>("Label12"), Qt::LeftButton, {},
                          find<QLabel>("Label12")->rect().center());
    } else if (from == QLatin1String("HelpOnline1")) {
        find<QAction>("HelpOnline1")->trigger();
    } else {
        auto* button = form_->findChild<QPushButton*>(from);
        QVERIFY(button);
        button->click();
    }
    // Comparing the whole list also proves that the address was opened once and no other with it.
    QCOMPARE(opened_, QStringList{address});
    QVERIFY(messages_.isEmpty());
    QVERIFY(!address.isEmpty());
    // If both addresses were the same, a link to the wrong one would go unnoticed in every row.
    QVERIFY(larkspan::ui::homePageAddress() != larkspan::ui::onlineHelpAddress());
}

void MainWindowTest::bottomBarTabOrder() {
    form_->activateWindow();
    // Keyboard focus is given to the active window alone, so without this wait setFocus() might
    // not take effect yet.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    find<QPushButton>("BitBtn22")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), find<QPushButton>("BitBtn22"));
    QStringList order;
    // The name is noted before Tab is pressed, so the list starts with the button that was given
    // the focus. The fourth Tab leaves the bar and its target is not recorded.
    for (int i = 0; i < 4; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Left to right, the home-page link included.
    QCOMPARE(order, (QStringList{QStringLiteral("BitBtn22"), QStringLiteral("BitBtn21"),
                                 QStringLiteral("Label12"), QStringLiteral("BitBtn20")}));
}

void MainWindowTest::resizingGivesExtraHeightToPreview() {
    // Taken before the resize, so the test depends on differences and not on the size the window
    // opens with.
    const QRect page = find<QTabWidget>("PageControl1")->geometry();
    const QRect group = find<QGroupBox>("GroupBox1")->geometry();
    const int previewHeight = form_->preview()->height();
    form_->resize(form_->width(), form_->height() + 150);
    // The layout follows the resize through events, so the group's height is polled. Once it has
    // taken all 150 pixels, the fixed parts can be compared at once.
    QTRY_COMPARE(find<QGroupBox>("GroupBox1")->height(), group.height() + 150);
    QCOMPARE(find<QTabWidget>("PageControl1")->geometry(), page);
    QCOMPARE(find<QLabel>("Panel1")->height(), 19);
    QCOMPARE(find<QFrame>("Panel2")->height(), 45);
    QCOMPARE(find<QFrame>("Panel2")->y(), form_->centralWidget()->height() - 45);
    // All of it, below the preview's tool bar.
    QTRY_COMPARE(form_->preview()->height(), previewHeight + 150);
}

void MainWindowTest::wideningMovesBottomBarRight() {
    const QList<QWidget*> controls = {find<QPushButton>("BitBtn22"), find<QPushButton>("BitBtn21"),
                                      find<QLabel>("Label12"), find<QPushButton>("BitBtn20")};
    QList<int> gaps;
    for (QWidget* w : controls) {
        // The distance from the bar's right edge to the control's left edge. For a Close button at
        // 498 in a bar 623 wide it is 125; 200 pixels wider, the same gap puts the button at 698.
        gaps << find<QFrame>("Panel2")->width() - w->x();
    }
    const int labelX = find<QLabel>("Label12")->x();
    const int wide = find<QFrame>("Panel2")->width() + 200;
    form_->resize(form_->width() + 200, form_->height());
    QTRY_COMPARE(find<QFrame>("Panel2")->width(), wide);
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(find<QFrame>("Panel2")->width() - controls.at(i)->x(), gaps.at(i));
        // Index 2 is the link label, which sits 8 pixels lower than the three buttons.
        QCOMPARE(controls.at(i)->y(), i == 2 ? 14 : 6);
    }
    QCOMPARE(find<QLabel>("Label12")->x(), labelX + 200);
    QCOMPARE(find<QTabWidget>("PageControl1")->width(), wide);
    QCOMPARE(find<QGroupBox>("GroupBox1")->width(), wide);
    QCOMPARE(find<QLabel>("Panel1")->width(), wide);
}

// A settingsHeight of -1 leaves the splitter as it is. The two rows with a height pull it both
// ways: 120 squeezes the settings, while 600 asks for nearly all of a window 633 high and so
// squeezes the preview.
void MainWindowTest::shortOfRoomNothingOverlaps_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("settingsHeight");
    QTest::newRow("1024x768 maximised, panel shown") << QSize(1024, 740) << true << -1;
    QTest::newRow("1024x768 maximised, settings dragged short") << QSize(1024, 740) << false << 120;
    QTest::newRow("opening size, panel shown") << QSize(623, 633) << true << -1;
    QTest::newRow("opening size, settings dragged tall") << QSize(623, 633) << false << 600;
    QTest::newRow("short window, panel shown") << QSize(800, 480) << true << -1;
}

// Puts the window into a cramped state, then checks the main parts and both code sheets for
// overlaps and for scroll areas that scroll instead of squeezing their content.
void MainWindowTest::shortOfRoomNothingOverlaps() {
    QFETCH(QSize, size);
    QFETCH(bool, panel);
    QFETCH(int, settingsHeight);
    form_->resize(size);
    QTRY_COMPARE(form_->size(), size);
    auto* panelAction = form_->findChild<QAction*>(QStringLiteral("ViewAccessibilityPanel"));
    QVERIFY(panelAction);
    panelAction->setChecked(panel);
    auto* splitter = find<QSplitter>("SettingsPreviewSplitter");
    if (settingsHeight > 0) {
        // As a drag of the handle would ask; the splitter keeps each part's minimum.
        QList<int> sizes = splitter->sizes();
        // The total stays the same, so what one part gains the other loses. With parts of 320 and
        // 280 and a wish for 600, the splitter is asked for 600 and 0 and has to correct this to
        // the preview's minimum.
        const int total = sizes[0] + sizes[1];
        sizes[0] = settingsHeight;
        sizes[1] = total - settingsHeight;
        splitter->setSizes(sizes);
    }
    form_->showPage(form_->codePage());
    // Lets the pending layout work finish before positions are read.
    QCoreApplication::processEvents();

    // Puts widgets with different parents into one coordinate system, the window's, so that their
    // rectangles can be compared.
    const auto onWindow = [this](const QWidget* w) {
        return QRect(w->mapTo(form_, QPoint(0, 0)), w->size());
    };
    const auto noOverlaps = [&](const QList<QWidget*>& widgets) {
        for (int i = 0; i < widgets.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a widget from being compared with
            // itself.
            for (int j = i + 1; j < widgets.size(); ++j) {
                // A widget that is not visible, such as the accessibility panel in the rows
                // without it, covers nothing and may still have an old geometry, so its pairs are
                // passed over.
                if (!widgets[i]->isVisible() || !widgets[j]->isVisible()) {
                    continue;
                }
                const QRect a = onWindow(widgets[i]);
                const QRect b = onWindow(widgets[j]);
                // intersects() needs at least one pixel in common: parts that stand edge to edge
                // pass. The warning names the pair, since the caller's check reports just a false.
                if (a.intersects(b)) {
                    qWarning() << widgets[i]->objectName() << a << widgets[j]->objectName() << b;
                    return false;
                }
            }
        }
        return true;
    };

    // The preview keeps its minimum height, whatever the panel and the handle ask.
    QVERIFY(find("PreviewStage")->height() >= larkspan::ui::PreviewPane::kMinimumViewHeight);
    QVERIFY(form_->preview()->height() >= larkspan::ui::PreviewPane::kMinimumViewHeight);
    QCOMPARE(form_->auditPanel()->isVisible(), panel);
    if (panel) {
        QVERIFY(form_->auditPanel()->height() >= form_->auditPanel()->minimumSizeHint().height());
    }
    // The settings show through their scroll area, which scrolls the pages when short.
    QVERIFY(noOverlaps({find("Panel1"), find("SettingsScroll"), find("GroupBox1"),
                        form_->auditPanel(), find("Panel2")}));
    auto* settings = find<QScrollArea>("SettingsScroll");
    // The content must keep at least its minimum height whatever room the scroll area has; below
    // that its controls would be pressed into each other.
    QVERIFY(settings->widget()->height() >= settings->widget()->minimumSizeHint().height());

    // Each code sheet lays its views and bars one under another, and scrolls where it is short.
    const QList<QList<const char*>> sheets{
        {"TabSheet6", "GroupBox3", "Panel5", "GroupBox4", "Panel4"},
        {"TabSheet7", "GroupBox5", "Panel6"},
    };
    auto* codeSheets = find<QTabWidget>("PageControl3");
    // The first name in each list is the sheet itself, the others are its parts from top to
    // bottom. The sheet is made current first, because the parts of a sheet in the background are
    // not visible and would pass unchecked.
    for (const QList<const char*>& names : sheets) {
        codeSheets->setCurrentWidget(find(names.front()));
        QCoreApplication::processEvents();
        QList<QWidget*> parts;
        for (int i = 1; i < names.size(); ++i) {
            parts << find(names[i]);
        }
        QVERIFY(noOverlaps(parts));
        // Each of the six buttons is held against each of the three views, whichever sheet they
        // are on. Pairs with a control that is not visible pass, so the same lists serve both
        // sheets.
        for (const char* button :
             {"BitBtn13", "BitBtn14", "BitBtn16", "BitBtn15", "BitBtn17", "BitBtn18"}) {
            for (const char* view : {"Memo1", "Memo2", "Memo3"}) {
                QVERIFY2(noOverlaps({find(button), find(view)}), button);
            }
        }
        auto* scroll = find(names.front())->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(scroll->widget()->height() >= scroll->widget()->minimumSizeHint().height());
        // Must hold in both directions: a bar where the content is taller than the viewport, and
        // none where it fits.
        QCOMPARE(scroll->verticalScrollBar()->isVisible(),
                 scroll->widget()->height() > scroll->viewport()->height());
    }
    panelAction->setChecked(false);
}

void MainWindowTest::closingEndsEventLoop_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("tab");
    QTest::newRow("Close button") << QStringLiteral("button") << QStringLiteral("TabSheet1");
    QTest::newRow("File > Exit") << QStringLiteral("menu") << QStringLiteral("TabSheet1");
    QTest::newRow("close box") << QStringLiteral("closebox") << QStringLiteral("TabSheet1");
    QTest::newRow("Close button on the code tab")
        << QStringLiteral("button") << QStringLiteral("TabSheet5");
}

// Runs the real event loop and closes the window from within it in the way the row names. The loop
// must end by itself with result 0 because the last window was closed.
void MainWindowTest::closingEndsEventLoop() {
    QFETCH(QString, how);
    QFETCH(QString, tab);
    find<QTabWidget>("PageControl1")->setCurrentWidget(form_->findChild<QWidget*>(tab));
    int lastWindowClosed = 0;
    // The window is the connection's context, so the connection ends when cleanup() deletes it.
    connect(qApp, &QGuiApplication::lastWindowClosed, form_, [&] { ++lastWindowClosed; });
    // A timer of 0 fires once the loop below is running. Closing the window before exec() would be
    // too early, as there would be no loop to end yet.
    QTimer::singleShot(0, form_, [&] {
        if (how == QLatin1String("button")) {
            find<QPushButton>("BitBtn20")->click();
        } else if (how == QLatin1String("menu")) {
            find<QAction>("Exit1")->trigger();
        } else {
            form_->close(); // what the title bar's close box and the desktop's close command do
        }
    });
    // A guard, should closing fail to end the loop.
    QTimer guard;
    guard.setSingleShot(true);
    // The code 99 tells a loop that had to be stopped after 15 seconds from one that ended on its
    // own with 0, so a hang shows up as a failed comparison.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(15000);
    const int result = QCoreApplication::exec();
    guard.stop();
    QCOMPARE(result, 0);
    // Exactly once: a second window left open would keep the signal from coming.
    QCOMPARE(lastWindowClosed, 1);
    QVERIFY(!form_->isVisible());
    // The project was not changed, so closing must not bring up a question or any other box.
    QVERIFY(messages_.isEmpty());
}

LARKSPAN_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
