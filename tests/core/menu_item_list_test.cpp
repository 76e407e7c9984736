/*
 * Pins down how MenuItemList behaves at its edges, and the rules for the selected item and for
 * shown levels that are computed from a list. Most list tests start from Lettered(n), whose items
 * are A with /a, B with /b and so on, change it, and then compare the captions and the current
 * index. Changing calls ignore a position they cannot use, whereas ItemAt throws. The list's
 * current index counts from 0 with -1 for none, but a SelectedItemIndex counts from 1 with 0 for
 * none.
 */
#include "model/menu_item_list.h"
#include "test_support.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace larkspan {
namespace {

using testing::Lettered;
using testing::ListOf;

// Flattens the list to its captions in order, so that a test can compare the whole order in one
// expression.
std::vector<std::string> Captions(const MenuItemList& list) {
    std::vector<std::string> captions;
    for (int p = 0; p < list.Count(); ++p) {
        captions.push_back(list.ItemAt(p).caption);
    }
    return captions;
}

// Every item of a Lettered list must still carry its own link after any operation.
void ExpectLinksFollowCaptions(const MenuItemList& list) {
    for (int p = 0; p < list.Count(); ++p) {
        const MenuItem& item = list.ItemAt(p);
        // The caption must have exactly one letter before caption[0] is read. The assertion leaves
        // only this helper, so the calling test goes on.
        ASSERT_EQ(item.caption.size(), 1u);
        // Maps the capital to its small letter: 'C' - 'A' + 'a' is 'c', so the link must be "/c".
        // The replacement item Z with "/z" obeys the same rule and passes too.
        EXPECT_EQ(item.link, "/" + std::string(1, static_cast<char>(item.caption[0] - 'A' + 'a')))
            << "caption and link parted at position " << p;
    }
}

// A new list is not empty, and its one item is not made current.
TEST(MenuItemListTest, NewListHoldsHomeLinkingToRootAndNoCurrentItem) {
    const MenuItemList list;
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ItemAt(0), (MenuItem{"Home", "/"}));
    EXPECT_EQ(list.currentIndex(), -1);
}

enum class Op { Remove, MoveUp, MoveDown, Replace };

// One call on a lettered list, with the state expected afterwards. For a refused position,
// captions and currentAfter simply repeat the starting state.
struct ListOpCase {
    const char* name;
    int count;   // Lettered(count)
    int current; // currentIndex before the operation
    Op op;
    int position;
    std::vector<std::string> captions; // afterwards ("Z" is the replacement)
    int currentAfter;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ListOpCase& c, std::ostream* os) {
    *os << c.name;
}

class ListOperationTest : public ::testing::TestWithParam<ListOpCase> {};

TEST_P(ListOperationTest, ChangesItemsAndCurrentIndexAsRuled) {
    const ListOpCase& c = GetParam();
    MenuItemList list = Lettered(c.count);
    list.setCurrentIndex(c.current);
    // setCurrentIndex drops an index outside the list without a word, so a mistyped case would
    // otherwise run from a different starting state than its table row says.
    ASSERT_EQ(list.currentIndex(), c.current);

    switch (c.op) {
    case Op::Remove:
        list.RemoveAt(c.position);
        break;
    case Op::MoveUp:
        list.MoveUp(c.position);
        break;
    case Op::MoveDown:
        list.MoveDown(c.position);
        break;
    case Op::Replace:
        list.ReplaceAt(c.position, MenuItem{"Z", "/z"});
        break;
    }

    EXPECT_EQ(Captions(list), c.captions);
    EXPECT_EQ(list.currentIndex(), c.currentAfter);
    // Captions alone would not show an operation that moved captions but left the links behind.
    ExpectLinksFollowCaptions(list);
}

// A removal that takes place resets the current index to -1, even when another item was current:
// RemoveFirst takes out A while B is current. A move carries the index along with the moved item,
// so MoveUpMiddle goes from 1 to 0. Replacing keeps the index. Positions outside the list, moving
// the first item up and moving the last one down change neither items nor index.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ListOperationTest,
    ::testing::Values(ListOpCase{"RemoveFirst", 3, 1, Op::Remove, 0, {"B", "C"}, -1},
                      ListOpCase{"RemoveLast", 3, 2, Op::Remove, 2, {"A", "B"}, -1},
                      ListOpCase{"RemoveOnly", 1, 0, Op::Remove, 0, {}, -1},
                      ListOpCase{"RemoveNegative", 3, 1, Op::Remove, -1, {"A", "B", "C"}, 1},
                      ListOpCase{"RemovePastEnd", 3, 1, Op::Remove, 3, {"A", "B", "C"}, 1},
                      ListOpCase{"RemoveFromEmpty", 0, -1, Op::Remove, 0, {}, -1},
                      ListOpCase{"MoveUpMiddle", 3, 1, Op::MoveUp, 1, {"B", "A", "C"}, 0},
                      ListOpCase{"MoveUpLast", 3, 2, Op::MoveUp, 2, {"A", "C", "B"}, 1},
                      ListOpCase{"MoveUpFirst", 3, 0, Op::MoveUp, 0, {"A", "B", "C"}, 0},
                      ListOpCase{"MoveUpNoCurrent", 3, -1, Op::MoveUp, -1, {"A", "B", "C"}, -1},
                      ListOpCase{"MoveUpPastEnd", 3, 2, Op::MoveUp, 3, {"A", "B", "C"}, 2},
                      ListOpCase{"MoveUpSingle", 1, 0, Op::MoveUp, 0, {"A"}, 0},
                      ListOpCase{"MoveDownFirst", 3, 0, Op::MoveDown, 0, {"B", "A", "C"}, 1},
                      ListOpCase{"MoveDownLast", 3, 2, Op::MoveDown, 2, {"A", "B", "C"}, 2},
                      ListOpCase{"MoveDownNoCurrent", 3, -1, Op::MoveDown, -1, {"A", "B", "C"}, -1},
                      ListOpCase{"MoveDownSingle", 1, 0, Op::MoveDown, 0, {"A"}, 0},
                      ListOpCase{"MoveDownEmpty", 0, -1, Op::MoveDown, 0, {}, -1},
                      ListOpCase{"ReplaceCurrent", 3, 1, Op::Replace, 1, {"A", "Z", "C"}, 1},
                      ListOpCase{"ReplaceOther", 3, 0, Op::Replace, 2, {"A", "B", "Z"}, 0},
                      ListOpCase{"ReplaceNegative", 3, 0, Op::Replace, -1, {"A", "B", "C"}, 0},
                      ListOpCase{"ReplacePastEnd", 3, 0, Op::Replace, 3, {"A", "B", "C"}, 0}),
    [](const ::testing::TestParamInfo<ListOpCase>& info) { return std::string(info.param.name); });

// The item beside the replaced one is checked as well, so that a replacement at the wrong position
// shows up.
TEST(MenuItemListTest, ReplacedItemTakesBothCaptionAndLink) {
    MenuItemList list = Lettered(2);
    list.ReplaceAt(1, MenuItem{"New", "https://example.org/?a=1&b=2"});
    EXPECT_EQ(list.ItemAt(1), (MenuItem{"New", "https://example.org/?a=1&b=2"}));
    EXPECT_EQ(list.ItemAt(0), (MenuItem{"A", "/a"}));
}

// B goes from position 1 to 2 and the current index goes with it, so the way back has to start
// from 2. Both order and index then end where they began.
TEST(MenuItemListTest, MoveDownThenMoveUpRestoresOrderWithItemCurrent) {
    MenuItemList list = Lettered(4);
    list.setCurrentIndex(1);
    list.MoveDown(1);
    ASSERT_EQ(Captions(list), (std::vector<std::string>{"A", "C", "B", "D"}));
    list.MoveUp(2);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(list.currentIndex(), 1);
}

// Moves count rows starting at first, in a list of five; to is the position of the block's first
// row after the move.
struct BlockMoveCase {
    const char* name;
    int first;
    int count;
    int to;
    std::vector<std::string> captions;
};

class BlockMoveTest : public ::testing::TestWithParam<BlockMoveCase> {};

// A block of rows lands with its first row at "to", in its own order; everything else keeps
// its order around it.
TEST_P(BlockMoveTest, MovesTheBlockWhole) {
    const BlockMoveCase& c = GetParam();
    MenuItemList list = Lettered(5);
    list.MoveRows(c.first, c.count, c.to);
    EXPECT_EQ(Captions(list), c.captions);
    ExpectLinksFollowCaptions(list);
}

// The target counts positions in the finished list. In TwoDownOverTwo, taking out A and B leaves
// C, D, E, and putting them back at 2 gives C, D, A, B, E. The whole block has to fit: two rows at
// 4 would need positions 4 and 5 in a list of five, so nothing changes, whereas a single row may
// go to 4.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockMoveTest,
    ::testing::Values(BlockMoveCase{"TwoUpOverOne", 2, 2, 1, {"A", "C", "D", "B", "E"}},
                      BlockMoveCase{"TwoDownOverTwo", 0, 2, 2, {"C", "D", "A", "B", "E"}},
                      BlockMoveCase{"OneToTheEnd", 0, 1, 4, {"B", "C", "D", "E", "A"}},
                      BlockMoveCase{"ToItsOwnPlace", 1, 3, 1, {"A", "B", "C", "D", "E"}},
                      BlockMoveCase{"PastTheEndChangesNothing", 3, 2, 4, {"A", "B", "C", "D", "E"}},
                      BlockMoveCase{
                          "EmptyBlockChangesNothing", 1, 0, 3, {"A", "B", "C", "D", "E"}}),
    [](const ::testing::TestParamInfo<BlockMoveCase>& info) {
        return std::string(info.param.name);
    });

// Positions from 0 to Count() are accepted, Count() itself meaning the end. A, B becomes C, A, B,
// then C, A, B, D, then C, E, A, B, D. With five items, 6 and -1 are both refused and the count
// stays.
TEST(MenuItemListTest, InsertPutsTheItemAtItsPositionAndRefusesOthers) {
    MenuItemList list = Lettered(2);
    list.Insert(0, MenuItem{"C", "/c"});
    list.Insert(3, MenuItem{"D", "/d"});
    list.Insert(1, MenuItem{"E", "/e"});
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"C", "E", "A", "B", "D"}));
    list.Insert(6, MenuItem{"F", "/f"});
    list.Insert(-1, MenuItem{"F", "/f"});
    EXPECT_EQ(list.Count(), 5);
}

TEST(MenuItemListTest, AppendAddsAtTheEndAndKeepsCurrentItem) {
    MenuItemList list = Lettered(2);
    list.setCurrentIndex(0);
    list.Append(MenuItem{"C", "/c"});
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.currentIndex(), 0);

    // Appending to an empty list does not make the new item current.
    MenuItemList empty = Lettered(0);
    empty.Append(MenuItem{"A", "/a"});
    EXPECT_EQ(Captions(empty), (std::vector<std::string>{"A"}));
    EXPECT_EQ(empty.currentIndex(), -1);
}

// Items are not required to differ, and blanks around the text are not trimmed.
TEST(MenuItemListTest, IdenticalItemsAndEmptyFieldsAreKept) {
    MenuItemList list = ListOf({{"", ""}, {"", ""}, {" x ", " y "}});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ItemAt(2), (MenuItem{" x ", " y "}));
}

// The valid range is -1 to Count() - 1. A refused value leaves the earlier index in place rather
// than clearing it, which is why 1 survives both 2 and -2.
TEST(MenuItemListTest, CurrentIndexOutsideTheListIsRefused) {
    MenuItemList list = Lettered(2);
    list.setCurrentIndex(1);
    list.setCurrentIndex(2);
    EXPECT_EQ(list.currentIndex(), 1);
    list.setCurrentIndex(-2);
    EXPECT_EQ(list.currentIndex(), 1);
    list.setCurrentIndex(-1);
    EXPECT_EQ(list.currentIndex(), -1);
}

// Reading has no neutral result to give back, so a position outside the list throws here, where
// the changing calls do nothing.
TEST(MenuItemListTest, ItemAtOutsideTheListThrows) {
    const MenuItemList list = Lettered(2);
    EXPECT_THROW(list.ItemAt(2), std::out_of_range);
    EXPECT_THROW(list.ItemAt(-1), std::out_of_range);
    EXPECT_THROW(Lettered(0).ItemAt(0), std::out_of_range);
}

// The position that the index names in a list of count items, if any.
std::optional<int> SelectedPosition(SelectedItemIndex index, int count) {
    std::optional<int> found;
    for (int p = 0; p < count; ++p) {
        // The loop runs on after a match instead of returning, because only then can a second
        // selected position be noticed.
        if (IsSelectedItem(index, p, count)) {
            EXPECT_FALSE(found.has_value()) << "two items selected";
            found = p;
        }
    }
    return found;
}

struct SelectedCase {
    SelectedItemIndex index;
    int count;
    std::optional<int> position;
};

class SelectedItemRuleTest : public ::testing::TestWithParam<SelectedCase> {};

TEST_P(SelectedItemRuleTest, NamesAtMostOneItemCountingFromOne) {
    const SelectedCase& c = GetParam();
    EXPECT_EQ(SelectedPosition(c.index, c.count), c.position);
}

// INT_MIN and INT_MAX are the values at which subtracting or adding one would overflow, so the
// rule has to cope with them. In an empty list even index 1 names nothing.
INSTANTIATE_TEST_SUITE_P(
    Indices, SelectedItemRuleTest,
    ::testing::Values(SelectedCase{0, 3, std::nullopt}, SelectedCase{1, 3, 0},
                      SelectedCase{2, 3, 1}, SelectedCase{3, 3, 2},
                      SelectedCase{4, 3, std::nullopt}, SelectedCase{-1, 3, std::nullopt},
                      SelectedCase{INT_MIN, 3, std::nullopt},
                      SelectedCase{INT_MAX, 3, std::nullopt}, SelectedCase{1, 0, std::nullopt},
                      SelectedCase{0, 0, std::nullopt}, SelectedCase{1, 1, 0}));

// The index names a place, not an item. With index 2 fixed, A, B, C selects B; after one removal
// B, C selects C; with C alone nothing is selected; appending D makes D the second item and so the
// selected one.
TEST(SelectedItemRuleTest, IndexFollowsThePositionThroughRemovalsAndAppends) {
    MenuItemList list = Lettered(3);
    const SelectedItemIndex index = 2;
    // Captures by reference, so each call looks at the list as it stands at that moment.
    auto selectedCaption = [&]() -> std::optional<std::string> {
        const auto p = SelectedPosition(index, list.Count());
        return p ? std::optional<std::string>(list.ItemAt(*p).caption) : std::nullopt;
    };
    EXPECT_EQ(selectedCaption(), "B");
    list.RemoveAt(0);
    EXPECT_EQ(selectedCaption(), "C");
    list.RemoveAt(0);
    EXPECT_EQ(selectedCaption(), std::nullopt);
    list.Append(MenuItem{"D", "/d"});
    EXPECT_EQ(selectedCaption(), "D");
}

// The leading "[none]" entry is what lines up the entry numbers with SelectedItemIndex, where 0
// means none.
TEST(SelectedItemChoicesTest, StartWithNoneThenEveryCaptionInOrder) {
    const MenuItemList list = ListOf({{"Home", "/"}, {"About", "/about"}});
    const std::vector<std::string> choices = SelectedItemChoices(list);
    EXPECT_EQ(choices, (std::vector<std::string>{"[none]", "Home", "About"}));
    // Choosing entry k sets the index to k, which names the item at k - 1.
    EXPECT_EQ(SelectedPosition(2, list.Count()), 1);
}

TEST(SelectedItemChoicesTest, EmptyListOffersOnlyNone) {
    EXPECT_EQ(SelectedItemChoices(Lettered(0)), (std::vector<std::string>{"[none]"}));
}

} // namespace
// levels are the values stored in the items, shown the levels expected for them, position by
// position, so both must have the same length.
struct ShownLevelsCase {
    const char* name;
    std::vector<int> levels;
    std::vector<int> shown;
};

void PrintTo(const ShownLevelsCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownLevelsTest : public ::testing::TestWithParam<ShownLevelsCase> {};

// Caption and link are the same for all items, as only the level matters here.
std::vector<MenuItem> WithLevels(const std::vector<int>& levels) {
    std::vector<MenuItem> items;
    for (const int level : levels) {
        items.push_back({"x", "/x", level});
    }
    return items;
}

// ShownLevels works on the whole list and ShownLevelAt on one position; both are held to the same
// expected values so that they cannot drift apart.
TEST_P(ShownLevelsTest, EachItemStandsAtMostOneLevelBelowTheItemAbove) {
    const std::vector<MenuItem> items = WithLevels(GetParam().levels);
    EXPECT_EQ(ShownLevels(items), GetParam().shown);
    for (int p = 0; p < static_cast<int>(items.size()); ++p) {
        EXPECT_EQ(ShownLevelAt(items, p), GetParam().shown[static_cast<std::size_t>(p)])
            << "at " << p;
    }
}

// The stored level of the items above decides, not their shown level. In {0, 2, 2, 1, 2} the first
// two 2s show as 1, and the second does not nest under the first; only after the stored 1 does a 2
// show as 2. Likewise, before the first stored 0 every item shows as 0, whatever precedes it.
INSTANTIATE_TEST_SUITE_P(
    Trees, ShownLevelsTest,
    ::testing::Values(
        ShownLevelsCase{"ValidThreeLevelTreeStays", {0, 1, 2, 2, 1, 0, 1}, {0, 1, 2, 2, 1, 0, 1}},
        ShownLevelsCase{"LevelTwoRightUnderATopEntryIsLevelOne", {0, 2, 2, 1, 2}, {0, 1, 1, 1, 2}},
        ShownLevelsCase{
            "NestedItemsWithoutATopEntryAboveAreTopEntries", {1, 2, 1, 0, 2}, {0, 0, 0, 0, 1}},
        ShownLevelsCase{"ANewTopEntryEndsTheLevelOneParent", {0, 1, 0, 2}, {0, 1, 0, 1}},
        ShownLevelsCase{"LevelsOutOfRangeCountAsTheNearest", {-3, 1, 7, 9}, {0, 1, 2, 2}},
        ShownLevelsCase{"EmptyList", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace larkspan
