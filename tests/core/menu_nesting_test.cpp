#include "generator/menu_nesting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkspan {
namespace {

MenuItemList WithLevels(const std::vector<int>& levels) {
    std::vector<MenuItem> items;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        items.push_back({"Item " + std::to_string(i), "/" + std::to_string(i), levels[i]});
    }
    return MenuItemList(std::move(items));
}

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
    ASSERT_EQ(tree.size(), 2U);
    EXPECT_EQ(std::vector<int>(tree[0].children().begin(), tree[0].children().end()),
              (std::vector<int>{1, 2}));
    EXPECT_TRUE(tree[1].children().empty());
}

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

} // namespace
} // namespace larkspan
