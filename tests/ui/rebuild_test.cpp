// The rebuild operations and their triggers: list choices, "Refresh", the tab-change rule, the
// File menu, the selected-item sequence, the refresh notice, and a page file that cannot be
// written.

#include "pages_test_support.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

namespace ui = larkspan::ui;
using larkspan::test::expected;
using larkspan::test::ShownWindow;
using larkspan::test::Template;
using enum larkspan::test::Template;

namespace {

// Compared with the whole body text of the preview, not searched for in it, so a page that merely
// contained these words would not pass as the notice.
const QString kNotice = QStringLiteral("Click \"Refresh\" to reload...");

// The body code's first line tells the templates apart.
QString bodyOpening(int which) {
    // Blank has no case of its own and would fall through to the combo-box opening, so callers
    // pass one of the three real templates.
    switch (which) {
    case Horizontal:
        return QStringLiteral("<div class=\"");
    case Vertical:
        return QStringLiteral("<div id=\"");
    default:
        return QStringLiteral("<select name=\"DropMenu1\"");
    }
}

// Switches tabs with a real mouse click, so the tab change reaches the window as it would from a
// user. A failed check in here returns from this helper alone; the calling test runs on with the
// failure recorded.
void clickTab(QTabWidget* tabs, int index) {
    // The pages of a row can hold tab rows of their own. Searching direct children keeps the click
    // on this row's bar instead of one nested deeper.
    QTabBar* bar = tabs->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(bar != nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

// Clicks the tab of the row that holds the page with this objectName.
void clickTab(const ShownWindow& w, const QString& page) {
    QWidget* sheet = w.find(page);
    QVERIFY2(sheet != nullptr, qPrintable(page));
    // QTabWidget keeps its pages in an inner stacked widget, so the page's parent is that stack
    // and the grandparent is the tab widget. For a page that sits elsewhere the cast gives null
    // and the check below reports its name.
    auto* row = qobject_cast<QTabWidget*>(sheet->parentWidget()->parentWidget());
    QVERIFY2(row != nullptr, qPrintable(page));
    clickTab(row, row->indexOf(sheet));
}

void clickTab(const ShownWindow& w, const char* page) {
    clickTab(w, QLatin1String(page));
}

QString bodyText(const ShownWindow& w) {
    return larkspan::test::previewBodyText(w->preview());
}

// The preview shows "<html><body></body></html>" (the parser adds the head and keeps the line
// break that ends the text).
bool isBlankPage(const ShownWindow& w) {
    QString html = larkspan::test::previewHtml(w->preview());
    // The expected text has no whitespace in it, so stripping it all makes the line break
    // irrelevant. Any text in the body, or any attribute or further element, still makes the
    // comparison fail.
    html.remove(QRegularExpression(QStringLiteral("\\s")));
    return html == QStringLiteral("<html><head></head><body></body></html>");
}

// The line of the body code that marks the selected item ("" when none does).
QString markedLine(const ShownWindow& w) {
    // The two patterns cover the two templates that mark an item: a class on the link, or the
    // attribute in an option such as <option value="/" selected >Home. The search stops at the
    // first hit, so callers also count the marker to show that there is just one.
    const QStringList lines = w.bodyView->text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("class=\"selected\"")) ||
            line.contains(QStringLiteral("\" selected >"))) {
            return line;
        }
    }
    return {};
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a test may
// change items, fields and tabs without affecting the next. Showing a page can itself rebuild, so
// the tests mostly compare rebuild counts with one taken just before the step under test. The
// class is defined in a source file, which is why the moc output is included at the end.
class RebuildTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The window must exist before livePreview() looks up its menu action. Tests that wait for
        // the refresh notice switch the option off again themselves.
        window = std::make_unique<ShownWindow>();
        livePreview(true);
    }
    // Destroys the window before the next init(). Without this the assignment there would
    // construct the new window while the old one still existed.
    void cleanup() { window.reset(); }

    void onlyTheListsPreviewIsGeneratedAtStart();
    void triggersRebuildTheirPage_data();
    void triggersRebuildTheirPage();
    void typingShowsTheNoticeAndRebuildsNothing_data();
    void typingShowsTheNoticeAndRebuildsNothing();
    void returnOrLeavingADropDownIsTypingNotAChoice();
    void choosingTheSelectedItemMarksItOnce_data();
    void choosingTheSelectedItemMarksItOnce();
    void anIndexPastTheEndShowsNoEntryUntilTheListGrows_data();
    void anIndexPastTheEndShowsNoEntryUntilTheListGrows();
    void theStoreRebuildsOnlyForAnIndexWithinTheList();
    void tabChangeRule_data();
    void tabChangeRule();
    void codeTabNestedTabsRunNothing();
    void fileMenuEntriesSetTabsAndRunTheRuleOnce_data();
    void fileMenuEntriesSetTabsAndRunTheRuleOnce();
    void itemListChangesWaitForTheNextRebuild();
    void aSecondTemplateReplacesTheFirst();
    void aPageFileThatCannotBeWrittenIsReported();

private:
    // View > Live Preview; off, typing shows the refresh notice until a rebuild.
    void livePreview(bool on) { window->find<QAction>("ViewLivePreview")->setChecked(on); }

    std::unique_ptr<ShownWindow> window;
};

void RebuildTest::onlyTheListsPreviewIsGeneratedAtStart() {
    // The Menu Items tab previews the list in the project's template; the code views wait for
    // the first rebuild.
    QCOMPARE(window->tabs()->currentIndex(), 0);
    // Checked before the wait below, which runs the event loop and lets the first preview be
    // generated.
    for (larkspan::ui::CodeView* view : {window->headView, window->bodyView, window->pageView}) {
        QVERIFY(view->text().isEmpty());
    }
    QTRY_COMPARE(window->rebuilds(), 1);
    // The file must match byte for byte what the horizontal template yields for the window's
    // current state, line ends included.
    QCOMPARE(larkspan::test::fileBytes(larkspan::test::previewFile()),
             larkspan::LinesToText(expected(*window->form, Horizontal).page));
    // The list already holds "Home", yet the selectors offer just "[none]" at this point. They
    // gain the item once their page is opened, as the count of 2 in
    // choosingTheSelectedItemMarksItOnce() shows.
    for (QComboBox* selector :
         {window->find<QComboBox>("ComboBox1"), window->find<QComboBox>("ComboBox22")}) {
        QCOMPARE(selector->count(), 1);
        QCOMPARE(selector->currentText(), QStringLiteral("[none]"));
    }
}

void RebuildTest::triggersRebuildTheirPage_data() {
    QTest::addColumn<QString>("page");    // the tab page to bring to the front first
    QTest::addColumn<QString>("control"); // a drop-down to choose in, or a button to click
    QTest::addColumn<int>("entry");       // the entry to choose; -1 for a click
    QTest::addColumn<int>("which");
    // Names the row after its control, for example "choose ComboBox4 entry 7". The entry must
    // exist in that box: the test reads its text with itemText(), which gives an empty string for
    // an index out of range.
    const auto choose = [](const char* page, const char* box, int entry, Template which) {
        QTest::addRow("choose %s entry %d", box, entry)
            << QString::fromLatin1(page) << QString::fromLatin1(box) << entry << int(which);
    };
    const auto click = [](const char* page, const char* button, Template which) {
        QTest::addRow("click %s", button)
            << QString::fromLatin1(page) << QString::fromLatin1(button) << -1 << int(which);
    };
    // ComboBox1 and ComboBox22 are absent from these rows. The test looks for the chosen text as a
    // style value, while those two store an item index; choosingTheSelectedItemMarksItOnce()
    // covers them.
    choose("TabSheet4", "ComboBox2", 4, Horizontal);
    choose("TabSheet4", "ComboBox3", 1, Horizontal);
    choose("TabSheet4", "ComboBox4", 7, Horizontal);
    choose("TabSheet4", "ComboBox5", 3, Horizontal);
    choose("TabSheet4", "ComboBox6", 2, Horizontal);
    choose("TabSheet4", "ComboBox7", 2, Horizontal);
    choose("TabSheet4", "ComboBox8", 0, Horizontal);
    choose("TabSheet4", "ComboBox9", 1, Horizontal);
    choose("TabSheet9", "ComboBox11", 5, Vertical);
    choose("TabSheet9", "ComboBox12", 2, Vertical);
    choose("TabSheet9", "ComboBox13", 16, Vertical);
    choose("TabSheet9", "ComboBox14", 0, Vertical);
    choose("TabSheet9", "ComboBox15", 2, Vertical);
    choose("TabSheet9", "ComboBox16", 0, Vertical);
    choose("TabSheet9", "ComboBox17", 2, Vertical);
    choose("TabSheet9", "ComboBox18", 1, Vertical);
    choose("TabSheet11", "ComboBox10", 2, ComboBox);
    choose("TabSheet11", "ComboBox19", 1, ComboBox);
    choose("TabSheet11", "ComboBox20", 0, ComboBox);
    choose("TabSheet11", "ComboBox21", 2, ComboBox);
    click("TabSheet4", "BitBtn7", Horizontal);
    click("TabSheet9", "BitBtn29", Vertical);
    click("TabSheet11", "BitBtn31", ComboBox);
}

void RebuildTest::triggersRebuildTheirPage() {
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(int, entry);
    QFETCH(int, which);
    // Opening the page may rebuild by itself, so it comes before the views are cleared and the
    // count is taken.
    larkspan::test::showTabPage(window->find(page));
    // Clear the views so that only the trigger can fill them.
    for (larkspan::ui::CodeView* view : {window->headView, window->bodyView, window->pageView}) {
        view->clear();
    }
    // Removed for the same reason as the view texts: a page file found after the trigger must have
    // been written by it.
    QFile::remove(larkspan::test::previewFile());
    const int before = window->rebuilds();

    if (entry >= 0) {
        auto* box = window->find<QComboBox>(control);
        QVERIFY(box != nullptr);
        // The text is kept from before the choice and then looked for in the head code between ":
        // " and ";". An entry "14px" must appear as ": 14px;", so a longer value that merely ends
        // in the same characters, such as "114px", does not match.
        const QString chosen = box->itemText(entry);
        larkspan::test::chooseEntry(box, entry);
        QCOMPARE(box->currentText(), chosen);
        // The rebuild read the chosen entry.
        QVERIFY2(
            window->headView->text().contains(QStringLiteral(": ") + chosen + QLatin1Char(';')),
            qPrintable(chosen));
    } else {
        QTest::mouseClick(window->find<QPushButton>(control), Qt::LeftButton);
    }

    // There is no waiting here: the rebuild must be finished when the click or choice returns, and
    // it must have run once, not twice.
    QCOMPARE(window->rebuilds(), before + 1);
    QVERIFY(window->bodyView->text().startsWith(bodyOpening(which)));
    // The expected code is computed from the window as it is now, so it includes the entry just
    // chosen.
    QVERIFY(larkspan::test::showsGenerated(*window, expected(*window->form, which)));
    QVERIFY(window->messages.isEmpty());
}

// Each loop lists the fields of one template. The template number also decides which Refresh
// button the test presses, so a name placed in the wrong loop would refresh a different page.
void RebuildTest::typingShowsTheNoticeAndRebuildsNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("which");
    for (const char* name :
         {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "LabeledEdit5",
          "LabeledEdit6", "LabeledEdit19", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5",
          "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(Horizontal);
    }
    for (const char* name :
         {"LabeledEdit7", "LabeledEdit8", "LabeledEdit9", "LabeledEdit10", "LabeledEdit11",
          "LabeledEdit12", "LabeledEdit13", "LabeledEdit14", "LabeledEdit18", "ComboBox11",
          "ComboBox12", "ComboBox13", "ComboBox14", "ComboBox15", "ComboBox16", "ComboBox17",
          "ComboBox18"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(Vertical);
    }
    for (const char* name : {"LabeledEdit15", "LabeledEdit16", "LabeledEdit17", "LabeledEdit21",
                             "ComboBox10", "ComboBox19", "ComboBox20", "ComboBox21"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(ComboBox);
    }
}

void RebuildTest::typingShowsTheNoticeAndRebuildsNothing() {
    QFETCH(QString, field);
    QFETCH(int, which);
    QWidget* control = window->find(field);
    QVERIFY(control != nullptr);
    larkspan::test::showTabPage(control);
    // Waits for the page that the tab change loads, so that the test starts from a settled preview
    // showing the list.
    QTRY_VERIFY(bodyText(*window).contains(QStringLiteral("Home")));
    livePreview(false);
    const int before = window->rebuilds();

    // A key that changes nothing leaves the preview as it is.
    control->setFocus();
    // This key also leaves the cursor behind the last character, so the "zq" typed later is
    // appended: a field holding "14px" ends up with "14pxzq".
    QTest::keyClick(control, Qt::Key_End);
    // That something does not happen cannot be polled for. The fixed wait gives a wrongly
    // triggered notice time to appear before the check.
    QTest::qWait(200);
    QVERIFY2(bodyText(*window).contains(QStringLiteral("Home")), qPrintable(bodyText(*window)));

    // Refresh, then type: the notice, the text changed, nothing rebuilt.
    QSignalSpy loaded(window->form.get(), &larkspan::ui::MainWindow::previewShown);
    QTest::mouseClick(window->find<QPushButton>(which == Horizontal ? "BitBtn7"
                                                : which == Vertical ? "BitBtn29"
                                                                    : "BitBtn31"),
                      Qt::LeftButton);
    // The spy was set up before the click, so the signal cannot be missed. Typing starts after the
    // refreshed page is shown; otherwise a load that finished late could replace the notice the
    // test waits for.
    QTRY_VERIFY(!loaded.isEmpty());
    QTRY_VERIFY(bodyText(*window).contains(QStringLiteral("Home")));
    const int afterRefresh = window->rebuilds();
    // The earlier count dates from before the End key, so a difference of one also shows that the
    // key rebuilt nothing.
    QCOMPARE(afterRefresh, before + 1);
    const QString head = window->headView->text();
    const QString page = window->pageView->text();
    // The focus is set again because the click on the button may have moved it.
    control->setFocus();
    QTest::keyClicks(control, QStringLiteral("zq"));
    QTRY_COMPARE(bodyText(*window), kNotice);
    QVERIFY(larkspan::test::controlText(control).endsWith(QStringLiteral("zq")));
    QCOMPARE(window->rebuilds(), afterRefresh);
    // The views must still hold the code from the refresh, without the typed text, although the
    // field already has it.
    QCOMPARE(window->headView->text(), head);
    QCOMPARE(window->pageView->text(), page);

    // The typed text reaches the code at the next rebuild of that page.
    QTest::mouseClick(window->find<QPushButton>(which == Horizontal ? "BitBtn7"
                                                : which == Vertical ? "BitBtn29"
                                                                    : "BitBtn31"),
                      Qt::LeftButton);
    // Checked separately from the comparison below, which takes its expected code from the same
    // window and so would not by itself show that the typed letters got through.
    QVERIFY(window->pageView->text().contains(QStringLiteral("zq")));
    QVERIFY(larkspan::test::showsGenerated(*window, expected(*window->form, which)));
}

void RebuildTest::returnOrLeavingADropDownIsTypingNotAChoice() {
    livePreview(false);
    // Opening the page rebuilds once, which is why the count is taken further down.
    window->trigger("MenuSettings1");
    auto* box = window->find<QComboBox>("ComboBox4");
    box->setFocus();
    // With the whole text selected, the typed "14px" replaces the old value instead of being added
    // to it.
    box->lineEdit()->selectAll();
    const int before = window->rebuilds();
    // "14px" is one of the entries: typing it and pressing Return is still no choice.
    QTest::keyClicks(box, QStringLiteral("14px"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->currentText(), QStringLiteral("14px"));
    // An editable QComboBox can add a typed text to its list on Return. The unchanged 17 entries
    // show that this did not happen.
    QCOMPARE(box->count(), 17);
    QCOMPARE(window->rebuilds(), before);
    QTRY_COMPARE(bodyText(*window), kNotice);
    // Leaving the field with a text that equals an entry is no choice either.
    box->setEditText(QStringLiteral("36px"));
    window->find("LabeledEdit1")->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    // The count still dates from before the typing, so this one comparison covers Return, the
    // changed text and the loss of focus together.
    QCOMPARE(window->rebuilds(), before);
    QCOMPARE(box->currentText(), QStringLiteral("36px"));
}

void RebuildTest::choosingTheSelectedItemMarksItOnce_data() {
    // The store is the line edit that holds the selected index as text, where 0 stands for
    // "[none]" and 1 for the first item.
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("marked");
    // The marker runs on into the item's caption, so it matches only when "Home" itself is marked.
    QTest::newRow("horizontal") << QStringLiteral("ComboBox1") << QStringLiteral("leSelected")
                                << QStringLiteral("<li><a href=\"/\" class=\"selected\">Home");
    QTest::newRow("combo-box") << QStringLiteral("ComboBox22") << QStringLiteral("le2Selected")
                               << QStringLiteral("<option value=\"/\" selected >Home");
}

void RebuildTest::choosingTheSelectedItemMarksItOnce() {
    QFETCH(QString, selector);
    QFETCH(QString, store);
    QFETCH(QString, marked);
    auto* box = window->find<QComboBox>(selector);
    auto* edit = window->find<QLineEdit>(store);
    // Opening the page fills the selector. With "[none]" at 0, the entry number equals the item's
    // position counted from 1.
    larkspan::test::showTabPage(box);
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("[none]"));
    QCOMPARE(box->itemText(1), QStringLiteral("Home"));
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!window->bodyView->text().contains(marked));

    int before = window->rebuilds();
    larkspan::test::chooseEntry(box, 1);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(window->rebuilds(), before + 1);
    QVERIFY(window->bodyView->text().contains(marked));
    QCOMPARE(box->currentIndex(), 1);

    // The entry already held: nothing happens.
    before = window->rebuilds();
    // The store already holds "1", so choosing the same entry must not cost a rebuild.
    larkspan::test::chooseEntry(box, 1);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(window->rebuilds(), before);

    // "[none]" gives 0 and unmarks the item.
    larkspan::test::chooseEntry(box, 0);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    // The count was taken again before the repeated choice, so this one rebuild belongs to
    // "[none]".
    QCOMPARE(window->rebuilds(), before + 1);
    QVERIFY(!window->bodyView->text().contains(marked));
}

void RebuildTest::anIndexPastTheEndShowsNoEntryUntilTheListGrows_data() {
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("marked");
    // Unlike in the test above, the markers leave out the caption, because the marked item changes
    // from "About" to none and then to "Two".
    QTest::newRow("horizontal") << QStringLiteral("ComboBox1") << QStringLiteral("leSelected")
                                << QStringLiteral("TabSheet2")
                                << QStringLiteral("class=\"selected\"");
    QTest::newRow("combo-box") << QStringLiteral("ComboBox22") << QStringLiteral("le2Selected")
                               << QStringLiteral("TabSheet11") << QStringLiteral("\" selected >");
}

void RebuildTest::anIndexPastTheEndShowsNoEntryUntilTheListGrows() {
    QFETCH(QString, selector);
    QFETCH(QString, store);
    QFETCH(QString, tab);
    QFETCH(QString, marked);
    larkspan::ui::ItemsPage* itemsPage = window->form->itemsPage();
    // With "Home" in front the list has three items and the selector four entries, so entry 3 is
    // "About".
    window->appendItems({{"Products", "/products"}, {"About", "/about"}});
    auto* box = window->find<QComboBox>(selector);
    auto* edit = window->find<QLineEdit>(store);

    clickTab(*window, tab);
    QCOMPARE(box->count(), 4);
    larkspan::test::chooseEntry(box, 3);
    QCOMPARE(edit->text(), QStringLiteral("3"));
    QVERIFY(window->bodyView->text().contains(QStringLiteral("About")));
    QCOMPARE(window->bodyView->text().count(marked), 1);
    QVERIFY(markedLine(*window).contains(QStringLiteral(">About<")));

    // Two items go; the page is opened again.
    larkspan::MenuItemList items = itemsPage->items();
    // Works on a copy of the list. After the first removal "Products" moves to position 0, so the
    // second call takes it out and "About" remains.
    items.RemoveAt(0);
    items.RemoveAt(0);
    itemsPage->setItems(items);
    // The page is already in front, so a click on its tab would change nothing. Going to another
    // tab and back makes the change that brings the selector and the code up to date.
    clickTab(*window, "TabSheet1");
    clickTab(*window, tab);
    QCOMPARE(box->count(), 2);
    // The store still says 3 but the entries are now 0 and 1. The selector shows no entry instead
    // of falling back to "[none]", and the stored index survives.
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(box->currentText().isEmpty());
    QCOMPARE(edit->text(), QStringLiteral("3"));
    QVERIFY(!window->bodyView->text().contains(marked));

    // Two new items: the third one is marked again.
    window->appendItems({{"One", "/1"}, {"Two", "/2"}});
    clickTab(*window, "TabSheet1");
    clickTab(*window, tab);
    QCOMPARE(box->count(), 4);
    // The list is now "About", "One", "Two". The kept index 3 is valid again and points to the
    // third item, although a different one from before.
    QCOMPARE(box->currentIndex(), 3);
    QCOMPARE(box->currentText(), QStringLiteral("Two"));
    QVERIFY(markedLine(*window).contains(QStringLiteral(">Two<")));
    QCOMPARE(window->bodyView->text().count(marked), 1);
}

void RebuildTest::theStoreRebuildsOnlyForAnIndexWithinTheList() {
    window->trigger("MenuSettings1");
    const int before = window->rebuilds();
    // Only the selector writes the store in the running program; the guard is checked here by
    // writing it directly.
    auto* horizontalStore = window->find<QLineEdit>("leSelected");
    auto* comboBoxStore = window->find<QLineEdit>("le2Selected");
    // The list holds one item, so the valid indexes are 0 and 1. The values 2, -1 and 5 lie
    // outside and must not cause a rebuild.
    horizontalStore->setText(QStringLiteral("2")); // above the count of 1
    horizontalStore->setText(QStringLiteral("-1"));
    comboBoxStore->setText(QStringLiteral("5"));
    QCOMPARE(window->rebuilds(), before);
    horizontalStore->setText(QStringLiteral("1"));
    QCOMPARE(window->rebuilds(), before + 1);
    // 0 is the lower end of the range and counts as valid. The 5 written earlier makes this a real
    // change of text; QLineEdit reports no change when it is given the text it already holds.
    comboBoxStore->setText(QStringLiteral("0"));
    QCOMPARE(window->rebuilds(), before + 2);
    // The horizontal page is in front, yet the code is the combo-box menu's: a store rebuilds its
    // own template, whichever page is open.
    QVERIFY(window->bodyView->text().startsWith(bodyOpening(ComboBox)));
}

void RebuildTest::tabChangeRule_data() {
    QTest::addColumn<QString>("tab");       // the main row's tab
    QTest::addColumn<QString>("nestedRow"); // the tab row inside it, if any
    QTest::addColumn<int>("nestedTab");
    QTest::addColumn<int>("which");
    const QString horizontal = QStringLiteral("TabSheet2");
    const QString vertical = QStringLiteral("TabSheet8");
    const QString code = QStringLiteral("TabSheet5");
    QTest::newRow("Horizontal Menu / Standard Top-Menu")
        << horizontal << QStringLiteral("PageControl2") << 0 << int(Horizontal);
    QTest::newRow("Horizontal Menu / More to Come...")
        << horizontal << QStringLiteral("PageControl2") << 1 << int(Blank);
    QTest::newRow("Vertical Menu / Standard Top-Menu")
        << vertical << QStringLiteral("PageControl4") << 0 << int(Vertical);
    QTest::newRow("Vertical Menu / More to Come...")
        << vertical << QStringLiteral("PageControl4") << 1 << int(Blank);
    QTest::newRow("Combo-Box Menu")
        << QStringLiteral("TabSheet11") << QString() << -1 << int(ComboBox);
    // In a new window the project's template is the horizontal one, so this tab must preview that,
    // although it has no template of its own.
    QTest::newRow("Menu Items, the project's template")
        << QStringLiteral("TabSheet1") << QString() << -1 << int(Horizontal);
    // On the code tab the preview is blank whichever nested page is chosen, hence two rows with
    // the same outcome.
    QTest::newRow("HTML/CSS Code / Menu Code:")
        << code << QStringLiteral("PageControl3") << 0 << int(Blank);
    QTest::newRow("HTML/CSS Code / XHTML File:")
        << code << QStringLiteral("PageControl3") << 1 << int(Blank);
}

void RebuildTest::tabChangeRule() {
    QFETCH(QString, tab);
    QFETCH(QString, nestedRow);
    QFETCH(int, nestedTab);
    QFETCH(int, which);
    ui::MainWindow& form = *window->form;
    // Start from a rebuilt vertical page on a tab other than the one under test.
    const bool onVertical = tab == QLatin1String("TabSheet8");
    clickTab(*window, onVertical ? "TabSheet11" : "TabSheet8");
    // The preview must show a real page before the switch. Otherwise the blank check below could
    // be met by a preview that had not loaded anything yet.
    QTRY_VERIFY(bodyText(*window).contains(QStringLiteral("Home")));
    const QString head = window->headView->text();
    const int before = window->rebuilds();

    // The nested tab row is set first, while its page is not shown, so that one switch of the
    // main row decides.
    auto* nested = nestedRow.isEmpty() ? nullptr : window->find<QTabWidget>(nestedRow);
    if (nested != nullptr) {
        // Blocks the tab change signal of the nested row. If it got through, the rule could run
        // for this step too and upset the rebuild count.
        const QSignalBlocker quiet(nested);
        nested->setCurrentIndex(nestedTab);
    }
    clickTab(*window, tab);

    if (which == Blank) {
        QTRY_VERIFY(isBlankPage(*window));
        // A blank preview is not a rebuild: the counter stands still and the code views keep their
        // text.
        QCOMPARE(window->rebuilds(), before);
        QCOMPARE(window->headView->text(), head);
    } else {
        // The tab is previewed; the code views keep the project's template, the first.
        QCOMPARE(window->rebuilds(), before + 1);
        // The page file and the code views can hold different templates here. In the vertical row
        // the file has the vertical page while the body view still begins with the horizontal
        // opening.
        QCOMPARE(larkspan::test::fileBytes(larkspan::test::previewFile()),
                 larkspan::LinesToText(expected(form, which).page));
        QVERIFY(window->bodyView->text().startsWith(bodyOpening(Horizontal)));
        QCOMPARE(form.projectTemplateId(), std::string("horizontal"));
        // Shows that the preview loaded the written file, not a text handed to it directly.
        // Loading is asynchronous, hence the retry.
        QTRY_COMPARE(larkspan::test::previewLocation(form.preview()),
                     QUrl::fromLocalFile(larkspan::test::previewFile()).toString());
    }

    // Switching the nested row back and forth on a settings tab follows the same rule.
    if (nested != nullptr && tab != QLatin1String("TabSheet5")) {
        // The nested rows have two pages, so 1 - nestedTab is the other one: 0 gives 1 and 1 gives
        // 0.
        const int other = 1 - nestedTab;
        const int count = window->rebuilds();
        clickTab(nested, other);
        // Page 0 is the template's settings page and costs one rebuild; page 1 is "More to
        // Come..." and costs none.
        QCOMPARE(window->rebuilds(), count + (other == 0 ? 1 : 0));
    }
    QVERIFY(window->messages.isEmpty());
}

void RebuildTest::codeTabNestedTabsRunNothing() {
    ui::MainWindow& form = *window->form;
    auto* codeRow = window->find<QTabWidget>("PageControl3");
    clickTab(*window, "TabSheet2");
    clickTab(*window, "TabSheet5");
    QTRY_COMPARE(bodyText(*window), QString());
    const int before = window->rebuilds();
    const QString page = window->pageView->text();
    // Plants a text that no template produces. If a nested tab change touched the preview, blank
    // or rebuilt, the marker would be gone.
    form.preview()->setHtml(QStringLiteral("<html><body>marker</body></html>"));
    QTRY_COMPARE(bodyText(*window), QStringLiteral("marker"));
    clickTab(codeRow, 1);
    clickTab(codeRow, 0);
    QTest::qWait(200);
    QCOMPARE(bodyText(*window), QStringLiteral("marker"));
    QCOMPARE(window->rebuilds(), before);
    QCOMPARE(window->pageView->text(), page);
}

void RebuildTest::fileMenuEntriesSetTabsAndRunTheRuleOnce_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("nestedRow");
    QTest::addColumn<int>("which");
    QTest::newRow("Menu Items, the project's template")
        << QStringLiteral("MenuItems1") << QStringLiteral("TabSheet1") << QString()
        << int(Horizontal);
    QTest::newRow("Horizontal Menu")
        << QStringLiteral("MenuSettings1") << QStringLiteral("TabSheet2")
        << QStringLiteral("PageControl2") << int(Horizontal);
    QTest::newRow("Vertical Menu") << QStringLiteral("VerticalMenu1") << QStringLiteral("TabSheet8")
                                   << QStringLiteral("PageControl4") << int(Vertical);
    QTest::newRow("Combo-Box Menu") << QStringLiteral("ComboBoxMenu1")
                                    << QStringLiteral("TabSheet11") << QString() << int(ComboBox);
    QTest::newRow("Menu Code") << QStringLiteral("MenuCode1") << QStringLiteral("TabSheet5")
                               << QStringLiteral("PageControl3") << int(Blank);
}

void RebuildTest::fileMenuEntriesSetTabsAndRunTheRuleOnce() {
    QFETCH(QString, entry);
    QFETCH(QString, tab);
    QFETCH(QString, nestedRow);
    QFETCH(int, which);
    ui::MainWindow& form = *window->form;
    auto* action = window->find<QAction>(entry);
    QVERIFY(action != nullptr);
    // Start with every nested row on its second page and the main row elsewhere.
    for (const auto& [outer, second] :
         {std::pair{"TabSheet2", "TabSheet3"}, std::pair{"TabSheet8", "TabSheet10"},
          std::pair{"TabSheet5", "TabSheet7"}}) {
        // The outer tab comes first because a nested tab can be clicked only while the page around
        // it is shown.
        clickTab(*window, outer);
        clickTab(*window, second);
    }
    // The main row must end on a tab other than the entry's own, so that the first trigger really
    // has to switch.
    clickTab(*window, tab == QLatin1String("TabSheet11") ? "TabSheet8" : "TabSheet11");
    const int start = window->rebuilds();

    action->trigger();
    QCOMPARE(window->tabs()->currentWidget(), window->find(tab));
    if (!nestedRow.isEmpty()) {
        QCOMPARE(window->find<QTabWidget>(nestedRow)->currentIndex(), 0);
    }
    const int once = which == Blank ? 0 : 1;
    // The entry can change both the main row and the nested one. Running the rule for each would
    // count two, so the expected step is one, or none for the blank code tab.
    QCOMPARE(window->rebuilds(), start + once);
    // Also when the tab is already shown.
    action->trigger();
    // The second trigger changes no tab but runs the rule again, so a template entry ends at start
    // + 2 and the code entry stays at start.
    QCOMPARE(window->rebuilds(), start + 2 * once);

    if (which == Blank) {
        QTRY_VERIFY(isBlankPage(*window));
    } else {
        QCOMPARE(larkspan::test::fileBytes(larkspan::test::previewFile()),
                 larkspan::LinesToText(expected(form, which).page));
        // The file is complete when the trigger returns, but the preview loads it later, so this
        // check is retried and the one above is not.
        QTRY_VERIFY(bodyText(*window).contains(QStringLiteral("Home")));
    }
    // Going through the tabs chose no template.
    QCOMPARE(form.projectTemplateId(), std::string("horizontal"));
    // Looking at other templates must not count as an edit, or leaving an untouched project would
    // raise a question about saving.
    QVERIFY(!form.isWindowModified());
}

void RebuildTest::itemListChangesWaitForTheNextRebuild() {
    window->trigger("MenuSettings1");
    const int before = window->rebuilds();
    const QString body = window->bodyView->text();
    auto* selector = window->find<QComboBox>("ComboBox1");
    window->appendItems({{"Later", "/later"}});
    QCOMPARE(window->rebuilds(), before);
    // The item is in the list, but the code stays behind until a rebuild, even with live preview
    // on.
    QCOMPARE(window->bodyView->text(), body);
    // The selector shows the item list's own model: the new item is there at once.
    QCOMPARE(selector->count(), 3);
    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    QVERIFY(window->bodyView->text().contains(QStringLiteral(">Later</a>")));
    // The entries are still "[none]", "Home" and "Later": the rebuild must not add the new item a
    // second time.
    QCOMPARE(selector->count(), 3);
    QCOMPARE(selector->itemText(2), QStringLiteral("Later"));
}

void RebuildTest::aSecondTemplateReplacesTheFirst() {
    ui::MainWindow& form = *window->form;
    window->trigger("MenuSettings1");
    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    QVERIFY(larkspan::test::showsGenerated(*window, expected(form, Horizontal)));
    window->trigger("ComboBoxMenu1");
    QTest::mouseClick(window->find<QPushButton>("BitBtn31"), Qt::LeftButton);
    QVERIFY(larkspan::test::showsGenerated(*window, expected(form, ComboBox)));
    // This is the class name from the horizontal template's style code, so finding it would mean
    // that the first template's text was left in the view.
    QVERIFY(!window->headView->text().contains(QStringLiteral("h_mnu_01")));
    // Asks the loaded document itself, since the views and the file cannot tell what the preview
    // shows. It is retried until the new page is there and has exactly one drop-down.
    QTRY_VERIFY(larkspan::test::runJs(form.preview(),
                                      QStringLiteral("document.querySelectorAll('select').length"))
                    .toInt() == 1);
}

void RebuildTest::aPageFileThatCannotBeWrittenIsReported() {
    ui::MainWindow& form = *window->form;
    window->appendItems({{"Second", "/2"}});
    window->trigger("MenuSettings1");
    QTRY_VERIFY(bodyText(*window).contains(QStringLiteral("Second")));
    // The preview shows the notice before the failing rebuild.
    livePreview(false);
    auto* classField = window->find<QLineEdit>("LabeledEdit19");
    classField->setFocus();
    QTest::keyClicks(classField, QStringLiteral("_x"));
    QTRY_COMPARE(bodyText(*window), kNotice);
    // Added after the last successful rebuild, so the texts checked below can contain "Third" only
    // if the failing rebuild produced them.
    window->appendItems({{"Third", "/3"}});

    const QString path = larkspan::test::previewFile();
    // A directory in place of the file makes opening it for writing fail whatever rights the test
    // runs with, which a read-only file would not do for a privileged user.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    // A failed check returns from the test at once. The guard still removes the directory, which
    // would otherwise block the page file for the tests that follow.
    const auto restore = qScopeGuard([&] { QDir().rmdir(path); });
    const int before = window->rebuilds();

    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    // The attempt counts as a rebuild even though its file could not be written.
    QCOMPARE(window->rebuilds(), before + 1);
    QCOMPARE(window->messages.size(), 1);
    const larkspan::ui::ShownMessage& shown = window->messages.first();
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.title, QStringLiteral("Larkspan"));
    QCOMPARE(shown.text, QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(path));

    // The views hold the new texts and the selector was refilled; the preview kept the notice.
    const larkspan::GeneratedCode code = expected(form, Horizontal);
    QCOMPARE(larkspan::test::viewBytes(window->bodyView), larkspan::LinesToText(code.bodyCode));
    QCOMPARE(larkspan::test::viewBytes(window->headView), larkspan::LinesToText(code.headCode));
    QCOMPARE(larkspan::test::viewBytes(window->pageView), larkspan::LinesToText(code.page));
    QVERIFY(window->headView->text().contains(QStringLiteral("h_mnu_01_x")));
    // "[none]", "Home", "Second" and "Third" make four entries.
    QCOMPARE(window->find<QComboBox>("ComboBox1")->count(), 4);
    // The failed write must leave what it found at the path, neither removing nor replacing it.
    QVERIFY(QFileInfo(path).isDir());
    // Gives a mistaken load time to show itself before the notice is checked again.
    QTest::qWait(300);
    QCOMPARE(bodyText(*window), kNotice);

    // The next trigger tries again.
    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    // The directory is still in place, so the attempt fails again and must be reported again: an
    // earlier failure neither stops later rebuilds nor silences their message.
    QCOMPARE(window->messages.size(), 2);
}

LARKSPAN_UI_TEST_MAIN(RebuildTest)
#include "rebuild_test.moc"
