#include "generator/menu_generators.h"
#include "generator/page_file.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

using testing::ReadFileBytes;

// The reference pages were written out by hand, line by line, for the default settings and
// the start list ("Home" linking to "/").
struct GoldenCase {
    const char* name;
    GeneratedCode (*generate)();
    std::size_t lines;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

std::string GoldenPath(const char* name) {
    return std::string(LARKSPAN_GOLDEN_DIR) + "/" + name + "_default.expected";
}

class GoldenPageTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPageTest, DefaultPageMatchesTheReferenceByteForByte) {
    const std::string expected = ReadFileBytes(GoldenPath(GetParam().name));
    ASSERT_FALSE(expected.empty()) << GoldenPath(GetParam().name);
    // A checkout that turned CR LF into LF would make every comparison below meaningless.
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'),
              static_cast<std::ptrdiff_t>(GetParam().lines));
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\r'),
              static_cast<std::ptrdiff_t>(GetParam().lines));

    const GeneratedCode code = GetParam().generate();
    EXPECT_EQ(code.page.size(), GetParam().lines);
    EXPECT_EQ(LinesToText(code.page), expected);
}

TEST_P(GoldenPageTest, PreviewFileHoldsTheReferenceBytes) {
    const std::string path = WritePreviewFile(GetParam().generate().page);
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(GoldenPath(GetParam().name)));
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, GoldenPageTest,
    ::testing::Values(
        GoldenCase{"horizontal", [] { return GenerateHorizontalMenu(MenuItemList(), {}); }, 75},
        GoldenCase{"vertical", [] { return GenerateVerticalMenu(MenuItemList(), {}); }, 88},
        GoldenCase{"combobox", [] { return GenerateComboBoxMenu(MenuItemList(), {}); }, 38}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace larkspan
