// Project texts made to break a reader: deep nesting, numbers beyond a double, NUL characters,
// huge keys and values, endless sources. Each is refused with one bounded line naming the place.

#include "model/error.h"
#include "project/project_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace larkspan {
namespace {

namespace fs = std::filesystem;

// A count of 0 gives an empty string. The reserve makes room for the whole result first, so long
// inputs are built without repeated reallocation.
std::string Repeat(std::string_view text, std::size_t count) {
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// Gives balanced nesting: depth 2 yields [[]] for brackets and {"a": {"a": 1}} for braces.
std::string Nested(char open, char close, std::size_t depth) {
    // Objects can't be nested by repeating the brace alone: each level needs a key, and the
    // innermost key needs a value, here 1.
    if (open == '{') {
        return Repeat("{\"a\": ", depth) + "1" + std::string(depth, close);
    }
    return std::string(depth, open) + std::string(depth, close);
}

struct HostileCase {
    std::string name;
    // Rows that hold NUL bytes build this with an explicit length, as a plain literal would end at
    // the first NUL.
    std::string json;
    // Found in the message.
    std::string message;
};

void PrintTo(const HostileCase& row, std::ostream* os) {
    *os << row.name;
}

class HostileProjectTest : public ::testing::TestWithParam<HostileCase> {};

// ParseProject has to throw an Error. Another exception type isn't caught here, so the test fails
// on that as well.
TEST_P(HostileProjectTest, IsRefusedWithOneShortLineNamingTheProblem) {
    try {
        ParseProject(GetParam().json, "evil.json");
        // Reached only when ParseProject returns, meaning that the hostile text was accepted.
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        // The second argument of ParseProject is the name that the message puts in front, so no
        // file called evil.json has to exist.
        EXPECT_TRUE(message.starts_with("evil.json: ")) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
        // OneLine leaves a text that is already one line as it is, so equality shows that no raw
        // line break from the input reached the message.
        EXPECT_EQ(OneLine(message), message) << "already one line";
        // The inputs run to 100000 bytes and more, so this bound fails if a message quotes a whole
        // key, value or number.
        EXPECT_LT(message.size(), 700u) << message;
    }
}

// A reader that called itself once per level would need 80000 nested calls here, so these rows
// also guard against running out of stack.
constexpr std::size_t kDeep = 80000;

// Positions count from 1 and name the first byte of the wrong value: in {"horizontal":
// {"className": [ the bracket is column 30. The last row never closes its arrays, yet the expected
// message is about item 1, so the refusal has to come at the wrong value and not at the end of the
// text.
INSTANTIATE_TEST_SUITE_P(
    Nesting, HostileProjectTest,
    ::testing::Values(
        HostileCase{"ArrayAsFieldValue",
                    R"({"horizontal": {"className": )" + Nested('[', ']', kDeep) + "}}",
                    R"(field "className" must be a string, not array (line 1, column 30))"},
        HostileCase{"ObjectAsSelectedItem",
                    R"({"combobox": {"selectedItem": )" + Nested('{', '}', kDeep) + "}}",
                    R"(field "selectedItem" must be an integer from -2147483648 to 2147483647,)"
                    R"( not object (line 1, column 31))"},
        HostileCase{"ArrayAsTheProject", Nested('[', ']', kDeep),
                    "the project must be a JSON object, not array (line 1, column 1)"},
        HostileCase{"ArrayAsAnItem", R"({"items": )" + Nested('[', ']', kDeep) + "}",
                    "item 1 must be an object with \"caption\" and \"link\", not array "
                    "(line 1, column 12)"},
        HostileCase{"ArrayAsCaption",
                    R"({"items": [{"caption": )" + Nested('[', ']', kDeep) + "}]}",
                    R"(item 1: "caption" must be a string, not array (line 1, column 24))"},
        HostileCase{"UnderAnUnknownKeyBeforeTheFormat",
                    R"({"sections": )" + Nested('[', ']', kDeep) + R"(, "format": 2})",
                    R"(unknown key "sections")"},
        HostileCase{"AsTheFormat", R"({"format": )" + Nested('[', ']', kDeep) + "}",
                    R"("format" must be a whole number from 1, not array (line 1, column 12))"},
        HostileCase{"UnclosedArrays", R"({"items": [)" + std::string(kDeep, '['),
                    "item 1 must be an object"}),
    [](const auto& info) { return info.param.name; });

// The column is that of the number's first byte, as in column 33 for 1e400 in the first row. The
// mantissa row overflows without an exponent: 1 and 400 zeros is far above the largest double,
// about 1.8e308. The last row is different: 99999999999999999999 fits a double but not 64 bits, so
// it is the field's own check that refuses it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, HostileProjectTest,
    ::testing::Values(
        HostileCase{"OverflowInAField", R"({"horizontal": {"selectedItem": 1e400}})",
                    "invalid JSON at line 1, column 33: number 1e400 is out of range"},
        HostileCase{"NegativeOverflow", "{\n\"format\": -1e400}",
                    "invalid JSON at line 2, column 11: number -1e400 is out of range"},
        HostileCase{"OverflowAsALevel",
                    R"({"items": [{"caption": "A", "link": "/", "level": 2e308}]})",
                    "number 2e308 is out of range"},
        HostileCase{"OverflowWithAHugeMantissa",
                    R"({"combobox": {"selectedItem": 1)" + std::string(400, '0') + "}}",
                    "is out of range"},
        HostileCase{"BeyondSixtyFourBitsAsSelectedItem",
                    R"({"combobox": {"selectedItem": 99999999999999999999}})",
                    "not 99999999999999999999"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Nul, HostileProjectTest,
    ::testing::Values(
        HostileCase{"AfterTheProject", std::string("{}\0{\"items\": 5}", 15),
                    "invalid JSON at line 1, column 3: NUL character after the project"},
        HostileCase{"AfterBlanks", std::string("{}\n \0", 5),
                    "invalid JSON at line 2, column 2: NUL character after the project"},
        HostileCase{"BetweenTokens", std::string("{\"items\": \0[]}", 14),
                    "invalid JSON at line 1, column 11: NUL character"},
        HostileCase{"First", std::string("\0{}", 3),
                    "invalid JSON at line 1, column 1: NUL character"},
        HostileCase{"InsideAString", std::string("{\"items\": [{\"caption\": \"a\0b\"", 28),
                    "invalid JSON at line 1, column 26"},
        HostileCase{"EscapedInAValue", R"({"items": [{"caption": "a\u0000", "link": "/"}]})",
                    R"(item 1: "caption" holds a line break or NUL character)"}),
    [](const auto& info) { return info.param.name; });

// Names and numbers are cut after kQuotedBytes bytes and end in one character that marks the cut.
// The number's excerpt is its 1 and kQuotedBytes - 1 zeros. For two-byte characters after the x, a
// limit of 10 would keep x and four characters, 9 bytes, because a fifth would not fit whole. The
// bad escape keeps the tail instead, since the fault is there: 58 c and the two bytes of \q make
// 60.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, HostileProjectTest,
    ::testing::Values(
        HostileCase{"UnknownKey", "{\"" + std::string(100000, 'k') + "\": 1}",
                    "unknown key \"" + std::string(kQuotedBytes, 'k') + "\xE2\x80\xA6\""},
        HostileCase{"UnknownField", R"({"vertical": {")" + std::string(100000, 'f') + R"(": "1"}})",
                    "unknown field \"" + std::string(kQuotedBytes, 'f') + "\xE2\x80\xA6\""},
        HostileCase{"UnknownTemplate", R"({"template": ")" + std::string(100000, 't') + "\"}",
                    "unknown template \"" + std::string(kQuotedBytes, 't') + "\xE2\x80\xA6\""},
        // 2-byte characters with the cut at an odd byte: the excerpt ends before the character.
        HostileCase{"MultiByteKey", "{\"x" + Repeat("\xC3\xA9", 50000) + "\": 1}",
                    "unknown key \"x" + Repeat("\xC3\xA9", (kQuotedBytes - 1) / 2) +
                        "\xE2\x80\xA6\""},
        HostileCase{"NumberAsALevel",
                    R"({"items": [{"caption": "A", "link": "/", "level": 1)" +
                        std::string(100000, '0') + "}]}",
                    "number 1" + std::string(kQuotedBytes - 1, '0') +
                        "\xE2\x80\xA6 is out of range"},
        HostileCase{"BadEscapeAtTheEndOfALongString",
                    R"({"items": [{"caption": ")" + std::string(100000, 'c') + R"(\q"}]})",
                    "forbidden character after backslash; last read: '\xE2\x80\xA6" +
                        std::string(58, 'c') + "\\q'"},
        HostileCase{"BadUtf8AtTheEndOfALongString",
                    R"({"items": [{"caption": ")" + std::string(100000, 'c') + "\xFF\"}]}",
                    "ill-formed UTF-8 byte"}),
    [](const auto& info) { return info.param.name; });

// Characters that would reorder or break the line on a terminal are escaped in the message.
TEST(HostileProjectMessageTest, EscapesBidirectionalControlsAndSeparatorsFromTheInput) {
    try {
        // The literal is split after each escaped character because a hex escape takes in all hex
        // digits that follow: \xAE with b right behind it would be read as one longer escape.
        ParseProject("{\"a\xE2\x80\xAE"
                     "b\xE2\x80\xA8"
                     "c\xC2\x85"
                     "d\xE2\x81\xA6"
                     "e\": 1}",
                     "p");
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(R"(unknown key "a\u202Eb\u2028c\u0085d\u2066e")"),
                  std::string::npos)
            << error.what();
    }
}

// Gives each test a new directory of its own, so that the files of one run can't disturb another.
class ProjectSizeLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X in place, so it needs this writable string
        // and not a temporary or a literal.
        std::string pattern = (fs::temp_directory_path() / "larkspan-limit-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only after mkdtemp has succeeded. TearDown runs even when SetUp fails, and then
        // finds an empty path, for which remove_all has nothing to remove.
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The message of the Error that LoadProject throws.
    static std::string RefusalOf(const std::string& path, std::size_t maxBytes) {
        try {
            LoadProject(path, maxBytes);
        } catch (const Error& error) {
            EXPECT_EQ(error.status(), ExitStatus::kBadInput) << error.what();
            return error.what();
        }
        // Reached when the file loaded after all. The empty string returned next makes the
        // caller's comparison fail too, which shows which call it was.
        ADD_FAILURE() << "read";
        return {};
    }

    fs::path dir_;
};

// Whatever would never end or would read as endless NULs is refused before a byte is read.
TEST_F(ProjectSizeLimitTest, EndlessSourcesAreRefusedBeforeTheyAreRead) {
    // The limit is 1 MiB, but the message expected names the kind of file and not its size, so the
    // kind has to be checked before the bytes are counted.
    EXPECT_EQ(RefusalOf("/dev/zero", std::size_t{1} << 20),
              R"(cannot read project file "/dev/zero": it is a device, not a project file)");
    const fs::path fifo = dir_ / "fifo.json";
    // Nothing opens this pipe for writing, so a loader that simply opened it for reading would
    // block and the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(RefusalOf(fifo.string(), kMaxProjectBytes),
              "cannot read project file \"" + fifo.string() +
                  "\": it is a named pipe (FIFO), not a project file");
    // As large as the limit, but never written: it would read as a gigabyte of NULs.
    const fs::path sparse = dir_ / "sparse.json";
    // The temporary stream closes at the end of this statement, so the two bytes are in the file
    // before it is resized.
    std::ofstream(sparse, std::ios::binary) << "{}";
    // Growing the file this way leaves a hole after the two bytes where the file system allows it,
    // so the test needs hardly any disk space.
    fs::resize_file(sparse, kMaxProjectBytes);
    EXPECT_EQ(RefusalOf(sparse.string(), kMaxProjectBytes),
              "cannot read project file \"" + sparse.string() +
                  "\": it is a sparse file (stretches never written read as NUL bytes), not a "
                  "project file");
    // One byte over the limit changes the answer from the sparse message to the size message,
    // which fixes the order of the two checks.
    fs::resize_file(sparse, kMaxProjectBytes + 1);
    EXPECT_EQ(RefusalOf(sparse.string(), kMaxProjectBytes),
              sparse.string() + ": the project is larger than 1 GiB, the most a project may hold");
}

TEST_F(ProjectSizeLimitTest, AFileMayBeAsLargeAsTheLimitButNotLarger) {
    const std::string json = R"({"items": [{"caption": "A", "link": "/a"}]})";
    const fs::path path = dir_ / "p.json";
    std::ofstream(path, std::ios::binary) << json;
    // The limit includes its own value: the text is 43 bytes long, so a limit of 43 reads it and
    // finds its one item.
    EXPECT_EQ(LoadProject(path.string(), json.size()).items.Count(), 1);
    // With a limit of 42 the same file is refused, and the message gives this limit as "42 bytes".
    EXPECT_EQ(RefusalOf(path.string(), json.size() - 1),
              path.string() + ": the project is larger than " + std::to_string(json.size() - 1) +
                  " bytes, the most a project may hold");
}

} // namespace
} // namespace larkspan
