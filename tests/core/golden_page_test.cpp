#include "files/preview_file_location.h"
#include "generator/template_registry.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace larkspan {
namespace {

using testing::ReadFileBytes;

// The reference page of each template, written out by hand line by line, for its default
// settings and the start list ("Home" linking to "/"), is golden/<id>_default.expected.
class GoldenPageTest : public ::testing::TestWithParam<const MenuTemplate*> {
protected:
    std::string GoldenPath() const {
        return std::string(LARKSPAN_GOLDEN_DIR) + "/" + GetParam()->id() + "_default.expected";
    }
    GeneratedCode Generate() const {
        return GetParam()->generate(MenuItemList(), GetParam()->defaults());
    }
};

TEST_P(GoldenPageTest, DefaultPageMatchesTheReferenceByteForByte) {
    const std::string expected = ReadFileBytes(GoldenPath());
    ASSERT_FALSE(expected.empty()) << GoldenPath();
    // A checkout that turned CR LF into LF would make every comparison below meaningless.
    const auto lines = std::count(expected.begin(), expected.end(), '\n');
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\r'), lines);

    const GeneratedCode code = Generate();
    EXPECT_EQ(static_cast<std::ptrdiff_t>(code.page.size()), lines);
    EXPECT_EQ(LinesToText(code.page), expected);
}

TEST_P(GoldenPageTest, PreviewFileHoldsTheReferenceBytes) {
    const std::string path = WritePreviewFile(Generate().page.text());
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(GoldenPath()));
    std::filesystem::remove(path);
}

// The line counts of the three first references, as written: a reference cut short by an
// edit would otherwise compare equal to a page cut short the same way.
TEST(GoldenPageSizeTest, FirstReferencesKeepTheirLineCounts) {
    for (const auto& [id, lines] : {std::pair<const char*, std::ptrdiff_t>{"horizontal", 75},
                                    {"vertical", 88},
                                    {"combobox", 38}}) {
        const std::string text =
            ReadFileBytes(std::string(LARKSPAN_GOLDEN_DIR) + "/" + id + "_default.expected");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lines) << id;
    }
}

std::vector<const MenuTemplate*> AllTemplates() {
    std::vector<const MenuTemplate*> all;
    for (const MenuTemplate& menuTemplate : Templates()) {
        all.push_back(&menuTemplate);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Templates, GoldenPageTest, ::testing::ValuesIn(AllTemplates()),
                         [](const ::testing::TestParamInfo<const MenuTemplate*>& info) {
                             return info.param->id();
                         });

} // namespace
} // namespace larkspan
