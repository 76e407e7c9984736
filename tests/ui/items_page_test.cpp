// The "Menu Items" page and the "Item Info" dialog, driven through their real controls.

#include "ui/item_dialog.h"
#include "ui/item_row_delegate.h"
#include "ui/items_page.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using larkspan::test::onNextModal;
using larkspan::ui::ItemDialog;

namespace {

// The visible buttons of the page, in a fixed order: New, Edit, Delete, Up, Dn.
QString visibleButtons(const QWidget* page) {
    // Asks for each button by object name and keeps the table's order, so the result doesn't
    // depend on where the buttons stand. Indent and Outdent aren't in the table and so never show
    // up in the string. The search result is used unchecked: a renamed button crashes the test
    // here instead of failing a comparison.
    QStringList names;
    const std::pair<const char*, const char*> buttons[] = {
        {"BitBtn1", "New"}, {"BitBtn5", "Edit"}, {"BitBtn2", "Delete"},
        {"BitBtn4", "Up"},  {"BitBtn3", "Dn"},
    };
    for (const auto& [button, name] : buttons) {
        // isVisibleTo(page) tells whether the button would show if the page did, so the answer is
        // the same when the page itself is on a hidden tab or in a window not yet shown.
        if (page->findChild<QPushButton*>(QLatin1String(button))->isVisibleTo(page)) {
            names << QLatin1String(name);
        }
    }
    return names.join(QLatin1Char(','));
}

// The dialog's controls.
QLineEdit* captionField(const ItemDialog* dialog) {
    // Searches the dialog's children by object name. The result is null when no such field exists,
    // and the callers use it without a check.
    return dialog->findChild<QLineEdit*>(QStringLiteral("LabeledEdit1"));
}
QLineEdit* linkField(const ItemDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("LabeledEdit2"));
}
QPushButton* cancelButton(const ItemDialog* dialog) {
    // The page uses the same object names for other buttons: there BitBtn2 is Delete and BitBtn5
    // is Edit, while in the dialog they are Cancel and OK. Starting the search at the dialog keeps
    // the two sets apart, so don't look these names up from the main window.
    return dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
}
QPushButton* okButton(const ItemDialog* dialog) {
    return dialog->findChild<QPushButton*>(QStringLiteral("BitBtn5"));
}

// Items "A", "B", ... with the given levels.
larkspan::MenuItemList lettered(const QList<int>& levels) {
    // Example: {0, 1, 0} gives A with link "/A" at level 0, B with "/B" at level 1 and C with "/C"
    // at level 0. Captions are unique for up to 26 levels, and the move tests rely on that to
    // recognise an item after it changed its row.
    std::vector<larkspan::MenuItem> items;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        items.push_back({letter, "/" + letter, levels[i]});
    }
    return larkspan::MenuItemList(std::move(items));
}

// Turns a list back into the plain levels that lettered() took, so that a test can compare the
// levels before and after a step directly.
QList<int> levelsOf(const larkspan::MenuItemList& items) {
    QList<int> levels;
    for (const larkspan::MenuItem& item : items.items()) {
        levels.push_back(item.level);
    }
    return levels;
}

// Reads the texts through the view's model, not from the item list. Comparing them with items()
// therefore shows whether the view and the data still agree.
QStringList rowTexts(const QListView* list) {
    QStringList rows;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        rows << list->model()->index(i, 0).data().toString();
    }
    return rows;
}

// How a dialog step sets one field: "~" leaves it as shown, anything else replaces the text.
void setField(QLineEdit* edit, const QString& value) {
    // An empty value isn't the same as "~": it clears the field. That is how a step can enter an
    // empty caption or link.
    if (value != QLatin1String("~")) {
        edit->setText(value);
    }
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data fills the table for the slot without that ending, which then runs once for each row.
// One object serves all of them, so anything kept in a member has to be set up again in init().
class ItemsPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void pageLayout();
    void flows_data();
    void flows();
    void dialogOpensAsSpecified();
    void dialogKeyboard();
    void itemTextStaysOneLine_data();
    void itemTextStaysOneLine();
    void pastedLineBreaksBecomeBlanks_data();
    void pastedLineBreaksBecomeBlanks();
    void editWithoutCurrentItemOpensNothing_data();
    void editWithoutCurrentItemOpensNothing();
    void accessKeysOpenTheirFlows();
    void pageTabOrder();
    void laterShowsKeepTheCurrentItem();
    void listWidensWithWindow();
    void eachChangeOfTheListIsReported();
    void editKeepsTheItemsLevel();
    void levels_data();
    void levels();
    void nestedRowsAreDrawnIndented();
    void moves_data();
    void moves();
    void fastMovesAllApply_data();
    void fastMovesAllApply();
    void undoRedoShowTheRowAndItsButtons_data();
    void undoRedoShowTheRowAndItsButtons();
    void deleteKeyDeletesTheCurrentItem();
    void deleteKeepsEveryItemOneLevelBelowTheOneAbove_data();
    void deleteKeepsEveryItemOneLevelBelowTheOneAbove();
    void screenReaderSelectionIsWhatTheButtonsActOn();
    void newProjectWithOneItemHidesUpAndDn();
    void rowDescriptionsNameLevelAndParent();

private:
    // Opens the dialog with the given action (New, Edit or a double-click on a row) and
    // answers it: sets caption and link ("~" leaves a field), then closes it with how
    // ("ok", "enter", "cancel", "esc" or "closebox"). Records what the dialog showed.
    void runDialogStep(const std::function<void()>& open, const QString& caption,
                       const QString& link, const QString& how);

    // Asked of the window on every call instead of being stored, so it's valid from init() to
    // cleanup() and can't point into the window of an earlier test.
    larkspan::ui::ItemsPage* page() const { return form_->itemsPage(); }
    const larkspan::MenuItemList& items() const { return page()->items(); }
    QListView* list() const { return page()->findChild<QListView*>(QStringLiteral("ListBox1")); }
    QModelIndex rowIndex(int row) const { return list()->model()->index(row, 0); }
    // The rectangle is in the coordinates of the list's viewport, so mouse events aimed at it must
    // go to list()->viewport() and not to the list itself.
    QRect rowRect(int row) const { return list()->visualRect(rowIndex(row)); }
    QVariant rowData(int row, int role) const { return rowIndex(row).data(role); }
    // Searches below the page only. The dialog is a child of the main window, so its own BitBtn2
    // and BitBtn5 can't be found here by mistake.
    QPushButton* button(const char* name) const {
        return page()->findChild<QPushButton*>(QLatin1String(name));
    }
    // The dialog exists as a child of the window before it is first opened and stays there,
    // hidden, after it is closed. Tests can therefore inspect it without opening it.
    ItemDialog* dialog() const {
        return form_->findChild<ItemDialog*>(QStringLiteral("ItemDialog"));
    }

    // Gives the list the keyboard focus and highlights row with Home and Down, as typed.
    void walkTo(int row);
    // The items as "A0 B1 C0": caption and level of each, in order.
    QString shape() const;
    // "up" or "dn" with Alt, waiting for the button's animated click when it changes the list.
    void pressMove(const QString& key);
    // "up", "dn", "lt" or "rt": the arrow that, with Alt, moves, outdents or indents.
    static Qt::Key moveKey(const QString& key);

    // Owned by the fixture: created in init() and deleted in cleanup(). The helpers above use it
    // unchecked, so they work only between the two.
    larkspan::ui::MainWindow* form_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> modelTester_;
    QStringList dialogShows_;
};

// Runs before every test function and again before every data row, so each row starts on a fresh
// window whose list holds just "Home". The tester is attached before the window is shown, which
// puts the first show under its checks as well. The record of dialogs is cleared because the test
// object outlives the window.
void ItemsPageTest::init() {
    form_ = new larkspan::ui::MainWindow;
    // Every change the flows below make to the list goes through Qt's own model checks.
    modelTester_ = std::make_unique<QAbstractItemModelTester>(
        page()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    dialogShows_.clear();
}

// Runs after a failed test too. The tester watches a model that goes away with the window, so it
// has to be dropped before the window is deleted.
void ItemsPageTest::cleanup() {
    modelTester_.reset();
    delete form_;
    form_ = nullptr;
}

// The dialog is modal, so open() doesn't return until it is closed. The answer is therefore
// prepared first and runs from the event loop while open() is still waiting. On the way it adds
// one entry to dialogShows_, which the calling test can compare later.
void ItemsPageTest::runDialogStep(const std::function<void()>& open, const QString& caption,
                                  const QString& link, const QString& how) {
    bool opened = false;
    // The callback holds references to locals of this function, among them opened. It must not
    // outlive the call, which is why the watch is deleted once open() has returned.
    QPointer<QTimer> watch = onNextModal([&](QWidget* modal) {
        opened = true;
        // Some other modal window, such as a message box, is closed so that open() can return. It
        // leaves no entry in dialogShows_, so a test that compares the record notices the
        // difference.
        auto* dialog = qobject_cast<ItemDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // What the dialog shows as it opens: texts, whether the whole caption is selected,
        // and where the focus is.
        const bool wholeSelected =
            captionField(dialog)->selectedText() == captionField(dialog)->text();
        // One entry reads caption, link, selection, focus: New gives "[new item]||selected|focus".
        // An empty caption counts as selected, since the selected text and the whole text are then
        // both empty. dialog->focusWidget() is the dialog's own focus child and is known even
        // while the window isn't active. The texts go through a single arg() call, so a "%1"
        // inside a caption isn't replaced a second time.
        dialogShows_ << QStringLiteral("%1|%2|%3|%4")
                            .arg(captionField(dialog)->text(), linkField(dialog)->text(),
                                 wholeSelected ? QStringLiteral("selected")
                                               : QStringLiteral("not-selected"),
                                 dialog->focusWidget() == captionField(dialog)
                                     ? QStringLiteral("focus")
                                     : QStringLiteral("no-focus"));
        // The fields are filled only after the record is taken; the other way round, the record
        // would show the test's own texts and a lost selection.
        setField(captionField(dialog), caption);
        setField(linkField(dialog), link);
        if (how == QLatin1String("ok")) {
            okButton(dialog)->click();
        } else if (how == QLatin1String("enter")) {
            // The key goes to the link field, not to the OK button, so the step passes only if
            // Enter in a field reaches the default button.
            QTest::keyClick(linkField(dialog), Qt::Key_Return);
        } else if (how == QLatin1String("cancel")) {
            cancelButton(dialog)->click();
        } else if (how == QLatin1String("esc")) {
            QTest::keyClick(captionField(dialog), Qt::Key_Escape);
        } else {
            // Reached for "closebox" and for every other word not handled above. close() is what
            // the window's close box calls as well.
            dialog->close();
        }
        // Whatever happened above, the dialog must not stay open.
        if (dialog->isVisible()) {
            // Without this, open() would never come back and the test would hang instead of
            // failing.
            dialog->reject();
        }
    });
    // The callback above runs inside this call. When it returns, the dialog has been answered and
    // its effect on the list can be checked.
    open();
    delete watch.data(); // a dialog that did not open must not be answered later
    // A failed check returns from this helper alone. The test is marked as failed, but the caller
    // goes on with its next step.
    QVERIFY(opened);
    QVERIFY(!dialog()->isVisible());
}

// A new window makes its first item current, unlike setItems(), which leaves no row highlighted.
// With a single item there is nothing to move past, so Up and Dn are hidden and not merely
// disabled.
void ItemsPageTest::startState() {
    QCOMPARE(form_->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentWidget(),
             page());
    QCOMPARE(rowTexts(list()), QStringList{QStringLiteral("Home")});
    QCOMPARE(items().Count(), 1);
    QCOMPARE(items().ItemAt(0).link, std::string("/"));
    QCOMPARE(items().currentIndex(), 0);
    QCOMPARE(list()->currentIndex().row(), 0);
    QVERIFY(list()->selectionModel()->isRowSelected(0));
    QCOMPARE(visibleButtons(page()), QStringLiteral("New,Edit,Delete"));
    QVERIFY(button("BitBtn4")->isHidden());
    QVERIFY(button("BitBtn3")->isHidden());
    QVERIFY(dialog()->isHidden());
}

void ItemsPageTest::pageLayout() {
    const std::pair<QWidget*, QRect> expected[] = {
        {button("BitBtn1"), QRect(8, 6, 113, 29)},    {list(), QRect(8, 37, 591, 170)},
        {button("BitBtn4"), QRect(11, 216, 49, 25)},  {button("BitBtn3"), QRect(66, 216, 49, 25)},
        {button("BitBtn5"), QRect(404, 216, 97, 25)}, {button("BitBtn2"), QRect(513, 216, 86, 25)},
    };
    // The page is laid out for a 615 pixels wide inside; the right-anchored controls keep
    // their distance from its right edge, whatever the style makes of the page's frame.
    const int extra = page()->width() - 615;
    // Example: on a page 619 pixels wide, extra is 4. The list is then expected to be 595 wide
    // instead of 591, Edit to start at 408 instead of 404 and Delete at 517 instead of 513. New,
    // Up and Dn are held on the left and keep their numbers.
    for (const auto& [widget, rect] : expected) {
        QRect want = rect;
        if (widget == list()) {
            want.setWidth(rect.width() + extra);
        } else if (widget == button("BitBtn5") || widget == button("BitBtn2")) {
            want.translate(extra, 0);
        }
        QCOMPARE(widget->geometry(), want);
    }
    QCOMPARE(button("BitBtn1")->text(), QStringLiteral("&New"));
    QCOMPARE(button("BitBtn4")->text(), QStringLiteral("Up"));
    QCOMPARE(button("BitBtn3")->text(), QStringLiteral("Dn"));
    QCOMPARE(button("BitBtn5")->text(), QStringLiteral("&Edit"));
    QCOMPARE(button("BitBtn2")->text(), QStringLiteral("&Delete"));
    for (QPushButton* b : {button("BitBtn1"), button("BitBtn4"), button("BitBtn3"),
                           button("BitBtn5"), button("BitBtn2")}) {
        // The object name is passed as the message, since the bare check wouldn't tell which of
        // the buttons lacks its icon.
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    }
}

// Steps, one string each:
//   new:CAPTION:LINK:HOW      New, then answer the dialog (see runDialogStep)
//   edit:CAPTION:LINK:HOW     Edit
//   dbl:ROW:CAPTION:LINK:HOW  double-click on ROW
//   click:ROW                 the user clicks ROW
//   delete, up, dn            the buttons
void ItemsPageTest::flows_data() {
    // Every row starts from the list with "Home" alone. current is -1 when no item is left, and
    // dialogShows holds one entry for each dialog the steps open, in order. The types given here
    // must match those in the QFETCH lines of flows(), or the fetch stops the test.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QStringList>("dialogShows");

    // The three strings follow the size of the list: Up and Dn appear from two items on, Edit and
    // Delete need a current item, and New is there even when the list is empty.
    const QString all = QStringLiteral("New,Edit,Delete,Up,Dn");
    const QString single = QStringLiteral("New,Edit,Delete");
    const QString newOnly = QStringLiteral("New");
    // In the form that runDialogStep records. The two bars side by side stand for the empty link.
    const QString newItem = QStringLiteral("[new item]||selected|focus");
    const QString home = QStringLiteral("Home|/|selected|focus");
    using L = QStringList;

    // New appends the item and makes it current, so the expected row is 1. Nothing was typed, so
    // the caption offered by the dialog is taken as it is and the link stays empty.
    QTest::newRow("new, OK without typing appends [new item]")
        << L{QStringLiteral("new:~:~:ok")}
        << L{QStringLiteral("Home"), QStringLiteral("[new item]")}
        << L{QStringLiteral("/"), QString()} << 1 << all << L{newItem};
    QTest::newRow("new with typed texts, Enter")
        << L{QStringLiteral("new:Products:/products.html:enter")}
        << L{QStringLiteral("Home"), QStringLiteral("Products")}
        << L{QStringLiteral("/"), QStringLiteral("/products.html")} << 1 << all << L{newItem};
    QTest::newRow("new, Cancel changes nothing; Edit shows the current item")
        << L{QStringLiteral("new:Typed:/typed:cancel"), QStringLiteral("edit:~:~:cancel")}
        << L{QStringLiteral("Home")} << L{QStringLiteral("/")} << 0 << single << L{newItem, home};
    QTest::newRow("new, Esc changes nothing")
        << L{QStringLiteral("new:Typed:/typed:esc")} << L{QStringLiteral("Home")}
        << L{QStringLiteral("/")} << 0 << single << L{newItem};
    QTest::newRow("new, close box changes nothing")
        << L{QStringLiteral("new:Typed:/typed:closebox")} << L{QStringLiteral("Home")}
        << L{QStringLiteral("/")} << 0 << single << L{newItem};
    // The first dialog is cancelled after "Typed" was entered. The second entry being newItem
    // again shows that a cancelled text doesn't linger in the dialog, which is the same object
    // both times.
    QTest::newRow("new always opens on [new item], whatever was typed before")
        << L{QStringLiteral("new:Typed:/typed:cancel"), QStringLiteral("new:~:~:cancel")}
        << L{QStringLiteral("Home")} << L{QStringLiteral("/")} << 0 << single
        << L{newItem, newItem};
    // "Second" is current after New, so the click on row 0 is needed to make Edit work on "Home".
    // The second dialog entry is home, which confirms that the click was followed.
    QTest::newRow("edit, OK changes the row in place")
        << L{QStringLiteral("new:Second:/2:ok"), QStringLiteral("click:0"),
             QStringLiteral("edit:First:/1:ok")}
        << L{QStringLiteral("First"), QStringLiteral("Second")}
        << L{QStringLiteral("/1"), QStringLiteral("/2")} << 0 << all << L{newItem, home};
    // Splitting "edit:::ok" gives "edit", two empty parts and "ok". Both fields are cleared, and
    // an item with no text at all still keeps its row.
    QTest::newRow("edit accepts empty texts")
        << L{QStringLiteral("edit:::ok")} << L{QString()} << L{QString()} << 0 << single << L{home};
    QTest::newRow("edit texts are kept untrimmed")
        << L{QStringLiteral("edit:  Home  : / :ok")} << L{QStringLiteral("  Home  ")}
        << L{QStringLiteral(" / ")} << 0 << single << L{home};
    QTest::newRow("double-click edits that row")
        << L{QStringLiteral("new:Second:/2:ok"), QStringLiteral("dbl:0:Changed:~:ok")}
        << L{QStringLiteral("Changed"), QStringLiteral("Second")}
        << L{QStringLiteral("/"), QStringLiteral("/2")} << 0 << all << L{newItem, home};
    QTest::newRow("delete of the last row highlights the row before it")
        << L{QStringLiteral("new:Second:/2:ok"), QStringLiteral("delete")}
        << L{QStringLiteral("Home")} << L{QStringLiteral("/")} << 0 << single << L{newItem};
    // The list is Home, B, C with row 0 current. After the delete the highlight stays at 0, where
    // B now stands; it moves back by one only when the last row is deleted.
    QTest::newRow("delete of a first row highlights the row after it")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("new:C:/c:ok"),
             QStringLiteral("click:0"), QStringLiteral("delete")}
        << L{QStringLiteral("B"), QStringLiteral("C")}
        << L{QStringLiteral("/b"), QStringLiteral("/c")} << 0 << all << L{newItem, newItem};
    QTest::newRow("delete twice deletes two rows")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("new:C:/c:ok"),
             QStringLiteral("click:0"), QStringLiteral("delete"), QStringLiteral("delete")}
        << L{QStringLiteral("C")} << L{QStringLiteral("/c")} << 0 << single << L{newItem, newItem};
    QTest::newRow("delete every item, then New still works")
        << L{QStringLiteral("delete"), QStringLiteral("new:~:~:ok")}
        << L{QStringLiteral("[new item]")} << L{QString()} << 0 << single << L{newItem};
    // With no item left the current row is -1, the selection is empty and of the listed buttons
    // only New remains.
    QTest::newRow("delete every item leaves an empty list")
        << L{QStringLiteral("delete")} << L{} << L{} << -1 << newOnly << L{};
    QTest::newRow("click after delete shows the buttons again")
        << L{QStringLiteral("new:Second:/2:ok"), QStringLiteral("delete"),
             QStringLiteral("click:0")}
        << L{QStringLiteral("Home")} << L{QStringLiteral("/")} << 0 << single << L{newItem};
    // Up is still visible on the first row, which is what the step checks before it clicks. The
    // click has no effect there, so the order and the current row are unchanged.
    QTest::newRow("up on the first row changes nothing")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("click:0"), QStringLiteral("up")}
        << L{QStringLiteral("Home"), QStringLiteral("B")}
        << L{QStringLiteral("/"), QStringLiteral("/b")} << 0 << all << L{newItem};
    QTest::newRow("dn on the last row changes nothing")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("dn")}
        << L{QStringLiteral("Home"), QStringLiteral("B")}
        << L{QStringLiteral("/"), QStringLiteral("/b")} << 1 << all << L{newItem};
    // Home, B, C becomes B, Home, C and then B, C, Home. The second press can move "Home" again
    // only because the highlight went along with it from row 0 to row 1.
    QTest::newRow("dn twice moves the same item on")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("new:C:/c:ok"),
             QStringLiteral("click:0"), QStringLiteral("dn"), QStringLiteral("dn")}
        << L{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Home")}
        << L{QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/")} << 2 << all
        << L{newItem, newItem};
    QTest::newRow("up twice moves the same item on")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("new:C:/c:ok"), QStringLiteral("up"),
             QStringLiteral("up")}
        << L{QStringLiteral("C"), QStringLiteral("Home"), QStringLiteral("B")}
        << L{QStringLiteral("/c"), QStringLiteral("/"), QStringLiteral("/b")} << 0 << all
        << L{newItem, newItem};
    // Up turns Home, B into B, Home with row 0 current. The dialog must then show B, the item that
    // moved, and not the one that stood in row 0 before. "~" keeps its link.
    QTest::newRow("edit after a move edits the moved item")
        << L{QStringLiteral("new:B:/b:ok"), QStringLiteral("up"), QStringLiteral("edit:B2:~:ok")}
        << L{QStringLiteral("B2"), QStringLiteral("Home")}
        << L{QStringLiteral("/b"), QStringLiteral("/")} << 0 << all
        << L{newItem, QStringLiteral("B|/b|selected|focus")};
}

// Plays the steps in order on one window and looks at the outcome once, at the end. The item list,
// the texts in the view, the highlight, the buttons and the dialogs seen must all tell the same
// story.
void ItemsPageTest::flows() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, links);
    QFETCH(int, current);
    QFETCH(QString, buttons);
    QFETCH(QStringList, dialogShows);

    for (const QString& step : steps) {
        // A colon separates the parts, so captions and links in the steps can't contain one. Empty
        // parts are kept by split(), and the blanks around a text survive too.
        const QStringList part = step.split(QLatin1Char(':'));
        const QString& verb = part.at(0);
        if (verb == QLatin1String("new")) {
            // The click is passed as a function so that runDialogStep can prepare its answer
            // before the dialog opens. Clicking first would block here with nobody to close it.
            runDialogStep([&] { button("BitBtn1")->click(); }, part.at(1), part.at(2), part.at(3));
        } else if (verb == QLatin1String("edit")) {
            runDialogStep([&] { button("BitBtn5")->click(); }, part.at(1), part.at(2), part.at(3));
        } else if (verb == QLatin1String("dbl")) {
            const int row = part.at(1).toInt();
            runDialogStep(
                [&] {
                    // The row's place is worked out just before the clicks, when the list already
                    // holds the items added by the steps before.
                    QWidget* viewport = list()->viewport();
                    const QPoint at = rowRect(row).center();
                    // A double-click as the window system delivers it: press, release,
                    // double-click, release.
                    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
                    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
                    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
                },
                part.at(2), part.at(3), part.at(4));
        } else if (verb == QLatin1String("click")) {
            const int row = part.at(1).toInt();
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowRect(row).center());
        } else if (verb == QLatin1String("delete")) {
            // click() works on a hidden button as well, so visibility is checked first: a user
            // couldn't have pressed it otherwise. Whether it is enabled isn't checked, since some
            // rows press Up or Dn where the item can't move.
            QVERIFY(button("BitBtn2")->isVisibleTo(form_));
            button("BitBtn2")->click();
        } else if (verb == QLatin1String("up")) {
            QVERIFY(button("BitBtn4")->isVisibleTo(form_));
            button("BitBtn4")->click();
        } else if (verb == QLatin1String("dn")) {
            QVERIFY(button("BitBtn3")->isVisibleTo(form_));
            button("BitBtn3")->click();
        } else {
            // Stops on a misspelt verb, which would otherwise be skipped and could leave a row
            // passing without its step.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QStringList modelCaptions;
    QStringList modelLinks;
    for (const auto& item : items().items()) {
        modelCaptions << QString::fromStdString(item.caption);
        modelLinks << QString::fromStdString(item.link);
    }
    QCOMPARE(modelCaptions, captions);
    QCOMPARE(modelLinks, links);
    QCOMPARE(rowTexts(list()), captions);
    QCOMPARE(items().currentIndex(), current);
    // The selection and the view's current index are separate things in Qt. Both are compared with
    // the list's own current index, because a user sees the first while the keyboard starts from
    // the second.
    const QModelIndexList selected = list()->selectionModel()->selectedRows();
    if (current < 0) {
        QVERIFY(selected.isEmpty());
    } else {
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), current);
        QCOMPARE(list()->currentIndex().row(), current);
    }
    QCOMPARE(visibleButtons(page()), buttons);
    QCOMPARE(dialogShows_, dialogShows);
}

void ItemsPageTest::dialogOpensAsSpecified() {
    ItemDialog* dialog = this->dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("ItemDialog"));
    QCOMPARE(dialog->parentWidget(), form_);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Item Info"));
    // Qt::Tool is made of several bits, and testFlag() is true only when all of them are set. An
    // ordinary dialog window, which has just some of them, doesn't pass.
    QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean that the user can't resize the dialog, so the fixed
    // positions checked below hold whenever it is shown.
    QCOMPARE(dialog->minimumSize(), QSize(396, 169));
    QCOMPARE(dialog->maximumSize(), QSize(396, 169));
    QCOMPARE(dialog->font().pointSize(), 8);

    QCOMPARE(captionField(dialog)->geometry(), QRect(8, 31, 373, 21));
    QCOMPARE(linkField(dialog)->geometry(), QRect(8, 83, 373, 21));
    QCOMPARE(cancelButton(dialog)->geometry(), QRect(8, 124, 86, 25));
    QCOMPARE(okButton(dialog)->geometry(), QRect(295, 124, 86, 25));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LabeledEdit1Label"))->text(),
             QStringLiteral("Item (Caption):"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LabeledEdit2Label"))->text(),
             QStringLiteral("Link:"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LabeledEdit1Label"))->buddy(),
             captionField(dialog));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LabeledEdit2Label"))->buddy(),
             linkField(dialog));
    for (QLabel* label : {dialog->findChild<QLabel*>(QStringLiteral("LabeledEdit1Label")),
                          dialog->findChild<QLabel*>(QStringLiteral("LabeledEdit2Label"))}) {
        // The label leads to its field through the buddy link checked just above, so each pair is
        // compared without naming the field again. A size equal to the size hint means the text
        // isn't cut off.
        const QLineEdit* edit = qobject_cast<QLineEdit*>(label->buddy());
        // The caption stands above its field, left-aligned with it, not overlapping it.
        QVERIFY(label->geometry().bottom() < edit->geometry().top());
        QCOMPARE(label->x(), edit->x());
        QCOMPARE(label->size(), label->sizeHint());
    }
    QCOMPARE(cancelButton(dialog)->text(), QStringLiteral("Cancel"));
    QCOMPARE(okButton(dialog)->text(), QStringLiteral("OK"));
    QVERIFY(okButton(dialog)->isDefault());
    QVERIFY(!cancelButton(dialog)->isDefault());
    QVERIFY(!cancelButton(dialog)->icon().isNull());
    QVERIFY(!okButton(dialog)->icon().isNull());

    QPoint formCentre;
    QPoint dialogCentre;
    bool modal = false;
    // The values are only noted here and compared after the click returns. A failing QVERIFY would
    // leave the callback before reject() and the dialog would stay open. The positions are read
    // now because the dialog has been placed by this time.
    onNextModal([&](QWidget* shown) {
        modal = shown == dialog && dialog->isModal();
        formCentre = form_->frameGeometry().center();
        dialogCentre = dialog->frameGeometry().center();
        dialog->reject();
    });
    button("BitBtn1")->click();
    QVERIFY(modal);
    // The sum of the horizontal and vertical distance may be up to 20 pixels, which leaves room
    // for rounding and window frames: 12 and 8 pass, 12 and 9 don't.
    QVERIFY((formCentre - dialogCentre).manhattanLength() <= 20);
}

void ItemsPageTest::dialogKeyboard() {
    ItemDialog* dialog = this->dialog();
    QStringList order;
    onNextModal([&](QWidget*) {
        // QApplication::focusWidget() follows the active window, so the dialog has to become
        // active before the focus can be read. If it doesn't, order stays empty and the comparison
        // below fails.
        dialog->activateWindow();
        if (QTest::qWaitForWindowActive(dialog)) {
            // Notes the focused control first and presses Tab after it, so the four entries begin
            // with the control that has the focus on opening. The last Tab leads on from OK and
            // isn't recorded.
            for (int i = 0; i < 4; ++i) {
                QWidget* focus = QApplication::focusWidget();
                order << (focus ? focus->objectName() : QStringLiteral("none"));
                QTest::keyClick(focus ? focus : dialog, Qt::Key_Tab);
            }
        }
        dialog->reject();
    });
    button("BitBtn1")->click();
    QCOMPARE(order, (QStringList{QStringLiteral("LabeledEdit1"), QStringLiteral("LabeledEdit2"),
                                 QStringLiteral("BitBtn2"), QStringLiteral("BitBtn5")}));

    // Typing replaces the selected caption; Enter is OK.
    onNextModal([&](QWidget*) {
        // The caption isn't cleared first. The result is exactly "Typed" only if "[new item]" was
        // selected and gave way to the first key; otherwise parts of it would remain.
        QTest::keyClicks(captionField(dialog), QStringLiteral("Typed"));
        QTest::keyClick(captionField(dialog), Qt::Key_Return);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    button("BitBtn1")->click();
    // Home and the typed item. The first opening above ended with reject() and must not have added
    // anything.
    QCOMPARE(items().Count(), 2);
    QCOMPARE(items().ItemAt(1).caption, std::string("Typed"));
}

void ItemsPageTest::itemTextStaysOneLine_data() {
    // CR LF counts as one line break, while a lone CR or LF is a break of its own: "a\n\rb" has
    // two of them and gives two blanks. Tabs and blanks at the ends stay, so the text is neither
    // trimmed nor shortened, and NUL is dropped without leaving a blank.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain text unchanged") << QStringLiteral(" a\tb ") << QStringLiteral(" a\tb ");
    QTest::newRow("CR LF is one blank") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
    QTest::newRow("CR is one blank") << QStringLiteral("a\rb") << QStringLiteral("a b");
    QTest::newRow("LF is one blank") << QStringLiteral("a\nb") << QStringLiteral("a b");
    QTest::newRow("LF CR is two blanks") << QStringLiteral("a\n\rb") << QStringLiteral("a  b");
    QTest::newRow("trailing CR LF") << QStringLiteral("a\r\n") << QStringLiteral("a ");
    QTest::newRow("NUL dropped") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                 << QStringLiteral("ab");
    QTest::newRow("empty") << QString() << QString();
}

void ItemsPageTest::itemTextStaysOneLine() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ItemDialog::asItemText(text), expected);
}

// The texts reach the field by setText and by a paste from the clipboard; OK keeps the item
// on one line either way.
void ItemsPageTest::pastedLineBreaksBecomeBlanks_data() {
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expectedCaption");
    QTest::addColumn<QString>("expectedLink");
    // A string of length one that holds the NUL character, not an empty string. It is joined to
    // the other parts as a QString because a plain C string would end at it.
    const QString nul(QChar(0));
    // Each text is tried both ways, since a line edit may treat pasted text differently from text
    // set by the program. The row names start with "pasted" or "set", so a failure tells which way
    // it was.
    for (bool paste : {false, true}) {
        const char* how = paste ? "pasted" : "set";
        QTest::addRow("%s CR LF", how)
            << paste << QStringLiteral("Two\r\nLines") << QStringLiteral("/a\r\n/b")
            << QStringLiteral("Two Lines") << QStringLiteral("/a /b");
        QTest::addRow("%s CR and LF", how)
            << paste << QStringLiteral("A\rB\nC") << QStringLiteral("/x\n")
            << QStringLiteral("A B C") << QStringLiteral("/x ");
        QTest::addRow("%s NUL", how)
            << paste << QString(QStringLiteral("Nu") + nul + QStringLiteral("ll"))
            << QString(nul + QStringLiteral("/n")) << QStringLiteral("Null")
            << QStringLiteral("/n");
    }
}

void ItemsPageTest::pastedLineBreaksBecomeBlanks() {
    QFETCH(bool, paste);
    QFETCH(QString, caption);
    QFETCH(QString, link);
    QFETCH(QString, expectedCaption);
    QFETCH(QString, expectedLink);
    ItemDialog* dialog = this->dialog();
    // Has its own callback instead of runDialogStep, which can only fill the fields with setText.
    // Both fields are filled before OK, so one pass covers caption and link.
    onNextModal([&](QWidget*) {
        for (auto [edit, text] :
             {std::pair{captionField(dialog), caption}, std::pair{linkField(dialog), link}}) {
            if (paste) {
                QGuiApplication::clipboard()->setText(text);
                // The field still shows the item's old text. Pasting without selecting it would
                // insert the new text beside it instead of replacing it.
                edit->selectAll();
                edit->paste();
            } else {
                edit->setText(text);
            }
        }
        okButton(dialog)->click();
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    button("BitBtn5")->click();
    const auto& item = items().ItemAt(0);
    QCOMPARE(QString::fromStdString(item.caption), expectedCaption);
    QCOMPARE(QString::fromStdString(item.link), expectedLink);
    // The row is checked besides the stored item: a line break left in the caption would show up
    // there too.
    QCOMPARE(rowData(0, Qt::DisplayRole).toString(), expectedCaption);
}

void ItemsPageTest::editWithoutCurrentItemOpensNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Edit handler on an empty list") << QStringLiteral("handler-empty");
    QTest::newRow("Edit handler with no row highlighted") << QStringLiteral("handler-none");
    QTest::newRow("double-click on an empty list") << QStringLiteral("dbl-empty");
    QTest::newRow("Delete, Up, Dn handlers with no current item") << QStringLiteral("others");
}

void ItemsPageTest::editWithoutCurrentItemOpensNothing() {
    QFETCH(QString, how);
    // New and Delete are gone through first, so the page has already had a current item and a
    // dialog before it is left without one. That is a different state from a list that never had a
    // second item.
    runDialogStep([&] { button("BitBtn1")->click(); }, QStringLiteral("Second"),
                  QStringLiteral("/2"), QStringLiteral("ok"));
    button("BitBtn2")->click(); // deletes "Second"; "Home" is current now
    if (how == QLatin1String("handler-none") || how == QLatin1String("others")) {
        // The same list shown anew: no row highlighted.
        page()->setItems(larkspan::MenuItemList(items().items()));
    } else {
        // Makes sure "Home" is current before Delete is pressed, since the button acts on the
        // current item.
        list()->setCurrentIndex(rowIndex(0));
        button("BitBtn2")->click(); // the list is empty now
        QCOMPARE(items().Count(), 0);
    }
    bool opened = false;
    // No dialog is expected. If one does open, it is closed at once so that the test can go on to
    // report it instead of hanging.
    QPointer<QTimer> watch = onNextModal([&](QWidget* modal) {
        opened = true;
        modal->close();
    });
    if (how == QLatin1String("dbl-empty")) {
        QWidget* viewport = list()->viewport();
        // With no rows left there is no row rectangle to aim at, so a fixed point near the top of
        // the viewport is used.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 5));
    } else if (how == QLatin1String("others")) {
        // Called directly because the page shows only New in this state, so there is no button to
        // press. Each of the three must cope with having no current item.
        page()->deleteCurrentItem();
        page()->moveDown();
        page()->moveUp();
    } else {
        page()->editCurrentItem();
    }
    // The callback runs from the event loop, so a dialog that opens late would go unnoticed
    // without this pause. The watch is removed after it, while opened still exists.
    QTest::qWait(100);
    delete watch.data();
    QVERIFY(!opened);
    QCOMPARE(visibleButtons(page()), QStringLiteral("New"));
    QCOMPARE(items().currentIndex(), -1);
    const bool emptied = how == QLatin1String("handler-empty") || how == QLatin1String("dbl-empty");
    // Where the list was shown anew it still holds "Home", which also proves that Delete without a
    // current item removed nothing.
    QCOMPARE(items().Count(), emptied ? 0 : 1);
}

void ItemsPageTest::accessKeysOpenTheirFlows() {
    // The keys go to the list; the window is made active again after each dialog.
    auto focusList = [this] {
        // A key only reaches a button's mnemonic in the active window. The function waits for the
        // window first and then for the list to hold the focus, and returns false if either
        // doesn't happen in time.
        form_->activateWindow();
        list()->setFocus();
        return QTest::qWaitForWindowActive(form_) &&
               QTest::qWaitFor([this] { return QApplication::focusWidget() == list(); });
    };
    QVERIFY(focusList());
    // Alt+N: New.
    bool newOpened = false;
    // The flag is set from the caption, not just from the fact that a dialog came up. Alt+N
    // opening the Edit dialog would show "Home" and leave it false.
    QPointer<QTimer> watch = onNextModal([&](QWidget*) {
        newOpened = captionField(dialog())->text() == QLatin1String("[new item]");
        dialog()->reject();
    });
    // A mnemonic presses its button with a short animation: the dialog opens a moment later.
    QTest::keyClick(list(), Qt::Key_N, Qt::AltModifier);
    // Keeps the event loop turning until the flag is set or the time runs out. A plain QVERIFY
    // would look before the animated press had opened the dialog.
    QTRY_VERIFY(newOpened);
    delete watch.data();
    // Alt+E: Edit.
    bool editOpened = false;
    watch = onNextModal([&](QWidget*) {
        editOpened = captionField(dialog())->text() == QLatin1String("Home");
        dialog()->reject();
    });
    QVERIFY(focusList());
    QTest::keyClick(list(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(editOpened);
    delete watch.data();
    // Alt+D: Delete.
    QVERIFY(focusList());
    QTest::keyClick(list(), Qt::Key_D, Qt::AltModifier);
    // "Home" is the only item, as both dialogs were rejected, so one Delete empties the list. The
    // count is polled because the mnemonic's click comes a moment later here as well.
    QTRY_COMPARE(items().Count(), 0);
}

void ItemsPageTest::pageTabOrder() {
    // With a second item Up and Dn are shown, and "Second" is current in the last row at level 0.
    // Up and Indent are therefore enabled and take part in the tab order.
    runDialogStep([&] { button("BitBtn1")->click(); }, QStringLiteral("Second"),
                  QStringLiteral("/2"), QStringLiteral("ok"));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    // The closed dialog hands the focus back through the window system: on a busy machine
    // that comes after the window is active again.
    QTRY_COMPARE(QApplication::activeWindow(), form_);
    button("BitBtn1")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button("BitBtn1"));
    QStringList order;
    // The order the eye reads: New above the list, the list, then the row under it left to
    // right (Up, Dn, Indent, Outdent, Edit, Delete). Dn (the last item goes no further) and
    // Outdent (a top entry) are disabled for "Second" and left out.
    for (int i = 0; i < 6; ++i) {
        // Each turn notes the focused control and sends Tab to it, so the first entry is New
        // itself. A missing focus stops the test here before the null pointer is used.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{QStringLiteral("BitBtn1"), QStringLiteral("ListBox1"),
                                 QStringLiteral("BitBtn4"), QStringLiteral("IndentButton"),
                                 QStringLiteral("BitBtn5"), QStringLiteral("BitBtn2")}));
}

void ItemsPageTest::laterShowsKeepTheCurrentItem() {
    runDialogStep([&] { button("BitBtn1")->click(); }, QStringLiteral("Second"),
                  QStringLiteral("/2"), QStringLiteral("ok"));
    QCOMPARE(items().currentIndex(), 1);
    // Showing the window a second time must not put the highlight back on the first row, where a
    // new window starts.
    form_->hide();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QCOMPARE(items().currentIndex(), 1);
    QCOMPARE(list()->currentIndex().row(), 1);
}

void ItemsPageTest::listWidensWithWindow() {
    const int listWidth = list()->width();
    const int editX = button("BitBtn5")->x();
    const int deleteX = button("BitBtn2")->x();
    const int upX = button("BitBtn4")->x();
    form_->resize(form_->width() + 120, form_->height());
    // A new window size can arrive by way of the window system, so the list's width is polled.
    // Once it is right the layout has been done, and the other controls can be compared directly.
    QTRY_COMPARE(list()->width(), listWidth + 120);
    QCOMPARE(button("BitBtn5")->x(), editX + 120);
    QCOMPARE(button("BitBtn2")->x(), deleteX + 120);
    QCOMPARE(button("BitBtn4")->x(), upX);
    QCOMPARE(list()->x(), 8);
}

void ItemsPageTest::eachChangeOfTheListIsReported() {
    // The count adds up over the whole test, so each number below is the total so far and not the
    // result of one step.
    QSignalSpy changes(page(), &larkspan::ui::ItemsPage::itemsChanged);
    const auto answer = [&](const std::function<void()>& open, const QString& how) {
        runDialogStep(open, QStringLiteral("~"), QStringLiteral("~"), how);
    };
    answer([&] { button("BitBtn1")->click(); }, QStringLiteral("ok"));
    QCOMPARE(changes.count(), 1);
    answer([&] { button("BitBtn1")->click(); }, QStringLiteral("cancel"));
    answer([&] { button("BitBtn5")->click(); }, QStringLiteral("esc"));
    QCOMPARE(changes.count(), 1);
    // Both fields are left as shown, yet OK on Edit still counts as a change: the signal follows
    // the confirmed dialog, not a comparison of the texts.
    answer([&] { button("BitBtn5")->click(); }, QStringLiteral("ok"));
    QCOMPARE(changes.count(), 2);
    page()->moveDown(); // the last item cannot move down
    QCOMPARE(changes.count(), 2);
    button("BitBtn4")->click();
    QCOMPARE(changes.count(), 3);
    button("BitBtn3")->click();
    QCOMPARE(changes.count(), 4);
    button("BitBtn2")->click();
    QCOMPARE(changes.count(), 5);
    page()->deleteCurrentItem(); // the row that took its place, the last one
    QCOMPARE(changes.count(), 6);
    page()->deleteCurrentItem(); // nothing is left
    // Replacing the whole list by setItems() isn't reported. Along with the delete on an empty
    // list just before it, the total stays at 6.
    page()->setItems(larkspan::MenuItemList());
    QCOMPARE(changes.count(), 6);
}

void ItemsPageTest::editKeepsTheItemsLevel() {
    // setItems() leaves no row highlighted, so the click that follows is needed to make "Sub"
    // current before Edit is pressed.
    page()->setItems(larkspan::MenuItemList({{"Home", "/", 0}, {"Sub", "/sub", 1}}));
    QCOMPARE(rowTexts(list()), (QStringList{QStringLiteral("Home"), QStringLiteral("Sub")}));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowRect(1).center());
    runDialogStep([&] { button("BitBtn5")->click(); }, QStringLiteral("Renamed"),
                  QStringLiteral("~"), QStringLiteral("ok"));
    // The dialog knows only caption and link. The level 1 has to be carried over from the old
    // item, or "Sub" would turn into a top entry when it is renamed.
    QCOMPARE(items().ItemAt(1), (larkspan::MenuItem{"Renamed", "/sub", 1}));
    QCOMPARE(dialogShows_, QStringList{QStringLiteral("Sub|/sub|selected|focus")});
}

void ItemsPageTest::levels_data() {
    // Levels count from 0 in the data, so "level 3" in the row names is the value 2, the deepest
    // one. The two flags tell whether Indent and Outdent are enabled after the step, including a
    // step that changed nothing.
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<bool>("indentEnabled");
    QTest::addColumn<bool>("outdentEnabled");
    using Levels = QList<int>;

    QTest::newRow("Alt+Right puts an item inside the top entry above")
        << Levels{0, 0, 0} << 1 << "Alt+Right" << Levels{0, 1, 0} << false << true;
    QTest::newRow("Alt+Left makes a nested item a top entry again")
        << Levels{0, 1, 0} << 1 << "Alt+Left" << Levels{0, 0, 0} << true << false;
    // C goes from 0 to 1 and joins B inside A. Indent stays enabled because B, now at the same
    // level just above, could take C in next.
    QTest::newRow("Indent below a nested item joins the same top entry")
        << Levels{0, 1, 0} << 2 << "IndentButton" << Levels{0, 1, 1} << true << true;
    QTest::newRow("Alt+Right puts a nested item inside the nested entry above")
        << Levels{0, 1, 1} << 2 << "Alt+Right" << Levels{0, 1, 2} << false << true;
    // C is inside B, so B going from 0 to 1 takes C from 1 to 2. B is then the first entry inside
    // A and can't go deeper.
    QTest::newRow("Indent takes the entries inside along")
        << Levels{0, 0, 1, 0} << 1 << "IndentButton" << Levels{0, 1, 2, 0} << false << true;
    // The item itself could go from 1 to 2, but D inside it would go from 2 to 3. The whole step
    // is refused, not just the part that doesn't fit, and the button is disabled accordingly.
    QTest::newRow("no Indent when an entry inside would pass level 3")
        << Levels{0, 1, 1, 2} << 2 << "Alt+Right" << Levels{0, 1, 1, 2} << false << true;
    QTest::newRow("a level-3 item goes no deeper")
        << Levels{0, 1, 2, 2} << 3 << "Alt+Right" << Levels{0, 1, 2, 2} << false << true;
    QTest::newRow("Outdent takes the entries inside along")
        << Levels{0, 1, 2, 2} << 1 << "Alt+Left" << Levels{0, 0, 1, 1} << true << false;
    QTest::newRow("Outdent a level-3 item beside its parent")
        << Levels{0, 1, 2} << 2 << "OutdentButton" << Levels{0, 1, 1} << true << true;
    QTest::newRow("Outdent button")
        << Levels{0, 1, 1} << 2 << "OutdentButton" << Levels{0, 1, 0} << true << false;
    QTest::newRow("the first item has nothing above to go in")
        << Levels{0, 0, 0} << 0 << "Alt+Right" << Levels{0, 0, 0} << false << false;
    // B stands right below its parent A. An item can go inside an entry of its own level above it,
    // and B has none, while outdenting it is still possible.
    QTest::newRow("a first nested item has no entry of its level above to go in")
        << Levels{0, 1, 0} << 1 << "Alt+Right" << Levels{0, 1, 0} << false << true;
    QTest::newRow("a top entry has nothing to outdent")
        << Levels{0, 0, 0} << 2 << "Alt+Left" << Levels{0, 0, 0} << true << false;
    // A is at level 1 with no parent above it. B at level 0 finds no other top entry, so the row
    // directly above isn't enough by itself to allow Indent.
    QTest::newRow("only nested items above: no top entry to go in")
        << Levels{1, 0, 0} << 1 << "Alt+Right" << Levels{1, 0, 0} << false << false;
}

void ItemsPageTest::levels() {
    QFETCH(QList<int>, start);
    QFETCH(int, row);
    QFETCH(QString, how);
    QFETCH(QList<int>, levels);
    QFETCH(bool, indentEnabled);
    QFETCH(bool, outdentEnabled);

    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    // A list set this way has no current item. The click picks the row as a user would, and the
    // check after it stops the test if the click missed.
    page()->setItems(lettered(start));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowRect(row).center());
    QCOMPARE(items().currentIndex(), row);
    QVERIFY(button("IndentButton")->isVisibleTo(form_));
    QVERIFY(button("OutdentButton")->isVisibleTo(form_));
    const QStringList rowsBefore = rowTexts(list());

    QSignalSpy changed(page(), &larkspan::ui::ItemsPage::itemsChanged);
    if (how.startsWith(QLatin1String("Alt+"))) {
        list()->setFocus();
        QCOMPARE(QApplication::focusWidget(), list());
        // The key acts at once; a disabled button's key does nothing at all.
        QTest::keyClick(list(), how == QLatin1String("Alt+Right") ? Qt::Key_Right : Qt::Key_Left,
                        Qt::AltModifier);
    } else {
        // The rows that use a button are those where the step applies, so the button has to be
        // enabled. The refused steps are tried with the keys.
        QVERIFY(button(qPrintable(how))->isEnabled());
        QTest::mouseClick(button(qPrintable(how)), Qt::LeftButton);
    }

    QCOMPARE(levelsOf(items()), levels);
    // One signal for one step, even when entries inside the item changed their levels with it, and
    // none when the step was refused.
    QCOMPARE(changed.count(), levels == start ? 0 : 1);
    QCOMPARE(rowTexts(list()), rowsBefore);
    QCOMPARE(items().currentIndex(), row);
    QCOMPARE(list()->currentIndex().row(), row);
    QCOMPARE(rowData(row, larkspan::ui::ItemRowDelegate::kLevelRole).toInt(), levels[row]);
    QCOMPARE(button("IndentButton")->isEnabled(), indentEnabled);
    QCOMPARE(button("OutdentButton")->isEnabled(), outdentEnabled);
}

void ItemsPageTest::nestedRowsAreDrawnIndented() {
    page()->setItems(lettered({0, 1}));
    // A highlighted row has a coloured background that could pass for dark text, so the selection
    // is removed before the picture is taken.
    list()->clearSelection();
    // Where the first dark pixel of each row is: the start of its caption.
    const QImage image = list()->viewport()->grab().toImage();
    // Goes through the row column by column from the left and stops at the first pixel darker than
    // 96 on the 0 to 255 grey scale. It returns -1 for a row with no such pixel, which the next
    // check rules out for row 0.
    const auto textStart = [&](int row) {
        const QRect rect = rowRect(row);
        for (int x = rect.left(); x <= rect.right(); ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                if (qGray(image.pixel(x, y)) < 96) {
                    return x;
                }
            }
        }
        return -1;
    };
    QVERIFY(textStart(0) >= 0);
    // Two pixels are allowed because the captions are "A" and "B", two different letters that
    // needn't start at the same distance from the edge of the text.
    QVERIFY(textStart(1) >= textStart(0) + larkspan::ui::ItemRowDelegate::indentOf(1) - 2);
    QCOMPARE(rowData(1, Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Level 2, inside A"));
    QCOMPARE(rowData(0, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Level 1"));
    // The new buttons stand between Dn and Edit, clear of both.
    QRect previous = button("BitBtn3")->geometry();
    // Goes from left to right with previous always one button behind: each must start past the
    // right edge of the one before and stand at the same height.
    for (const char* name : {"IndentButton", "OutdentButton", "BitBtn5"}) {
        QVERIFY2(button(name)->geometry().left() > previous.right(), name);
        QCOMPARE(button(name)->y(), previous.y());
        previous = button(name)->geometry();
    }
}

// Home goes first, so the number of Down presses equals the row wherever the highlight was before,
// even if there was none. The list needs the focus for this, and a failed check here ends only the
// helper, not the test that called it.
void ItemsPageTest::walkTo(int row) {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    list()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list());
    QTest::keyClick(list(), Qt::Key_Home);
    for (int r = 0; r < row; ++r) {
        QTest::keyClick(list(), Qt::Key_Down);
    }
    QCOMPARE(items().currentIndex(), row);
}

// Level and caption together in one string make a failed comparison readable. An empty list gives
// an empty string.
QString ItemsPageTest::shape() const {
    QStringList parts;
    for (const larkspan::MenuItem& item : items().items()) {
        parts << QString::fromStdString(item.caption) + QString::number(item.level);
    }
    return parts.join(QLatin1Char(' '));
}

void ItemsPageTest::pressMove(const QString& key) {
    // The key acts before keyClick returns: no waiting, and a key that cannot move the item
    // does nothing.
    QTest::keyClick(list(), moveKey(key), Qt::AltModifier);
}

// Every word other than "up", "dn" and "lt" ends as Right, not just "rt", so a misspelt key in a
// table would indent the item.
Qt::Key ItemsPageTest::moveKey(const QString& key) {
    return key == QLatin1String("up")   ? Qt::Key_Up
           : key == QLatin1String("dn") ? Qt::Key_Down
           : key == QLatin1String("lt") ? Qt::Key_Left
                                        : Qt::Key_Right;
}

// Steps "up=SHAPE", "dn=SHAPE" or "lt=SHAPE" (Outdent): Alt+Up, Alt+Down or Alt+Left on the
// highlighted row, then every item's caption and level in order. Items A..F start as "start"
// (A0 B1 C1 D0 E1 F0 unless given: A holds B and C, D holds E). Outdent moves the item and the
// entries inside it one level up, after the other entries of its parent, which keep it as
// Up and Dn keep it.
void ItemsPageTest::moves_data() {
    // The steps of a row build on each other. A shape that appears twice in a row means that the
    // second press had no effect because the item had reached the end of its range.
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("start");
    using L = QStringList;
    using Levels = QList<int>;
    const Levels two{0, 1, 1, 0, 1, 0};
    // A holds B and E, B holds C and D.
    const Levels three{0, 1, 2, 2, 1, 0};
    // D takes E along and passes A, B and C in a single step, since B and C belong to A. Stopping
    // after one row would have put D between A's own entries.
    QTest::newRow("a top entry goes up past the entry above and its children, taking its own")
        << 3 << L{"up=D0 E1 A0 B1 C1 F0", "up=D0 E1 A0 B1 C1 F0"} << two;
    QTest::newRow("a top entry goes down past the next entry and its children")
        << 0 << L{"dn=D0 E1 A0 B1 C1 F0", "dn=D0 E1 F0 A0 B1 C1", "dn=D0 E1 F0 A0 B1 C1"} << two;
    QTest::newRow("a childless top entry goes up entry by entry and back down")
        << 5 << L{"up=A0 B1 C1 F0 D0 E1", "up=F0 A0 B1 C1 D0 E1", "dn=A0 B1 C1 F0 D0 E1"} << two;
    // B changes places with C and then stays: the next row is D, a top entry, and going past it
    // would take B out of A.
    QTest::newRow("a child goes down within its parent and stops at its end")
        << 1 << L{"dn=A0 C1 B1 D0 E1 F0", "dn=A0 C1 B1 D0 E1 F0", "up=A0 B1 C1 D0 E1 F0"} << two;
    QTest::newRow("a child goes up no further than its parent")
        << 2 << L{"up=A0 C1 B1 D0 E1 F0", "up=A0 C1 B1 D0 E1 F0"} << two;
    QTest::newRow("an only child stays with its parent")
        << 4 << L{"up=A0 B1 C1 D0 E1 F0", "dn=A0 B1 C1 D0 E1 F0"} << two;
    QTest::newRow("a top entry takes all three levels along")
        << 0 << L{"dn=F0 A0 B1 C2 D2 E1", "up=A0 B1 C2 D2 E1 F0"} << three;
    // E goes up past B together with C and D, three rows in one press, because B is the entry next
    // to it at its own level. It then stands right below its parent A and stops.
    QTest::newRow("a level-2 entry goes past its sibling and the entries inside it")
        << 4 << L{"up=A0 E1 B1 C2 D2 F0", "up=A0 E1 B1 C2 D2 F0", "dn=A0 B1 C2 D2 E1 F0"} << three;
    QTest::newRow("a level-2 entry takes its own entries along")
        << 1 << L{"dn=A0 E1 B1 C2 D2 F0", "dn=A0 E1 B1 C2 D2 F0"} << three;
    QTest::newRow("a level-3 entry moves only among its siblings")
        << 3
        << L{"up=A0 B1 D2 C2 E1 F0", "up=A0 B1 D2 C2 E1 F0", "dn=A0 B1 C2 D2 E1 F0",
             "dn=A0 B1 C2 D2 E1 F0"}
        << three;
    // B leaves A, so it goes behind C, which stays inside A. Had B only changed its level in
    // place, C would have ended up inside B. The second press does nothing, as B is a top entry by
    // then.
    QTest::newRow("Outdent leaves the entries after it in their parent")
        << 1 << L{"lt=A0 C1 B0 D0 E1 F0", "lt=A0 C1 B0 D0 E1 F0"} << two;
    QTest::newRow("Outdent of the last entry inside only changes its level")
        << 2 << L{"lt=A0 B1 C0 D0 E1 F0"} << two;
    // C first goes behind D and becomes a neighbour of B at level 1, ahead of E. The second press
    // takes it out of A and so behind E, the last entry that A keeps.
    QTest::newRow("Outdent of a level-3 entry goes after its sibling, inside the same entry")
        << 2 << L{"lt=A0 B1 D2 C1 E1 F0", "lt=A0 B1 D2 E1 C0 F0"} << three;
    QTest::newRow("Outdent takes the entries inside past the siblings and theirs")
        << 1 << L{"lt=A0 E1 B0 C1 D1 F0"} << three;
    // D goes behind E, which stays inside B. After that nothing else of A follows D, so the second
    // press changes its level and not its row.
    QTest::newRow("Outdent of a middle level-3 entry leaves the one after it")
        << 3 << L{"lt=A0 B1 C2 E2 D1 F0", "lt=A0 B1 C2 E2 D0 F0"} << Levels{0, 1, 2, 2, 2, 0};
    QTest::newRow("a top entry does not outdent") << 3 << L{"lt=A0 B1 C1 D0 E1 F0"} << two;
}

// Keys sent back to back, as key repeat or a fast typist sends them, with no turn of the event
// loop between: every one is applied. "keys" are moveKey names; "shape" is the result.
void ItemsPageTest::fastMovesAllApply_data() {
    // start and row set the scene, keys are sent in one go, and only the final shape is compared.
    // A lost key shows as an item that stopped short.
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shape");
    using Levels = QList<int>;
    const Levels flat{0, 0, 0, 0, 0, 0};
    QTest::newRow("Alt+Down twice") << flat << 0 << "dn dn"
                                    << "B0 C0 A0 D0 E0 F0";
    QTest::newRow("Alt+Down five times to the end") << flat << 0 << "dn dn dn dn dn"
                                                    << "B0 C0 D0 E0 F0 A0";
    QTest::newRow("Alt+Up three times") << flat << 5 << "up up up"
                                        << "A0 B0 F0 C0 D0 E0";
    // E has one place left to go. The first key uses it up and the other two must be ignored
    // without moving anything else.
    QTest::newRow("past the end does nothing more") << flat << 4 << "dn dn dn"
                                                    << "A0 B0 C0 D0 F0 E0";
    // Each key depends on the one before. If "lt" were lost, B would still be the only entry
    // inside A and "dn" couldn't take it past C.
    QTest::newRow("indent then outdent then down") << flat << 1 << "rt lt dn"
                                                   << "A0 C0 B0 D0 E0 F0";
    QTest::newRow("a child down twice within its parent")
        << Levels{0, 1, 1, 1, 0, 0} << 1 << "dn dn"
        << "A0 C1 D1 B1 E0 F0";
}

void ItemsPageTest::fastMovesAllApply() {
    QFETCH(QList<int>, start);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QString, shape);
    page()->setItems(lettered(start));
    walkTo(row);
    // The caption identifies the item after its row has changed, which works because lettered()
    // gives each item a letter of its own.
    const std::string moved = items().ItemAt(row).caption;
    // Through the window system's entry, to the focused list, with no turn of the event loop
    // between the presses (an animated click would take only the first of them).
    QWindow* window = form_->windowHandle();
    for (const QString& key : keys.split(QLatin1Char(' '))) {
        QTest::keyClick(window, moveKey(key), Qt::AltModifier);
    }
    // The fetched column is called shape too and hides the member function, so this-> is needed to
    // call it.
    QCOMPARE(this->shape(), shape);
    QCOMPARE(items().ItemAt(items().currentIndex()).caption, moved);
    QCOMPARE(QApplication::focusWidget(), list());
}

void ItemsPageTest::moves() {
    QFETCH(int, row);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, start);
    page()->setItems(lettered(start));
    walkTo(row);
    const std::string moved = items().ItemAt(row).caption;
    for (const QString& step : steps) {
        const QStringList part = step.split(QLatin1Char('='));
        pressMove(part.at(0));
        // Checked after every step and not only at the end, because a wrong step followed by a
        // second wrong one could still lead to the right order.
        QCOMPARE(shape(), part.at(1));
        QCOMPARE(rowTexts(list()).join(QLatin1Char(' ')),
                 QString(part.at(1)).remove(QRegularExpression(QStringLiteral("[0-9]"))));
        // The moved item stays current and highlighted, and the keyboard stays on the list.
        QVERIFY(items().currentIndex() >= 0);
        // The highlight has to follow the item, not stay on its row. Otherwise the next press in
        // the table would move whatever item had taken its place.
        QCOMPARE(items().ItemAt(items().currentIndex()).caption, moved);
        QCOMPARE(list()->selectionModel()->selectedRows(),
                 QModelIndexList{rowIndex(items().currentIndex())});
        QCOMPARE(QApplication::focusWidget(), list());
    }
}

// What the buttons show: the visible ones (see visibleButtons), then Up and Dn enabled ("+")
// or not ("-"), e.g. "New,Edit,Delete,Up,Dn +-".
void ItemsPageTest::undoRedoShowTheRowAndItsButtons_data() {
    // The current row and the buttons are compared after Undo and again after Redo. A row of -1
    // means that nothing is highlighted.
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("undoneRow");
    QTest::addColumn<QString>("undoneButtons");
    QTest::addColumn<int>("redoneRow");
    QTest::addColumn<QString>("redoneButtons");
    using Levels = QList<int>;
    const QString all = QStringLiteral("New,Edit,Delete,Up,Dn");
    // A, B, C with B deleted leaves C in row 1 as the last item, hence "+-". Undo brings B back
    // between the two and highlights it, so both directions are open again.
    QTest::newRow("Delete key, Undo highlights the item it brought back")
        << Levels{0, 0, 0} << 1 << "Delete" << 1 << all + " ++" << 1 << all + " +-";
    QTest::newRow("undoing the delete of the last item shows its buttons")
        << Levels{0} << 0 << "Delete" << 0 << "New,Edit,Delete --" << -1 << "New --";
    // A takes B along past C, which gives C0 A0 B1 with A in row 1. Dn is disabled there although
    // a row follows, because that row is A's own entry and not one to move past.
    QTest::newRow("Alt+Down, Undo highlights the item where it was")
        << Levels{0, 1, 0} << 0 << "Alt+Down" << 0 << all + " -+" << 1 << all + " +-";
    QTest::newRow("Alt+Up of a child, Undo")
        << Levels{0, 1, 1} << 2 << "Alt+Up" << 2 << all + " +-" << 1 << all + " -+";
    // Once inside A, B has no neighbour at its own level, so both buttons are disabled. They are
    // still visible, as that depends on the number of items.
    QTest::newRow("Alt+Right, Undo")
        << Levels{0, 0} << 1 << "Alt+Right" << 1 << all + " +-" << 1 << all + " --";
    // The new item lands in row 2 though row 0 was current, so New adds at the end. Undo has to go
    // back to row 0, the item that was current, and not to the neighbour of the removed one.
    QTest::newRow("New, Undo highlights the item current before")
        << Levels{0, 0} << 0 << "New" << 0 << all + " -+" << 2 << all + " +-";
}

void ItemsPageTest::undoRedoShowTheRowAndItsButtons() {
    QFETCH(QList<int>, start);
    QFETCH(int, row);
    QFETCH(QString, change);
    QFETCH(int, undoneRow);
    QFETCH(QString, undoneButtons);
    QFETCH(int, redoneRow);
    QFETCH(QString, redoneButtons);
    page()->setItems(lettered(start));
    walkTo(row);
    const QString before = shape();
    // Created only after setItems() and walkTo(), so the single change counted below is the one
    // under test.
    QSignalSpy changed(page(), &larkspan::ui::ItemsPage::itemsChanged);
    if (change == QLatin1String("Delete")) {
        QTest::keyClick(list(), Qt::Key_Delete);
    } else if (change == QLatin1String("New")) {
        // Gives the dialog its item in advance, so the click on New adds it without a callback to
        // answer the dialog.
        ItemDialog::setNextItem(larkspan::MenuItem{"New", "/new"});
        button("BitBtn1")->click();
    } else {
        const Qt::Key key = change == QLatin1String("Alt+Down") ? Qt::Key_Down
                            : change == QLatin1String("Alt+Up") ? Qt::Key_Up
                                                                : Qt::Key_Right;
        QTest::keyClick(list(), key, Qt::AltModifier);
    }
    QTRY_COMPARE(changed.count(), 1);
    const QString after = shape();
    // If the change had done nothing, before and after would be equal and the comparisons after
    // Undo and Redo would prove nothing.
    QVERIFY(after != before);

    const auto shown = [this] {
        // Hidden buttons get a sign as well: with one item left Up and Dn are missing from the
        // names and still count as "--".
        return visibleButtons(page()) + QLatin1Char(' ') +
               QLatin1Char(button("BitBtn4")->isEnabled() ? '+' : '-') +
               QLatin1Char(button("BitBtn3")->isEnabled() ? '+' : '-');
    };
    const auto highlighted = [this] {
        // Gives -1 both for no selected row and for more than one, so a highlight left behind on a
        // second row is caught as well.
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    };
    // Ctrl+Z and Ctrl+Shift+Z on the list, as typed.
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shape(), before);
    QCOMPARE(highlighted(), undoneRow);
    QCOMPARE(items().currentIndex(), undoneRow);
    QCOMPARE(shown(), undoneButtons);
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shape(), after);
    QCOMPARE(highlighted(), redoneRow);
    QCOMPARE(items().currentIndex(), redoneRow);
    QCOMPARE(shown(), redoneButtons);
}

void ItemsPageTest::deleteKeyDeletesTheCurrentItem() {
    page()->setItems(lettered({0, 1, 0}));
    walkTo(1);
    // Each press deletes the highlighted row and highlights the one that took its place, or
    // the row before it when the last row went.
    QTest::keyClick(list(), Qt::Key_Delete);
    // B is gone and row 1 now holds C, which is highlighted in its place. The next press removes
    // C, and as no row follows, the highlight goes back to row 0.
    QCOMPARE(shape(), QStringLiteral("A0 C0"));
    QCOMPARE(items().currentIndex(), 1);
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list()->selectionModel()->selectedRows().first().row(), 1);
    QCOMPARE(visibleButtons(page()), QStringLiteral("New,Edit,Delete,Up,Dn"));
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(shape(), QStringLiteral("A0"));
    QCOMPARE(items().currentIndex(), 0);
    QCOMPARE(visibleButtons(page()), QStringLiteral("New,Edit,Delete"));
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(shape(), QString());
    QCOMPARE(items().currentIndex(), -1);
    QCOMPARE(visibleButtons(page()), QStringLiteral("New"));
    // With nothing highlighted the key deletes nothing.
    page()->setItems(lettered({0, 0}));
    // The list was just replaced and has no current item. The key must not fall back on the first
    // row.
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(shape(), QStringLiteral("A0 B0"));
    // Elsewhere the key is not the list's.
    walkTo(0);
    // Row 0 is current this time, so the key would have something to delete. Only the focus on
    // another control keeps it from doing so.
    button("BitBtn1")->setFocus();
    QTest::keyClick(button("BitBtn1"), Qt::Key_Delete);
    QCOMPARE(shape(), QStringLiteral("A0 B0"));
}

void ItemsPageTest::deleteKeepsEveryItemOneLevelBelowTheOneAbove_data() {
    // Deleting an item can leave the ones inside it two levels below the row above. Each row gives
    // the levels before the delete, the row to delete and the expected result, with the letters
    // showing which items stayed.
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");
    using Levels = QList<int>;
    // With D gone, E and F at level 2 follow C at level 2 and belong to B. They already fit there,
    // so their levels stay as they are.
    QTest::newRow("a second-level entry's items join the entry above it")
        << Levels{0, 1, 2, 1, 2, 2} << 3 << QStringLiteral("A0 B1 C2 E2 F2");
    // C and D would stand at level 2 right below A at level 0, with nothing at level 1 between
    // them. Both go up to 1.
    QTest::newRow("a first second-level entry's items go up one level")
        << Levels{0, 1, 2, 2, 0} << 1 << QStringLiteral("A0 C1 D1 E0");
    // C goes up because it lost its parent. D at level 1 ends the run, so E, which is inside D,
    // keeps its level 2.
    QTest::newRow("only the third-level items right after it go up")
        << Levels{0, 1, 2, 1, 2} << 1 << QStringLiteral("A0 C1 D1 E2");
    QTest::newRow("a top entry's nested items keep their levels, as in two-level menus")
        << Levels{0, 0, 1, 1} << 1 << QStringLiteral("A0 C1 D1");
    QTest::newRow("a third-level item's siblings stay")
        << Levels{0, 1, 2, 2} << 2 << QStringLiteral("A0 B1 D2");
}

void ItemsPageTest::deleteKeepsEveryItemOneLevelBelowTheOneAbove() {
    QFETCH(QList<int>, start);
    QFETCH(int, row);
    QFETCH(QString, after);
    page()->setItems(lettered(start));
    walkTo(row);
    const QString before = shape();
    QSignalSpy changed(page(), &larkspan::ui::ItemsPage::itemsChanged);
    QTest::keyClick(list(), Qt::Key_Delete);
    // The delete and the changed levels of the other items are reported as one change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(shape(), after);
    // One step: Ctrl+Z brings back the item and the levels, Ctrl+Shift+Z makes both again.
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shape(), before);
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shape(), after);
}

// A screen reader selects a row by its Toggle action, which leaves the view's current index
// alone: the buttons must act on the row the user hears and sees selected.
void ItemsPageTest::screenReaderSelectionIsWhatTheButtonsActOn() {
    page()->setItems(lettered({0, 1, 0}));
    walkTo(0);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list());
    QVERIFY(view != nullptr && view->tableInterface() != nullptr);
    // The third row in the only column, which is C. The pointers are checked before use because Qt
    // returns null for an interface that a widget doesn't offer.
    QAccessibleInterface* cell = view->tableInterface()->cellAt(2, 0);
    QVERIFY(cell != nullptr && cell->actionInterface() != nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Exactly one row is selected: the toggle moved the selection away from row 0 instead of
    // adding to it. The page's current item and the view's current index must both have followed.
    QCOMPARE(list()->selectionModel()->selectedRows(), QModelIndexList{rowIndex(2)});
    QCOMPARE(items().currentIndex(), 2);
    QCOMPARE(list()->currentIndex().row(), 2);
    // C is a top entry with an entry above: Up applies, Dn does not.
    QVERIFY(button("BitBtn4")->isEnabled());
    QVERIFY(!button("BitBtn3")->isEnabled());
    // C goes and A stays, although the keyboard had last been on A.
    button("BitBtn2")->click();
    QCOMPARE(shape(), QStringLiteral("A0 B1"));
}

void ItemsPageTest::newProjectWithOneItemHidesUpAndDn() {
    page()->setItems(lettered({0, 0, 0}));
    walkTo(1);
    QCOMPARE(visibleButtons(page()), QStringLiteral("New,Edit,Delete,Up,Dn"));
    // Starts from three items with Up and Dn showing, so the test sees them being hidden and not
    // just never shown.
    form_->findChild<QAction*>(QStringLiteral("FileNew"))->trigger();
    QCOMPARE(items().Count(), 1);
    QCOMPARE(visibleButtons(page()), QStringLiteral("New,Edit,Delete"));
    QCOMPARE(list()->selectionModel()->selectedRows(), QModelIndexList{rowIndex(0)});
}

// What a screen reader says of each row: its level counted from 1 and the entry it is inside,
// kept true as entries are renamed and outdented.
void ItemsPageTest::rowDescriptionsNameLevelAndParent() {
    // Builds the texts for all rows, since a change to one entry also alters what is said of the
    // rows inside it.
    const auto descriptions = [this] {
        QStringList all;
        for (int r = 0; r < items().Count(); ++r) {
            all << rowData(r, Qt::AccessibleDescriptionRole).toString();
        }
        return all;
    };
    page()->setItems(lettered({1, 0, 1, 1, 0, 1}));
    // A is at level 1 but has no entry above it, so its text names the level and no parent. D
    // names B and not C: the parent is the nearest row above with a lower level, not simply the
    // row above.
    QCOMPARE(descriptions(), (QStringList{"Level 2", "Level 1", "Level 2, inside B",
                                          "Level 2, inside B", "Level 1", "Level 2, inside E"}));
    walkTo(1);
    runDialogStep([&] { button("BitBtn5")->click(); }, QStringLiteral("Products"),
                  QStringLiteral("~"), QStringLiteral("ok"));
    // Only B was edited, yet the texts of C and D change. The parent's name must therefore not be
    // kept from the time when the list was set.
    QCOMPARE(descriptions(),
             (QStringList{"Level 2", "Level 1", "Level 2, inside Products",
                          "Level 2, inside Products", "Level 1", "Level 2, inside E"}));
    walkTo(2);
    QTest::keyClick(list(), Qt::Key_Left, Qt::AltModifier);
    // C goes after D, which stays inside Products.
    QTRY_COMPARE(descriptions(), (QStringList{"Level 2", "Level 1", "Level 2, inside Products",
                                              "Level 1", "Level 1", "Level 2, inside E"}));
    // The descriptions alone wouldn't show which item moved, so the order of the captions is
    // compared as well.
    QCOMPARE(rowTexts(list()).join(QLatin1Char(' ')), QStringLiteral("A Products D C E F"));
    // Three levels: a level-3 row names the level-2 entry it is inside.
    page()->setItems(lettered({0, 1, 2, 2, 1}));
    QCOMPARE(descriptions(), (QStringList{"Level 1", "Level 2, inside A", "Level 3, inside B",
                                          "Level 3, inside B", "Level 2, inside A"}));
    // E is at level 1 with B as the entry of its own level above it. Alt+Right puts it inside B,
    // after C and D, so its text names B although D is the row directly above.
    walkTo(4);
    QTest::keyClick(list(), Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(descriptions(), (QStringList{"Level 1", "Level 2, inside A", "Level 3, inside B",
                                              "Level 3, inside B", "Level 3, inside B"}));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included here, after the class definition.
LARKSPAN_UI_TEST_MAIN(ItemsPageTest)
#include "items_page_test.moc"
