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

INSTANTIATE_TEST_SUITE_P(
    Lists, NestItemsTest,
    ::testing::Values(
        NestingCase{"Empty", {}, {}}, NestingCase{"Flat", {0, 0, 0}, {{0, {}}, {1, {}}, {2, {}}}},
        NestingCase{"TwoLevels", {0, 0, 1, 1, 0, 0}, {{0, {}}, {1, {2, 3}}, {4, {}}, {5, {}}}},
        NestingCase{"LevelOneFirstIsTop", {1, 1, 0, 1}, {{0, {}}, {1, {}}, {2, {3}}}},
        NestingCase{"DeeperLevelsNestOnce", {0, 2, 7}, {{0, {1, 2}}}},
        NestingCase{"NegativeIsTop", {0, -1, 1}, {{0, {}}, {1, {2}}}}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace larkspan
