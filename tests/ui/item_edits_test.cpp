// The item list's rows and the selected-item selectors show the one model of the list; after
// any sequence of New, Edit, Delete, Up, Dn, Indent and Outdent they must hold what a full
// refill from the list would show. Undo steps keep only what changed, within a budget.

#include "pages_test_support.h"
#include "ui/document_adaptor.h"
#include "ui/edit_history.h"
#include "ui/item_dialog.h"
#include "ui/item_row_delegate.h"

#include <QComboBox>
#include <QConcatenateTablesProxyModel>
#include <QListView>
#include <QUndoStack>
#include <QtTest>
#include <random>

using larkspan::test::ShownWindow;

namespace {

QStringList rowTexts(const QListView* list) {
    QStringList rows;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        rows.push_back(list->model()->index(r, 0).data().toString());
    }
    return rows;
}

// Each row's level as the list draws it.
QList<int> rowLevels(const QListView* list) {
    QList<int> levels;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        levels.push_back(
            list->model()->index(r, 0).data(larkspan::ui::ItemRowDelegate::kLevelRole).toInt());
    }
    return levels;
}

// The memory a list of items holds: the item records and every text kept outside them.
std::size_t listBytes(const larkspan::MenuItemList& list) {
    std::size_t bytes = 0;
    for (const larkspan::MenuItem& item : list.items()) {
        bytes += sizeof(larkspan::MenuItem);
        for (const std::string* text : {&item.caption, &item.link}) {
            if (text->capacity() > std::string().capacity()) {
                bytes += text->capacity() + 1;
            }
        }
    }
    return bytes;
}

// count items whose captions and links are too long to live inside their strings.
larkspan::MenuItemList numbered(int count) {
    std::vector<larkspan::MenuItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back({"Menu entry number " + std::to_string(i),
                         "/pages/entry-" + std::to_string(i) + ".html", i % 3 == 2 ? 1 : 0});
    }
    return larkspan::MenuItemList(std::move(items));
}

QStringList entryTexts(const QComboBox* box) {
    QStringList entries;
    for (int r = 0; r < box->count(); ++r) {
        entries.push_back(box->itemText(r));
    }
    return entries;
}

// Whether every item stands at its own level: none is more than one level deeper than the
// item above it, the first is a top entry.
bool IsValidTree(const larkspan::MenuItemList& items) {
    int above = -1;
    for (const larkspan::MenuItem& item : items.items()) {
        if (item.level < 0 || item.level > above + 1 || item.level > 2) {
            return false;
        }
        above = item.level;
    }
    return true;
}

QStringList choices(const larkspan::MenuItemList& items) {
    QStringList texts;
    for (const std::string& choice : larkspan::SelectedItemChoices(items)) {
        texts.push_back(QString::fromStdString(choice));
    }
    return texts;
}

} // namespace

class ItemEditsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<ShownWindow>(); }
    void cleanup() { window.reset(); }

    void randomEditsKeepRowsAndSelectorsEqualToTheList_data();
    void randomEditsKeepRowsAndSelectorsEqualToTheList();
    void aReplacedListRefillsTheSelectors();
    void selectorsFollowTheListWithoutARebuild();
    void deletesOnALargeListKeepLittleHistory();
    void historyOverItsBudgetForgetsTheOldestSteps();

private:
    // The list's rows against the model and against a page refilled from it.
    void verifyRows();
    // A rebuild of the template with this id, then its selector against the list.
    void verifySelectorAfterRebuild(const char* templateId);

    std::unique_ptr<ShownWindow> window;
};

void ItemEditsTest::verifyRows() {
    larkspan::ui::ItemsPage* page = window->form->itemsPage();
    QStringList captions;
    QList<int> levels;
    for (const larkspan::MenuItem& item : page->items().items()) {
        captions.push_back(QString::fromStdString(item.caption));
        levels.push_back(item.level);
    }
    auto* list = page->findChild<QListView*>(QStringLiteral("ListBox1"));
    QCOMPARE(rowTexts(list), captions);
    QCOMPARE(rowLevels(list), levels);
    QCOMPARE(list->currentIndex().row(), page->items().currentIndex());

    larkspan::ui::ItemDialog dialog(nullptr);
    larkspan::ui::ItemsPage refilled(&dialog);
    refilled.setItems(page->items());
    QCOMPARE(rowTexts(refilled.findChild<QListView*>(QStringLiteral("ListBox1"))), rowTexts(list));
    QCOMPARE(rowLevels(refilled.findChild<QListView*>(QStringLiteral("ListBox1"))),
             rowLevels(list));
}

void ItemEditsTest::verifySelectorAfterRebuild(const char* templateId) {
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId);
    window->form->rebuild(menuTemplate);
    larkspan::ui::TemplatePage* page = window->form->templatePage(templateId);
    auto* selector = qobject_cast<QComboBox*>(page->fieldControl("selectedItem"));
    QVERIFY(selector != nullptr);
    const larkspan::MenuItemList& items = window->form->itemsPage()->items();
    QCOMPARE(entryTexts(selector), choices(items));
    const int stored =
        larkspan::SelectedItemFromText(page->values()[*menuTemplate.fieldIndex("selectedItem")]);
    QCOMPARE(selector->currentIndex(), stored >= 0 && stored <= items.Count() ? stored : -1);
}

void ItemEditsTest::randomEditsKeepRowsAndSelectorsEqualToTheList_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("edits");
    QTest::newRow("seed 1, 300 edits") << 1u << 300;
    QTest::newRow("seed 7, 300 edits") << 7u << 300;
    QTest::newRow("seed 42, 300 edits") << 42u << 300;
}

void ItemEditsTest::randomEditsKeepRowsAndSelectorsEqualToTheList() {
    QFETCH(unsigned, seed);
    QFETCH(int, edits);
    std::mt19937 random(seed);
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    larkspan::ui::ItemsPage* page = window->form->itemsPage();
    auto* list = page->findChild<QListView*>(QStringLiteral("ListBox1"));
    // A selected item that the edits move around and past the end of the list.
    for (const char* id : {"horizontal", "combobox"}) {
        larkspan::ui::TemplatePage* settings = window->form->templatePage(id);
        larkspan::FieldValues values = settings->values();
        values[*settings->menuTemplate().fieldIndex("selectedItem")] = "3";
        settings->setValues(values);
    }
    int deepest = 0;
    for (int e = 0; e < edits; ++e) {
        const int count = page->items().Count();
        if (count > 0 && below(3) > 0) {
            list->setCurrentIndex(list->model()->index(below(count), 0));
        }
        const std::string caption = "Entry " + std::to_string(e);
        const int change = count == 0 ? 0 : below(8);
        // Up, Dn, Indent and Outdent keep a valid tree valid (New adds a top entry; Delete may
        // leave entries two levels below the item above, which the templates lift).
        const bool validBefore = IsValidTree(page->items());
        switch (change) {
        case 0:
        case 1:
            larkspan::ui::ItemDialog::setNextItem(larkspan::MenuItem{caption, "/" + caption});
            page->addItem();
            break;
        case 2:
            larkspan::ui::ItemDialog::setNextItem(larkspan::MenuItem{caption, "/edited"});
            page->editCurrentItem();
            break;
        case 3:
            page->deleteCurrentItem();
            break;
        case 4:
            page->moveUp();
            break;
        case 5:
            page->moveDown();
            break;
        case 6:
            page->indentCurrentItem();
            break;
        default:
            page->outdentCurrentItem();
            break;
        }
        verifyRows();
        if (validBefore && change >= 4) {
            QVERIFY2(IsValidTree(page->items()), qPrintable(QStringLiteral("edit %1").arg(e)));
        }
        for (const larkspan::MenuItem& item : page->items().items()) {
            deepest = std::max(deepest, item.level);
        }
        if (below(4) == 0) {
            verifySelectorAfterRebuild("horizontal");
        }
        if (below(40) == 0) {
            verifySelectorAfterRebuild("combobox");
        }
    }
    verifySelectorAfterRebuild("horizontal");
    verifySelectorAfterRebuild("combobox");
    // The edits reached the deepest level.
    QCOMPARE(deepest, larkspan::kDeepestItemLevel);
}

void ItemEditsTest::aReplacedListRefillsTheSelectors() {
    verifySelectorAfterRebuild("horizontal");
    window->form->itemsPage()->setItems(
        larkspan::MenuItemList({{"One", "/1"}, {"Two", "/2"}, {"Three", "/3"}}));
    verifyRows();
    verifySelectorAfterRebuild("horizontal");
    larkspan::ui::ItemDialog::setNextItem(larkspan::MenuItem{"Four", "/4"});
    window->form->itemsPage()->addItem();
    verifySelectorAfterRebuild("horizontal");
    QCOMPARE(window->form->itemsPage()->items().Count(), 4);
}

// The selectors show the list's own model: an edit reaches them at once, undo as well, and the
// entry shown stays the one the stored index names.
void ItemEditsTest::selectorsFollowTheListWithoutARebuild() {
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate("horizontal");
    larkspan::ui::TemplatePage* settings = window->form->templatePage("horizontal");
    larkspan::FieldValues values = settings->values();
    values[*menuTemplate.fieldIndex("selectedItem")] = "2";
    settings->setValues(values);
    window->form->itemsPage()->setItems(
        larkspan::MenuItemList({{"One", "/1"}, {"Two", "/2"}, {"Three", "/3"}}));
    window->form->rebuild(menuTemplate);
    auto* selector = qobject_cast<QComboBox*>(settings->fieldControl("selectedItem"));
    larkspan::ui::ItemsPage* page = window->form->itemsPage();
    auto* list = page->findChild<QListView*>(QStringLiteral("ListBox1"));
    list->setCurrentIndex(list->model()->index(0, 0));
    page->deleteCurrentItem();
    QCOMPARE(entryTexts(selector), (QStringList{QStringLiteral("[none]"), QStringLiteral("Two"),
                                                QStringLiteral("Three")}));
    QCOMPARE(selector->currentText(), QStringLiteral("Three"));
    window->form->undoStack()->undo();
    QCOMPARE(entryTexts(selector), choices(page->items()));
    QCOMPARE(selector->currentText(), QStringLiteral("Two"));
    // The Menu Items tab previews each change of the list, so the rebuilds are not counted
    // here; the selector shows the list's own model, which is what needs no rebuild.
    auto* entries = qobject_cast<QConcatenateTablesProxyModel*>(selector->model());
    QVERIFY(entries != nullptr);
    QVERIFY(entries->sourceModels().contains(page->model()));
}

// Each step keeps the deleted item, not the list: 100 deletes on 200,000 items hold far less
// than the list itself (a copy per step held 100 lists), and undoing them all gives the list
// back exactly.
void ItemEditsTest::deletesOnALargeListKeepLittleHistory() {
    larkspan::ui::ItemDialog dialog(nullptr);
    larkspan::ui::DocumentAdaptor document;
    larkspan::ui::ItemsPage page(&dialog, nullptr, &document);
    larkspan::ui::EditHistory& history = *document.history();
    const larkspan::MenuItemList start = numbered(200000);
    page.setItems(start);
    history.restart();
    auto* list = page.findChild<QListView*>(QStringLiteral("ListBox1"));
    for (int d = 0; d < 100; ++d) {
        list->setCurrentIndex(list->model()->index(d * 1999 % (200000 - d), 0));
        page.deleteCurrentItem();
    }
    QCOMPARE(page.items().Count(), 199900);
    QCOMPARE(history.stack()->count(), 100);
    const std::size_t projectBytes = listBytes(start);
    QVERIFY2(history.historyBytes() * 100 < projectBytes,
             qPrintable(QStringLiteral("history %1 bytes, list %2 bytes")
                            .arg(history.historyBytes())
                            .arg(projectBytes)));
    for (int d = 0; d < 100; ++d) {
        history.stack()->undo();
    }
    QVERIFY(page.items().items() == start.items());
    QVERIFY(!history.isModified());
}

// Steps of long captions past the budget: the oldest go, the newest stay and still undo
// exactly, and the saved state is no longer reachable once its step is gone.
void ItemEditsTest::historyOverItsBudgetForgetsTheOldestSteps() {
    larkspan::ui::ItemDialog dialog(nullptr);
    larkspan::ui::DocumentAdaptor document;
    larkspan::ui::ItemsPage page(&dialog, nullptr, &document);
    larkspan::ui::EditHistory& history = *document.history();
    page.setItems(larkspan::MenuItemList(std::vector<larkspan::MenuItem>{{"Home", "/"}}));
    history.restart();
    constexpr std::size_t kCaption = 100000;
    history.setByteBudget(5 * kCaption + kCaption / 2);
    std::vector<larkspan::MenuItemList> states{page.items()};
    for (int a = 0; a < 12; ++a) {
        larkspan::ui::ItemDialog::setNextItem(
            larkspan::MenuItem{std::string(kCaption, static_cast<char>('a' + a)), "/"});
        page.addItem();
        states.push_back(page.items());
        QVERIFY(history.historyBytes() <= 5 * kCaption + kCaption / 2);
        QVERIFY(history.isModified());
    }
    // Each add holds one caption: five fit.
    QCOMPARE(history.stack()->count(), 5);
    QCOMPARE(history.stack()->undoText(), QStringLiteral("Add Item"));
    for (int u = 1; u <= 5; ++u) {
        history.stack()->undo();
        QVERIFY(page.items().items() == states[states.size() - 1 - u].items());
        QVERIFY(history.isModified());
    }
    QVERIFY(!history.stack()->canUndo());
    for (int r = 0; r < 5; ++r) {
        history.stack()->redo();
    }
    QVERIFY(page.items().items() == states.back().items());
    // A budget too small for even one step keeps the newest one.
    history.setByteBudget(1);
    QCOMPARE(history.stack()->count(), 1);
    history.stack()->undo();
    QVERIFY(page.items().items() == states[states.size() - 2].items());
}

QTEST_MAIN(ItemEditsTest)
#include "item_edits_test.moc"
