// The item list's rows and the selected-item selectors follow the list edit by edit; after any
// sequence of New, Edit, Delete, Up, Dn, Indent and Outdent they must hold what a full refill
// from the list would show.

#include "pages_test_support.h"
#include "ui/item_dialog.h"
#include "ui/item_row_delegate.h"

#include <QComboBox>
#include <QListWidget>
#include <QtTest>
#include <random>

using larkspan::test::ShownWindow;

namespace {

QStringList rowTexts(const QListWidget* list) {
    QStringList rows;
    for (int r = 0; r < list->count(); ++r) {
        rows.push_back(list->item(r)->text());
    }
    return rows;
}

// Each row's level as the list draws it.
QList<int> rowLevels(const QListWidget* list) {
    QList<int> levels;
    for (int r = 0; r < list->count(); ++r) {
        levels.push_back(list->item(r)->data(larkspan::ui::ItemRowDelegate::kLevelRole).toInt());
    }
    return levels;
}

QStringList entryTexts(const QComboBox* box) {
    QStringList entries;
    for (int r = 0; r < box->count(); ++r) {
        entries.push_back(box->itemText(r));
    }
    return entries;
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
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    QCOMPARE(rowTexts(list), captions);
    QCOMPARE(rowLevels(list), levels);
    QCOMPARE(list->currentRow(), page->items().currentIndex());

    larkspan::ui::ItemDialog dialog(nullptr);
    larkspan::ui::ItemsPage refilled(&dialog);
    refilled.setItems(page->items());
    QCOMPARE(rowTexts(refilled.findChild<QListWidget*>(QStringLiteral("ListBox1"))),
             rowTexts(list));
    QCOMPARE(rowLevels(refilled.findChild<QListWidget*>(QStringLiteral("ListBox1"))),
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
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    // A selected item that the edits move around and past the end of the list.
    for (const char* id : {"horizontal", "combobox"}) {
        larkspan::ui::TemplatePage* settings = window->form->templatePage(id);
        larkspan::FieldValues values = settings->values();
        values[*settings->menuTemplate().fieldIndex("selectedItem")] = "3";
        settings->setValues(values);
    }
    for (int e = 0; e < edits; ++e) {
        const int count = page->items().Count();
        if (count > 0 && below(3) > 0) {
            list->setCurrentRow(below(count));
        }
        const std::string caption = "Entry " + std::to_string(e);
        switch (count == 0 ? 0 : below(8)) {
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
        if (below(4) == 0) {
            verifySelectorAfterRebuild("horizontal");
        }
        if (below(40) == 0) {
            verifySelectorAfterRebuild("combobox");
        }
    }
    verifySelectorAfterRebuild("horizontal");
    verifySelectorAfterRebuild("combobox");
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

QTEST_MAIN(ItemEditsTest)
#include "item_edits_test.moc"
