/*
 * Checks how a flat list of items with levels is turned into a tree that refers to items by their
 * position. NestItems knows two depths and gives each top entry a count of children, while
 * GroupItems knows three and gives each top entry its groups, each with its own count. Both rely
 * on descendants standing directly after their parent in the list.
 */
#include "generator/menu_nesting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// Numbers the captions and links by position, so the items differ from each other.
MenuItemList WithLevels(const std::vector<int>& levels) {
    std::vector<MenuItem> items;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        items.push_back({"Item " + std::to_string(i), "/" + std::to_string(i), levels[i]});
    }
    return MenuItemList(std::move(items));
}

// Each tree element is written as a position and a number of children.
struct NestingCase {
    const char* name;
    std::vector<int> levels;
    std::vector<TopEntry> tree;
};

void PrintTo(const NestingCase& c, std::ostream* os) {
    *os << c.name;
}

class NestItemsTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestItemsTest, LevelOneItemsBelongToTheNearestLevelZeroItemAbove) {
    EXPECT_EQ(NestItems(WithLevels(GetParam().levels)), GetParam().tree);
}

TEST(NestItemsTest, ChildrenAreThePositionsRightAfterTheirParent) {
    const std::vector<TopEntry> tree = NestItems(WithLevels({0, 1, 1, 0}));
    // Must stop the test on a wrong size, since tree[0] and tree[1] are read next.
    ASSERT_EQ(tree.size(), 2U);
    EXPECT_EQ(std::vector<int>(tree[0].children().begin(), tree[0].children().end()),
              (std::vector<int>{1, 2}));
    EXPECT_TRUE(tree[1].children().empty());
}

// In TwoLevels, {1, 2} is the item at 1 with the children 2 and 3, so the next top entry is at 4.
// Levels above 1 count as 1 here, levels below 0 as 0. A nested item with no level 0 item above it
// becomes a top entry, but takes no children itself: {1, 1, 0, 1} starts with two childless
// entries.
INSTANTIATE_TEST_SUITE_P(
    Lists, NestItemsTest,
    ::testing::Values(NestingCase{"Empty", {}, {}},
                      NestingCase{"Flat", {0, 0, 0}, {{0, 0}, {1, 0}, {2, 0}}},
                      NestingCase{
                          "TwoLevels", {0, 0, 1, 1, 0, 0}, {{0, 0}, {1, 2}, {4, 0}, {5, 0}}},
                      NestingCase{"LevelOneFirstIsTop", {1, 1, 0, 1}, {{0, 0}, {1, 0}, {2, 1}}},
                      NestingCase{"DeeperLevelsNestOnce", {0, 2, 7}, {{0, 2}}},
                      NestingCase{"NegativeIsTop", {0, -1, 1}, {{0, 0}, {1, 1}}}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

// A top entry and its groups, as a test writes them out.
struct EntryWithGroups {
    int position = 0;
    std::vector<MenuGroup> groups;

    // Lets whole trees be compared with EXPECT_EQ, groups included.
    friend bool operator==(const EntryWithGroups&, const EntryWithGroups&) = default;
};

struct GroupingCase {
    const char* name;
    std::vector<int> levels;
    std::vector<EntryWithGroups> tree;
};

void PrintTo(const GroupingCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupItemsTest : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(GroupItemsTest, LevelTwoItemsBelongToTheNearestLevelOneItemAbove) {
    const GroupedItems tree = GroupItems(WithLevels(GetParam().levels));
    std::vector<EntryWithGroups> written;
    for (const GroupedEntry& entry : tree.entries) {
        const std::span<const MenuGroup> groups = tree.groupsOf(entry);
        // A span only views its elements and has no equality operator, so the groups are copied
        // into a vector.
        written.push_back({entry.position, std::vector<MenuGroup>(groups.begin(), groups.end())});
    }
    EXPECT_EQ(written, GetParam().tree);
    // The entries cover the list, each one ending where the next begins.
    for (std::size_t e = 0; e < tree.entries.size(); ++e) {
        // In ThreeLevels the entry at 0 ends at 5, where the next one begins, and the entry at 5
        // ends at 7, the list size.
        EXPECT_EQ(tree.end(tree.entries[e]), e + 1 < tree.entries.size()
                                                 ? tree.entries[e + 1].position
                                                 : static_cast<int>(GetParam().levels.size()));
    }
}

// In ThreeLevels, {1, 2} is the group at 1 with the items 2 and 3, and {4, 0} a group without
// items. A level 2 item with no level 1 item above it under its top entry becomes a group itself,
// so {0, 2, 2} gives two empty groups.
INSTANTIATE_TEST_SUITE_P(
    Lists, GroupItemsTest,
    ::testing::Values(
        GroupingCase{"Empty", {}, {}}, GroupingCase{"Flat", {0, 0}, {{0, {}}, {1, {}}}},
        GroupingCase{"ThreeLevels", {0, 1, 2, 2, 1, 0, 1}, {{0, {{1, 2}, {4, 0}}}, {5, {{6, 0}}}}},
        GroupingCase{"LevelTwoUnderATopEntryIsAGroup", {0, 2, 2}, {{0, {{1, 0}, {2, 0}}}}},
        GroupingCase{"NestedItemsWithoutATopEntryAreTopEntries",
                     {2, 1, 0, 1, 7},
                     {{0, {}}, {1, {}}, {2, {{3, 1}}}}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace larkspan
