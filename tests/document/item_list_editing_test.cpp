// ApplyItemEdit: each kind of edit made and taken back on a list, and the steps a view hears.

#include "document/item_list_editing.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// Builds a list from captions and levels alone. The link is a slash and the caption, so {"A1", 1}
// becomes the item A1 with link /A1 on level 1. Items written out in an ItemEdit below must follow
// the same pattern to compare equal.
MenuItemList List(std::vector<std::pair<std::string, int>> rows) {
    std::vector<MenuItem> items;
    for (auto& [caption, level] : rows) {
        items.push_back({caption, "/" + caption, level});
    }
    return MenuItemList(std::move(items));
}

// Records the steps as text, checking that every "before" is followed by its "after".
class StepLog : public ItemListListener {
public:
    // Finished steps, in the order they were closed. A step that is opened but not closed is
    // missing here, so the comparison in the test fails.
    std::vector<std::string> steps;
    void beforeInsert(int row) override { open("insert " + std::to_string(row)); }
    void afterInsert(int row) override { close("insert " + std::to_string(row)); }
    void beforeRemove(int row) override { open("remove " + std::to_string(row)); }
    void afterRemove(int row) override { close("remove " + std::to_string(row)); }
    void beforeMove(int first, int count, int to) override { open(move(first, count, to)); }
    void afterMove(int first, int count, int to) override { close(move(first, count, to)); }
    // A change has no before and after, so it is recorded at once. Both ends of the range count:
    // 1..2 is two rows.
    void changed(int first, int last) override {
        steps.push_back("change " + std::to_string(first) + ".." + std::to_string(last));
    }
    void beforeReset() override { open("reset"); }
    void afterReset() override { close("reset"); }

private:
    // Both halves of a move build their text here, so close also compares the numbers. 0+2->1 is
    // the block of two rows from row 0, put at row 1.
    static std::string move(int first, int count, int to) {
        return "move " + std::to_string(first) + "+" + std::to_string(count) + "->" +
               std::to_string(to);
    }
    // Steps may not nest: the one before must be closed before the next opens.
    void open(const std::string& step) {
        EXPECT_TRUE(pending_.empty()) << "step " << step << " inside " << pending_;
        pending_ = step;
    }
    // An after without its before, or with other numbers, differs from pending_ and fails.
    void close(const std::string& step) {
        EXPECT_EQ(pending_, step);
        pending_.clear();
        steps.push_back(step);
    }
    // The step now open, or empty when there is none.
    std::string pending_;
};

// The unnamed namespace keeps this type apart from the EditCase in project_document_test.cpp.
struct EditCase {
    std::string name;
    MenuItemList before;
    ItemEdit edit;
    MenuItemList after;
    std::vector<std::string> steps;
};

// GoogleTest finds this by argument lookup and prints the name in place of the object's bytes.
void PrintTo(const EditCase& row, std::ostream* os) {
    *os << row.name;
}

// Fills in what the kinds share; callers add the items or lists a kind needs. The current entry
// before the edit is taken to be row itself, so undo must select that row again. For moves, target
// is where the block's first entry stands in the finished list.
ItemEdit Edit(ItemEdit::Kind kind, int row, int count, int target, int currentAfter) {
    ItemEdit edit;
    edit.kind = kind;
    edit.row = row;
    edit.count = count;
    edit.target = target;
    edit.currentBefore = row;
    edit.currentAfter = currentAfter;
    return edit;
}

std::vector<EditCase> Cases() {
    using K = ItemEdit::Kind;
    std::vector<EditCase> cases;
    ItemEdit add = Edit(K::kAdd, 1, 1, 0, 1);
    add.after = {"New", "/New", 0};
    cases.push_back({"AddInTheMiddle",
                     List({{"A", 0}, {"B", 0}}),
                     add,
                     List({{"A", 0}, {"New", 0}, {"B", 0}}),
                     {"insert 1"}});
    ItemEdit del = Edit(K::kDelete, 0, 1, 0, 0);
    del.before = {"A", "/A", 0};
    // One entry after the deleted one rises a level: B goes from 2 to 1 and C stays. The change
    // step counts rows after the removal, so 0..0 is B.
    del.outdented = 1;
    cases.push_back({"DeleteLiftsTheThirdLevelBelow",
                     List({{"A", 0}, {"B", 2}, {"C", 0}}),
                     del,
                     List({{"B", 1}, {"C", 0}}),
                     {"remove 0", "change 0..0"}});
    ItemEdit edit = Edit(K::kEdit, 1, 1, 0, 1);
    edit.before = {"B", "/B", 0};
    edit.after = {"Bee", "/Bee", 0};
    cases.push_back({"EditReplacesTheItem",
                     List({{"A", 0}, {"B", 0}}),
                     edit,
                     List({{"A", 0}, {"Bee", 0}}),
                     {"change 1..1"}});
    // Count 2 takes A1 along with A. B closes up to row 0, so A lands on row 1, and the current
    // index follows it there.
    cases.push_back({"MoveDownTakesTheEntriesInside",
                     List({{"A", 0}, {"A1", 1}, {"B", 0}}),
                     Edit(K::kMoveDown, 0, 2, 1, 1),
                     List({{"B", 0}, {"A", 0}, {"A1", 1}}),
                     {"move 0+2->1"}});
    // Each of the two rows goes one level deeper, 0 to 1 and 1 to 2, and no row moves, so one
    // change over 1..2 is enough.
    cases.push_back({"IndentDeepensTheBlock",
                     List({{"A", 0}, {"B", 0}, {"B1", 1}}),
                     Edit(K::kIndent, 1, 2, 0, 1),
                     List({{"A", 0}, {"B", 1}, {"B1", 2}}),
                     {"change 1..2"}});
    // X has to pass Y before it rises to level 0; rising in place would leave Y as a child of X.
    // The change step therefore names row 2, where X stands after the move.
    cases.push_back({"OutdentGoesAfterTheParentsOtherEntries",
                     List({{"A", 0}, {"X", 1}, {"Y", 1}, {"B", 0}}),
                     Edit(K::kOutdent, 1, 1, 2, 2),
                     List({{"A", 0}, {"Y", 1}, {"X", 0}, {"B", 0}}),
                     {"move 1+1->2", "change 2..2"}});
    // This kind carries both whole lists, so undo needs nothing but the edit itself.
    ItemEdit all = Edit(K::kReplaceAll, 0, 1, 0, 0);
    all.listBefore = std::make_shared<const MenuItemList>(List({{"A", 0}}));
    all.listAfter = std::make_shared<const MenuItemList>(List({{"X", 0}, {"Y", 1}}));
    cases.push_back(
        {"ReplaceAllResets", List({{"A", 0}}), all, List({{"X", 0}, {"Y", 1}}), {"reset"}});
    return cases;
}

class ItemListEditingTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ItemListEditingTest, RedoMakesTheEditAndUndoTakesItBack) {
    const EditCase& row = GetParam();
    // A copy, as the case is const and its before list is compared again after the undo.
    MenuItemList list = row.before;
    StepLog log;
    // The flag picks the direction: false makes the edit, true takes it back.
    ApplyItemEdit(list, row.edit, false, log);
    EXPECT_EQ(list.items(), row.after.items());
    EXPECT_EQ(list.currentIndex(), row.edit.currentAfter);
    // Compared before the undo adds its own steps to the same log. For the undo, only the pairing
    // checks inside StepLog apply.
    EXPECT_EQ(log.steps, row.steps);
    ApplyItemEdit(list, row.edit, true, log);
    EXPECT_EQ(list.items(), row.before.items());
    EXPECT_EQ(list.currentIndex(), row.edit.currentBefore);
}

INSTANTIATE_TEST_SUITE_P(Edits, ItemListEditingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace larkspan
