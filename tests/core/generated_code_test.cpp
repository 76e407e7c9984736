/*
 * Checks the list of text lines that generated code is built in, and the assembly of head and body
 * code into a full page. A list's text ends each line with CR LF, and copies and slices may share
 * one buffer, so many tests change, move or free one list and then look at the others. Small
 * helpers build lists with predictable lines, which lets a test recognise lines that are lost, out
 * of order or left over from another list. The assembly tests let a callback write the body
 * straight into the page and compare the outcome with a page put together from separate lists.
 */
#include "generator/generated_code.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace larkspan {
namespace {

// The two literals join into a single line; the blank that separates them is the last character of
// the first one.
const char* const kDoctype = R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" )"
                             R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)";

// prefix + first, prefix + (first + 1), ...: count lines.
Lines Numbered(const std::string& prefix, int count, int first = 1) {
    Lines lines;
    // The last number is first + count - 1, so a count of 4 from 4 gives 4, 5, 6 and 7.
    for (int i = first; i < first + count; ++i) {
        lines.push_back(prefix + std::to_string(i));
    }
    return lines;
}

TEST(LinesTest, EmptyListHasNoLinesAndNoText) {
    const Lines lines;
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.size(), 0u);
    EXPECT_EQ(lines.text(), "");
    EXPECT_EQ(lines.begin(), lines.end());
    EXPECT_EQ(lines, Lines{});
}

TEST(LinesTest, OneEmptyLineIsOneLineBreak) {
    Lines lines;
    // Without an argument this adds an empty line, which is not the same as adding nothing: the
    // text gains a line break and the list no longer equals an empty one.
    lines.emplace_back();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines.text(), "\r\n");
    EXPECT_EQ(lines, Lines{""});
    EXPECT_NE(lines, Lines{});
}

TEST(LinesTest, EveryWayOfAddingALineGivesTheSameList) {
    Lines added;
    added.push_back(std::string("<a href=\"x\">"));
    added.emplace_back(std::string_view(" \t"));
    added.emplace_back();
    // All pieces end up in one line, whatever string type each has, and an empty piece adds
    // nothing: the result is "<b>".
    added.push_back_joined("<", std::string("b"), std::string_view(">"), "");
    const Lines listed = {"<a href=\"x\">", " \t", "", "<b>"};
    EXPECT_EQ(added, listed);
    EXPECT_EQ(added.text(), "<a href=\"x\">\r\n \t\r\n\r\n<b>\r\n");
    EXPECT_EQ(added.front(), "<a href=\"x\">");
    EXPECT_EQ(added[1], " \t");
    EXPECT_EQ(added[2], "");
    EXPECT_EQ(added.back(), "<b>");
}

TEST(LinesTest, IterationYieldsTheLinesInOrderWithoutBreaks) {
    const Lines lines = {"first", "", "third"};
    std::vector<std::string> seen;
    for (std::string_view line : lines) {
        // The loop yields views into the list, so the lines are copied into strings of their own.
        seen.emplace_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "", "third"}));
}

TEST(LinesTest, EqualOnlyWithTheSameLinesInTheSameOrder) {
    const Lines ab = {"a", "b"};
    EXPECT_EQ(ab, (Lines{"a", "b"}));
    EXPECT_NE(ab, (Lines{"b", "a"}));
    // The same characters with the break elsewhere are a different list, and in the next check an
    // empty line at the end counts too.
    EXPECT_NE(ab, (Lines{"ab"}));
    EXPECT_NE(ab, (Lines{"a", "b", ""}));
    EXPECT_NE(ab, (Lines{"a"}));
}

TEST(LinesTest, CopiesAndGrowthKeepEveryLine) {
    Lines grown;
    // Far too little room for 5000 lines, so the list has to grow many times on the way.
    grown.reserve(1, 4);
    for (int i = 0; i < 5000; ++i) {
        grown.push_back_joined("line ", std::to_string(i));
    }
    const Lines copy = grown;
    // The move below empties this second copy, so that grown stays intact for the comparisons.
    Lines moved = grown;
    const Lines target = std::move(moved);
    ASSERT_EQ(target.size(), 5000u);
    EXPECT_EQ(target[0], "line 0");
    EXPECT_EQ(target[4999], "line 4999");
    EXPECT_EQ(copy, grown);
    EXPECT_EQ(target, grown);

    Lines appended = {"before"};
    appended.append(grown);
    ASSERT_EQ(appended.size(), 5001u);
    EXPECT_EQ(appended[1], "line 0");
    EXPECT_EQ(appended.back(), "line 4999");
    EXPECT_EQ(appended.text(), "before\r\n" + std::string(grown.text()));
}

TEST(LinesTest, ListOfSeveralMegabytesKeepsEveryLineThroughGrowthCopyAndAppend) {
    const std::string filler(100, 'x');
    Lines big;
    // Each line takes 100 bytes of filler, its number and a line break, about 6.4 million bytes in
    // all.
    for (int i = 0; i < 60000; ++i) {
        big.push_back_joined(std::to_string(i), filler);
    }
    ASSERT_EQ(big.size(), 60000u);
    EXPECT_EQ(big[0], "0" + filler);
    EXPECT_EQ(big[59999], "59999" + filler);
    const Lines page = AssemblePage({""}, big);
    // 60000 body lines, one head line and the 12 lines of the frame. The body starts at index 9 +
    // 1 = 10 and so ends at 60009, followed by the frame's empty line.
    ASSERT_EQ(page.size(), 60013u);
    EXPECT_EQ(page[10], "0" + filler);
    EXPECT_EQ(page[60009], "59999" + filler);
    EXPECT_EQ(page[60010], "");
    EXPECT_EQ(LinesToText(page).size(), page.text().size());
}

// Line i of Filled(tag, count): "<tag> <i> " and a filler, about 100 bytes in all.
std::string FilledLine(const std::string& tag, int i) {
    return tag + " " + std::to_string(i) + " " + std::string(90, 'f');
}

Lines Filled(const std::string& tag, int count) {
    Lines lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(FilledLine(tag, i));
    }
    return lines;
}

// Names only the first wrong line: the lists are too long to print whole.
void ExpectFilled(const Lines& lines, const std::string& tag, int count) {
    // A failed ASSERT leaves only this helper; the calling test goes on. It stands before the loop
    // because the loop indexes up to count.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (line != FilledLine(tag, i)) {
            ADD_FAILURE() << "line " << i << " is \"" << line.substr(0, 120) << "\"";
            return;
        }
    }
    // Compares the lists inside EXPECT_TRUE, as EXPECT_EQ would print both of them whole. The loop
    // has already matched each line's content, so a difference found here lies in what separates
    // the lines.
    EXPECT_TRUE(lines == Filled(tag, count)) << "the line breaks differ";
}

// Large buffers are reused after their list is gone: a list that gets one holds only its own
// lines, through growth, copies, moves and appends.
TEST(LinesTest, ListsBuiltAfterLargeListsWereFreedHoldOnlyTheirOwnLines) {
    for (int round = 0; round < 3; ++round) {
        // Gives "round", "round+" and "round++". Lines left in a buffer by an earlier round differ
        // in text and in length, so they cannot pass for lines of this one.
        const std::string tag = "round" + std::string(static_cast<std::size_t>(round), '+');
        for (int count : {3000, 20000, 60000, 5000}) {
            // The temporary is destroyed at the end of this statement, which leaves its buffer
            // free for the lists built next. Its tag appears in no expected list, so a leftover
            // line would show.
            Filled("gone", count); // built and freed at once
        }
        const Lines small = Filled(tag, 3000);
        ExpectFilled(small, tag, 3000);
        Lines large = Filled(tag, 60000);
        ExpectFilled(large, tag, 60000);

        const Lines copy = large;
        ExpectFilled(copy, tag, 60000);
        // The target already owns a large buffer of its own, so the move assignment has to let go
        // of that one as well as take over the other.
        Lines target = Filled("old", 20000);
        target = std::move(large);
        ExpectFilled(target, tag, 60000);
        // Goes from 60000 lines down to 3000; none of the longer list may remain at the end.
        target = small;
        ExpectFilled(target, tag, 3000);

        Lines appended = {"first"};
        // The copy was made before its source was moved away and the target reassigned, so this
        // also shows that it still holds all its lines.
        appended.append(copy);
        ASSERT_EQ(appended.size(), 60001u);
        EXPECT_TRUE(appended.text() == "first\r\n" + std::string(copy.text()));
        EXPECT_EQ(LinesToText(appended).size(), appended.text().size());
    }
}

// Each thread keeps freed buffers of its own; lists may still move between threads.
TEST(LinesTest, LargeListsBuiltAndFreedOnOtherThreadsStayIntact) {
    // Sized before the threads start and not resized while they run. Each thread writes only its
    // own element, so no lock is needed.
    std::vector<Lines> results(2);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&results, t] {
            const std::string tag = "thread" + std::to_string(t);
            for (int i = 0; i < 3; ++i) {
                ExpectFilled(Filled(tag, 20000), tag, 20000);
            }
            // Built on this thread but read and freed by the main one, which is the case where a
            // buffer changes threads.
            results[t] = Filled(tag, 30000);
        });
    }
    for (std::thread& thread : threads) {
        // The results may be read only after the join, and destroying a thread that was not joined
        // would end the program.
        thread.join();
    }
    for (std::size_t t = 0; t < results.size(); ++t) {
        ExpectFilled(results[t], "thread" + std::to_string(t), 30000);
    }
    results.clear(); // freed on this thread
    ExpectFilled(Filled("main", 30000), "main", 30000);
}

TEST(LinesTest, SliceHoldsTheChosenLinesAndOutlivesItsSource) {
    Lines source = Numbered("l", 10);
    // Takes a start index counted from 0 and a number of lines: 3 and 4 give l4 to l7. Starting at
    // the very end is allowed when no lines are asked for, as the third slice does.
    const Lines middle = source.slice(3, 4);
    const Lines last = source.slice(6, 4);
    const Lines none = source.slice(10, 0);
    // Drops the source's hold on the lines, so the slices have to keep them alive by themselves.
    source = Lines{};
    EXPECT_EQ(middle, Numbered("l", 4, 4));
    EXPECT_EQ(middle.text(), "l4\r\nl5\r\nl6\r\nl7\r\n");
    EXPECT_EQ(middle.front(), "l4");
    EXPECT_EQ(middle.back(), "l7");
    EXPECT_EQ(last, Numbered("l", 4, 7));
    // Counts from the start of the slice, not of the original list: last begins at l7, so index 1
    // is l8.
    EXPECT_EQ(last.slice(1, 2), Numbered("l", 2, 8));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.text(), "");
}

// Three lists that share one buffer: a source, a copy of it and a slice of lines 2 to 4.
struct SharedLists {
    // Has to be declared first: members are initialised in order of declaration, and the two below
    // are made from this one.
    Lines source = Numbered("s", 5);
    Lines copy = source;
    Lines slice = source.slice(1, 3);
};

struct ChangeCase {
    const char* name;
    // Applied to freshly built lists. The three texts after it are what each list must hold once
    // the change is done, including the lists it did not touch.
    std::function<void(SharedLists&)> change;
    std::string source;
    std::string copy;
    std::string slice;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedBufferTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SharedBufferTest, AChangeReachesOnlyTheListChanged) {
    SharedLists lists;
    GetParam().change(lists);
    EXPECT_EQ(lists.source.text(), GetParam().source);
    EXPECT_EQ(lists.copy.text(), GetParam().copy);
    EXPECT_EQ(lists.slice.text(), GetParam().slice);
}

// The text of the untouched source and copy, and below it that of the untouched slice. Rows build
// their expected texts from these by adding only what their change adds.
const std::string kFive = "s1\r\ns2\r\ns3\r\ns4\r\ns5\r\n";
const std::string kMiddle = "s2\r\ns3\r\ns4\r\n";

// Adding to the slice is the delicate case: its last line is s4, and s5 follows in the shared
// buffer, so writing in place would overwrite a line the source and copy still hold. Appending a
// list to itself must add the five lines it had at the start, although the list grows meanwhile.
// In the last row the slice alone keeps the buffer, and its text must still begin at s2 and
// continue after s4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedBufferTest,
    ::testing::Values(
        ChangeCase{"LineAddedToTheSource", [](SharedLists& l) { l.source.push_back("x"); },
                   kFive + "x\r\n", kFive, kMiddle},
        ChangeCase{"LineAddedToTheCopy", [](SharedLists& l) { l.copy.push_back("x"); }, kFive,
                   kFive + "x\r\n", kMiddle},
        ChangeCase{"LineAddedToTheSlice", [](SharedLists& l) { l.slice.push_back("x"); }, kFive,
                   kFive, kMiddle + "x\r\n"},
        ChangeCase{"SourceAppendedToTheSlice", [](SharedLists& l) { l.slice.append(l.source); },
                   kFive, kFive, kMiddle + kFive},
        ChangeCase{"SliceAppendedToTheSource", [](SharedLists& l) { l.source.append(l.slice); },
                   kFive + kMiddle, kFive, kMiddle},
        ChangeCase{"SourceAppendedToItself", [](SharedLists& l) { l.source.append(l.source); },
                   kFive + kFive, kFive, kMiddle},
        ChangeCase{"LinesAddedThroughAnAppender",
                   [](SharedLists& l) {
                       // The appender is gone when the lambda returns, before any of the texts is
                       // compared.
                       Lines::Appender appender(l.copy);
                       appender.push_back_joined("y", std::string("z"));
                   },
                   kFive, kFive + "yz\r\n", kMiddle},
        ChangeCase{"RoomReservedInTheSlice", [](SharedLists& l) { l.slice.reserve(100, 1000); },
                   kFive, kFive, kMiddle},
        ChangeCase{"SourceReplaced", [](SharedLists& l) { l.source = Lines{"new"}; }, "new\r\n",
                   kFive, kMiddle},
        ChangeCase{"LastHolderOfTheSlicesBufferAddsToIt",
                   [](SharedLists& l) {
                       l.source = Lines{};
                       l.copy = Lines{};
                       l.slice.push_back("x");
                   },
                   "", "", kMiddle + "x\r\n"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(LinesAppenderTest, AddsPastTheReservedRoomAfterTheLinesAlreadyHeld) {
    Lines lines = {"first"};
    lines.reserve(2, 16);
    {
        // The inner block ends the appender's life before the list is read or added to directly.
        Lines::Appender appender(lines);
        for (int i = 0; i < 20000; ++i) {
            appender.push_back_joined("line ", std::to_string(i), "");
        }
        // No pieces at all still make a line, an empty one. Together with "first" and the 20000
        // numbered lines that gives 20002.
        appender.push_back_joined();
    }
    ASSERT_EQ(lines.size(), 20002u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "line 0");
    EXPECT_EQ(lines[20000], "line 19999");
    EXPECT_EQ(lines.back(), "");
    lines.push_back("after");
    EXPECT_EQ(lines.size(), 20003u);
    EXPECT_EQ(lines.back(), "after");
}

TEST(LinesAppenderTest, StartsAnEmptyListAndAddsNothingWhenUnused) {
    Lines untouched = {"a"};
    { Lines::Appender appender(untouched); }
    EXPECT_EQ(untouched, Lines{"a"});

    Lines empty;
    {
        Lines::Appender appender(empty);
        appender.push_back_joined("only");
    }
    EXPECT_EQ(empty, Lines{"only"});
}

TEST(AssembleGeneratedCodeTest, BodyWrittenIntoThePageIsTheBodyCode) {
    const Lines head = {"", "h2"};
    const Lines body = Numbered("b", 1000);
    // The callback gets a page to which it adds only the body lines; the counts before it announce
    // how many lines and bytes those will be.
    const GeneratedCode code =
        AssembleGeneratedCode(head, body.size(), body.text().size(), [&body](Lines& page) {
            Lines::Appender lines(page);
            for (std::string_view line : body) {
                lines.push_back_joined(line);
            }
        });
    EXPECT_EQ(code.headCode, head);
    EXPECT_EQ(code.bodyCode, body);
    EXPECT_EQ(code.page, AssemblePage(head, body));
    // The body code is the page's own lines, not a second copy of them.
    const std::string_view page = code.page.text();
    // The body's text has to begin and end within the bytes of the page's text, which a separate
    // copy would not.
    EXPECT_GE(code.bodyCode.text().data(), page.data());
    EXPECT_LE(code.bodyCode.text().data() + code.bodyCode.text().size(), page.data() + page.size());
}

TEST(AssembleGeneratedCodeTest, BodyLargerThanAnnouncedStillFitsWhole) {
    const Lines body = Filled("body", 30000);
    // Announces one line of 10 bytes and then adds 30000 lines of about 100 bytes, so the
    // announced size may serve as a hint but not as a limit.
    const GeneratedCode code =
        AssembleGeneratedCode({"h"}, 1, 10, [&body](Lines& page) { page.append(body); });
    ExpectFilled(code.bodyCode, "body", 30000);
    EXPECT_EQ(code.page, AssemblePage({"h"}, body));
}

TEST(AssembleGeneratedCodeTest, ChangingOneTextLeavesTheOthersAsTheyWere) {
    // The announced 8 bytes are two lines of two letters, each with its two-byte line break.
    GeneratedCode code = AssembleGeneratedCode({"h"}, 2, 8, [](Lines& page) {
        page.push_back("b1");
        page.push_back("b2");
    });
    const GeneratedCode before = code;
    code.page.push_back("added");
    // In the page, b2 is followed by an empty line and the closing tags. The new line must not
    // land on top of them, which the checks of the page below would show.
    code.bodyCode.push_back("b3");
    EXPECT_EQ(code.bodyCode, (Lines{"b1", "b2", "b3"}));
    // 12 frame lines, one head line and two body lines make 15, and the added line is the
    // sixteenth.
    ASSERT_EQ(code.page.size(), 16u);
    EXPECT_EQ(code.page[11], "b2");
    EXPECT_EQ(code.page[12], "");
    EXPECT_EQ(code.page.back(), "added");
    EXPECT_EQ(before.bodyCode, (Lines{"b1", "b2"}));
    EXPECT_EQ(before.page, AssemblePage({"h"}, {"b1", "b2"}));
}

TEST(LinesTest, PrintsEachLineQuoted) {
    std::ostringstream out;
    // Quotes and the tab are escaped with a backslash, and the lone byte E9, which is not valid
    // UTF-8, appears as \xE9. No line break follows the last line.
    out << Lines{"a \"b\"", "", "\t\xE9"};
    EXPECT_EQ(out.str(), "3 lines\n  \"a \\\"b\\\"\"\n  \"\"\n  \"\\t\\xE9\"");
}

TEST(AssemblePageTest, WrapsHeadAndBodyInTheFixedFrame) {
    const Lines head = {"", "h2", "h3"};
    const Lines body = {"b1", "b2"};
    // Two empty lines follow the title: the first belongs to the frame, the second is the head
    // code's own first line.
    const Lines expected = {
        kDoctype,
        R"(<html xmlns="http://www.w3.org/1999/xhtml">)",
        "<head>",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />)",
        "<title>Untitled Document</title>",
        "",
        "",
        "h2",
        "h3",
        "</head>",
        "<body>",
        "",
        "b1",
        "b2",
        "",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(AssemblePage(head, body), expected);
}

TEST(AssemblePageTest, HeadOf58AndBodyOf5GiveSeventyFiveLines) {
    // One empty line and h2 to h58 make 58 head lines, so the number in each line is its place in
    // the head code. The page then has 12 + 58 + 5 = 75 lines.
    Lines head = {""};
    head.append(Numbered("h", 57, 2));
    ASSERT_EQ(head.size(), 58u);
    const Lines page = AssemblePage(head, Numbered("b", 5));
    ASSERT_EQ(page.size(), 75u);
    EXPECT_EQ(page[4], "<title>Untitled Document</title>");
    EXPECT_EQ(page[5], ""); // line 6
    EXPECT_EQ(page[6], ""); // line 7: the head code's own first line
    EXPECT_EQ(page[7], "h2");
    EXPECT_EQ(page[64], "</head>"); // line 7 + h
    EXPECT_EQ(page[66], "");        // line 9 + h
    EXPECT_EQ(page[67], "b1");      // line 10 + h
    EXPECT_EQ(page[71], "b5");
    EXPECT_EQ(page[72], "");
    EXPECT_EQ(page[74], "</html>");
}

TEST(AssemblePageTest, EmptyHeadAndBodyLeaveTheTwelveFixedLines) {
    const Lines page = AssemblePage({}, {});
    ASSERT_EQ(page.size(), 12u);
    EXPECT_EQ(page[0], kDoctype);
    EXPECT_EQ(page[6], "</head>");
    EXPECT_EQ(page[7], "<body>");
    // The frame puts one empty line before the body and one after it; with no body between them
    // they stand next to each other.
    EXPECT_EQ(page[8], "");
    EXPECT_EQ(page[9], "");
    EXPECT_EQ(page[11], "</html>");
}

TEST(AssemblePageTest, CopiesLinesUnchanged) {
    const Lines head = {" \t<x a=\"1\" & y> ", "Caf\xC3\xA9 \xE2\x98\x95"};
    const Lines body = {"  ", "\t"};
    const Lines page = AssemblePage(head, body);
    // The head code starts at index 6 whatever its length, and the body at 9 plus the number of
    // head lines, here 11.
    EXPECT_EQ(page[6], head[0]);
    EXPECT_EQ(page[7], head[1]);
    EXPECT_EQ(page[11], body[0]);
    EXPECT_EQ(page[12], body[1]);
}

struct TextCase {
    const char* name;
    Lines lines;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class LinesToTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LinesToTextTest, EndsEveryLineWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(LinesToText(GetParam().lines), GetParam().text);
}

// Bytes must pass through as they are: there is no byte order mark in front, and Latin-1 bytes
// that are not valid UTF-8 are neither escaped nor replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinesToTextTest,
    ::testing::Values(TextCase{"NoLines", {}, ""}, TextCase{"OneEmptyLine", {""}, "\r\n"},
                      TextCase{"TwoLines", {"a", "b"}, "a\r\nb\r\n"},
                      TextCase{"EmptyLinesBetween", {"", "x", "", ""}, "\r\nx\r\n\r\n\r\n"},
                      TextCase{"BlanksAndTabsKept", {" a ", "\t"}, " a \r\n\t\r\n"},
                      TextCase{
                          "Utf8BytesKeptNoBom", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9t\xC3\xA9\r\n"},
                      TextCase{"Latin1BytesKept", {"\xE9\xFF"}, "\xE9\xFF\r\n"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(LinesToTextTest, PageOfNLinesHasNLineBreaksAndStartsWithTheDoctype) {
    const Lines page = AssemblePage({"", "h"}, {"b"});
    const std::string text = LinesToText(page);
    std::size_t breaks = 0;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            ++breaks;
        }
    }
    EXPECT_EQ(breaks, page.size());
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix without scanning the text.
    EXPECT_EQ(text.rfind(kDoctype, 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

} // namespace
} // namespace larkspan
