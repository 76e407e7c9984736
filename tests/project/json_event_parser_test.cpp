// The JSON event parser of project files, against nlohmann::json's parser as the reference:
// the same texts accepted with the same events, the same texts refused at the same byte with
// the same message.

#include "project/json_event_parser.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// What one parse gave: every event as a line, or the refusal.
struct Outcome {
    // Left empty on a refusal by both Ours and Reference, so events seen before the fault play no
    // part in a comparison.
    std::vector<std::string> events;
    bool refused = false;
    std::size_t offset = 0; // the last byte read when refused
    std::string message;

    // Compares all four members, so a single EXPECT_EQ of two outcomes covers acceptance, events,
    // offset and message.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
    if (outcome.refused) {
        *os << "refused at " << outcome.offset << ": " << outcome.message;
    } else {
        *os << "accepted:";
        // Brackets keep the events apart, as a string or key event may hold spaces itself.
        for (const std::string& event : outcome.events) {
            *os << " [" << event << "]";
        }
    }
}

// Thrown by Recorder to leave the parser at the fault and caught in Ours. It isn't derived from
// std::exception, so a handler for that type would miss it.
struct Refusal {
    std::size_t offset;
    std::string message;
};

// Stands in for the message on both sides, so for numbers too large for a double the parsers are
// compared by offset alone and not by wording.
constexpr const char* kOutOfRange = "number out of range";

// The handler that JsonEventParser calls while it reads. It turns each call into the same text
// that ReferenceRecorder writes for the matching call, so a change of wording in one has to be
// made in the other. Offsets of accepted values are dropped, because the reference's event calls
// carry none.
class Recorder {
public:
    std::vector<std::string> events;

    void Null(std::size_t) { events.push_back("null"); }
    void Boolean(std::size_t, bool value) { events.push_back(value ? "true" : "false"); }
    // The value is used only for kInteger; the other two kinds are recorded without their digits.
    void Number(std::size_t, std::size_t, JsonNumberKind kind, std::int64_t value) {
        switch (kind) {
        case JsonNumberKind::kInteger:
            events.push_back("integer " + std::to_string(value));
            break;
        case JsonNumberKind::kBeyondInt64:
            events.push_back("beyond int64");
            break;
        case JsonNumberKind::kFloating:
            events.push_back("floating");
            break;
        }
    }
    void String(std::size_t, std::string_view value) {
        // Copies the bytes out of the view, so the record doesn't depend on how long the parser
        // keeps them. NUL bytes are copied too, as the view carries its length.
        events.push_back("string " + std::string(value));
    }
    void Key(std::size_t, std::string_view name) { events.push_back("key " + std::string(name)); }
    void StartObject(std::size_t) { events.push_back("{"); }
    void EndObject(std::size_t) { events.push_back("}"); }
    void StartArray(std::size_t) { events.push_back("["); }
    void EndArray(std::size_t) { events.push_back("]"); }
    // Must not return, so it throws, and the exception ends Parse at the first fault.
    [[noreturn]] void SyntaxError(std::size_t offset, const std::string& message) {
        throw Refusal{offset, message};
    }
    // The reference parser reports the number's last byte.
    [[noreturn]] void NumberOutOfRange(std::size_t, std::size_t end) {
        // end is one past the number: in [1e400] the number takes bytes 1 to 5, end is 6 and the
        // offset recorded is 5.
        throw Refusal{end - 1, kOutOfRange};
    }
};

// Runs the parser under test. The recorder is declared outside the try block, so its events are
// still there when Parse has returned.
Outcome Ours(std::string_view text) {
    Recorder recorder;
    Outcome outcome;
    try {
        JsonEventParser(text, recorder).Parse();
    } catch (const Refusal& refusal) {
        // Builds a new outcome with an empty event list, which matches the clearing done in
        // Reference.
        return {{}, true, refusal.offset, refusal.message};
    }
    outcome.events = std::move(recorder.events);
    return outcome;
}

// The handler passed to nlohmann's sax_parse, which requires these method names and signatures.
// Returning true lets the parse go on and false stops it, so only parse_error returns false.
class ReferenceRecorder {
public:
    using Json = nlohmann::json;
    Outcome outcome;

    bool null() { return Add("null"); }
    bool boolean(bool value) { return Add(value ? "true" : "false"); }
    // The library calls this for whole numbers with a minus sign that fit 64 bits, so -0 arrives
    // here and is recorded as "integer 0".
    bool number_integer(Json::number_integer_t value) {
        return Add("integer " + std::to_string(value));
    }
    // Whole numbers without a sign arrive here up to 2^64 - 1, while Recorder has only a signed
    // 64-bit value to write. Those above the signed maximum therefore become "beyond int64":
    // 9223372036854775807 is still written as an integer and 9223372036854775808 is not. From 2^64
    // on the library reports a floating number instead.
    bool number_unsigned(Json::number_unsigned_t value) {
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return Add(value > kMax ? "beyond int64" : "integer " + std::to_string(value));
    }
    // The value is left out because Recorder isn't given one for floating numbers either, so the
    // two are compared by kind only.
    bool number_float(Json::number_float_t, const Json::string_t&) { return Add("floating"); }
    bool string(Json::string_t& value) { return Add("string " + value); }
    // JSON text has no binary values; the method is here because the library's handler interface
    // demands it.
    bool binary(Json::binary_t&) { return Add("binary"); }
    bool start_object(std::size_t) { return Add("{"); }
    bool key(Json::string_t& name) { return Add("key " + name); }
    bool end_object() { return Add("}"); }
    bool start_array(std::size_t) { return Add("["); }
    bool end_array() { return Add("]"); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) {
        outcome.refused = true;
        // The library counts the bytes read, so the last byte read has the index one lower: for
        // [1,] the fault is at the fourth byte, offset 3. Zero is kept as it is, since subtracting
        // from it would wrap around to a huge value.
        outcome.offset = position == 0 ? 0 : position - 1;
        std::string_view message = error.what();
        // Cuts the library's bracketed exception name and number from the front of the text, up to
        // and including "] ".
        message.remove_prefix(message.find("] ") + 2);
        // Syntax errors go on with "parse error at line ..., column ...: ", which is cut as well
        // because the offset already holds the place. Out-of-range errors have no such part, hence
        // the test.
        if (message.starts_with("parse error")) {
            message.remove_prefix(message.find(": ") + 2);
        }
        // 406 is the library's id for a number that overflows a double.
        outcome.message = error.id == 406 ? kOutOfRange : std::string(message);
        return false;
    }

private:
    // Returns true so that each event method can record and tell the library to go on in one
    // statement.
    bool Add(std::string event) {
        outcome.events.push_back(std::move(event));
        return true;
    }
};

// Runs the reference parser on the same text and brings its result into the form that Ours gives.
Outcome Reference(std::string_view text) {
    ReferenceRecorder recorder;
    // The returned bool isn't needed, because parse_error has already noted a refusal in the
    // outcome. By default the library also refuses text left over after the first value, which the
    // rows with a second value rely on.
    nlohmann::json::sax_parse(text.begin(), text.end(), &recorder);
    if (recorder.outcome.refused) {
        // Events from before the fault were recorded as they came; they are dropped here so that a
        // refusal equals the one from Ours.
        recorder.outcome.events.clear();
    }
    return recorder.outcome;
}

// --- Refusals, each with its message written out --------------------------------------------

struct RefusalCase {
    std::string name;
    std::string text;
    // Counted from 0. When the input ends too early it equals the length of the text: the four
    // bytes of [tru give 4.
    std::size_t offset;
    std::string message;
};

void PrintTo(const RefusalCase& row, std::ostream* os) {
    *os << row.name;
}

class JsonRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(JsonRefusalTest, IsRefusedAtTheFaultWithTheReferenceMessage) {
    const RefusalCase& row = GetParam();
    const Outcome ours = Ours(row.text);
    EXPECT_TRUE(ours.refused);
    EXPECT_EQ(ours.offset, row.offset);
    EXPECT_EQ(ours.message, row.message);
    // The checks above hold the parser to the table; this one holds the table to the library, so a
    // change of the library's messages shows up here.
    EXPECT_EQ(ours, Reference(row.text)) << "the reference parser disagrees";
}

// Adds the context that the parser names for faults found where a value is expected. Rows for
// faults in arrays, objects, keys or separators write out their own context.
std::string ValueError(const std::string& detail) {
    return "syntax error while parsing value - " + detail;
}

// The offset is that of the byte that proves the fault: in [1, nope] the n could still begin null,
// so the o at offset 5 is the first wrong byte. The "last read" part can begin before the faulty
// token, at the last string or number, which is why that row quotes '1, no'. Control characters in
// it are written out, such as <U+000A> for a line feed.
INSTANTIATE_TEST_SUITE_P(
    Structure, JsonRefusalTest,
    ::testing::Values(
        RefusalCase{"Empty", "", 0,
                    ValueError("unexpected end of input; expected '[', '{', or a literal")},
        RefusalCase{"OnlyBlanks", " \n", 2,
                    ValueError("unexpected end of input; expected '[', '{', or a literal")},
        RefusalCase{"UnknownWord", "[1, nope]", 5,
                    ValueError("invalid literal; last read: '1, no'")},
        RefusalCase{"LastReadStartsAtTheLastString", "{\"a\":\n x}", 7,
                    ValueError("invalid literal; last read: '\"a\":<U+000A> x'")},
        RefusalCase{"CutLiteral", "[tru", 4, ValueError("invalid literal; last read: '[tru'")},
        RefusalCase{"TrailingComma", "[1,]", 3,
                    ValueError("unexpected ']'; expected '[', '{', or a literal")},
        RefusalCase{"MissingComma", "[1 2]", 3,
                    "syntax error while parsing array - unexpected number literal; expected ']'"},
        RefusalCase{"KeyNotAString", "{1: 2}", 1,
                    "syntax error while parsing object key - unexpected number literal; expected "
                    "string literal"},
        RefusalCase{"MissingColon", "{\"a\" 1}", 5,
                    "syntax error while parsing object separator - unexpected number literal; "
                    "expected ':'"},
        RefusalCase{"UnclosedObject", "{\"a\": 1", 7,
                    "syntax error while parsing object - unexpected end of input; expected '}'"},
        RefusalCase{"SecondValue", "{} []", 3, ValueError("unexpected '['; expected end of input")},
        RefusalCase{"Comment", "{} // x", 3,
                    ValueError("invalid literal; last read: '{} /'; expected end of input")},
        RefusalCase{"BrokenByteOrderMark", "\xEF\xBB{}", 2,
                    ValueError("invalid BOM; must be 0xEF 0xBB 0xBF if given; last read: "
                               "'\xEF\xBB{'")}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonRefusalTest,
    ::testing::Values(
        RefusalCase{"Unclosed", "[\"ab", 4,
                    ValueError("invalid string: missing closing quote; last read: '\"ab'")},
        RefusalCase{"UnknownEscape", "[\"a\\x\"]", 4,
                    ValueError("invalid string: forbidden character after backslash; last read: "
                               "'\"a\\x'")},
        RefusalCase{"BackslashAtTheEnd", "[\"a\\", 4,
                    ValueError("invalid string: forbidden character after backslash; last read: "
                               "'\"a\\'")},
        RefusalCase{"ShortUnicodeEscape", "[\"\\u12G4\"]", 6,
                    ValueError("invalid string: '\\u' must be followed by 4 hex digits; last "
                               "read: '\"\\u12G'")},
        RefusalCase{"LowSurrogateFirst", "[\"\\uDC00\"]", 7,
                    ValueError("invalid string: surrogate U+DC00..U+DFFF must follow "
                               "U+D800..U+DBFF; last read: '\"\\uDC00'")},
        RefusalCase{"HighSurrogateAlone", "[\"\\uD800x\"]", 8,
                    ValueError("invalid string: surrogate U+D800..U+DBFF must be followed by "
                               "U+DC00..U+DFFF; last read: '\"\\uD800x'")},
        RefusalCase{"HighSurrogateThenAnotherEscape", "[\"\\uD800\\n\"]", 9,
                    ValueError("invalid string: surrogate U+D800..U+DBFF must be followed by "
                               "U+DC00..U+DFFF; last read: '\"\\uD800\\n'")},
        RefusalCase{"HighSurrogateThenNoLow", "[\"\\uD800\\u0041\"]", 13,
                    ValueError("invalid string: surrogate U+D800..U+DBFF must be followed by "
                               "U+DC00..U+DFFF; last read: '\"\\uD800\\u0041'")},
        RefusalCase{"RawLineFeed", "[\"a\nb\"]", 3,
                    ValueError("invalid string: control character U+000A (LF) must be escaped "
                               "to \\u000A or \\n; last read: '\"a<U+000A>'")},
        RefusalCase{"RawUnitSeparator", "[\"\x1F\"]", 2,
                    ValueError("invalid string: control character U+001F (US) must be escaped "
                               "to \\u001F; last read: '\"<U+001F>'")},
        RefusalCase{"ContinuationByteFirst", "[\"\x80\"]", 2,
                    ValueError("invalid string: ill-formed UTF-8 byte; last read: '\"\x80'")},
        RefusalCase{"OverlongTwoBytes", "[\"\xC0\xAF\"]", 2,
                    ValueError("invalid string: ill-formed UTF-8 byte; last read: '\"\xC0'")},
        RefusalCase{"EncodedSurrogate", "[\"\xED\xA0\x80\"]", 3,
                    ValueError("invalid string: ill-formed UTF-8 byte; last read: '\"\xED\xA0'")},
        RefusalCase{"BeyondU10FFFF", "[\"\xF4\x90\x80\x80\"]", 3,
                    ValueError("invalid string: ill-formed UTF-8 byte; last read: '\"\xF4\x90'")},
        RefusalCase{"CutCharacterAtTheEnd", "[\"\xE2\x82", 4,
                    ValueError("invalid string: ill-formed UTF-8 byte; last read: "
                               "'\"\xE2\x82'")}),
    [](const auto& info) { return info.param.name; });

// A missing digit is noticed at the byte that stands in its place, so "last read" includes the
// closing bracket. 01 is no fault inside the number: 0 is complete, and the 1 at offset 2 is then
// a second value without a comma. Overflow points at the number's last byte, which is 401 for 401
// digits after the bracket.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonRefusalTest,
    ::testing::Values(
        RefusalCase{"MinusAlone", "[-]", 2,
                    ValueError("invalid number; expected digit after '-'; last read: '-]'")},
        RefusalCase{"NoDigitAfterThePoint", "[1.]", 3,
                    ValueError("invalid number; expected digit after '.'; last read: '1.]'")},
        RefusalCase{"NoExponent", "[1e]", 3,
                    ValueError("invalid number; expected '+', '-', or digit after exponent; "
                               "last read: '1e]'")},
        RefusalCase{"NoDigitAfterTheExponentSign", "[1e+]", 4,
                    ValueError("invalid number; expected digit after exponent sign; last read: "
                               "'1e+]'")},
        RefusalCase{"LeadingZero", "[01]", 2,
                    "syntax error while parsing array - unexpected number literal; expected ']'"},
        RefusalCase{"PlusSign", "[+1]", 1, ValueError("invalid literal; last read: '[+'")},
        RefusalCase{"BeyondADouble", "[1e400]", 5, kOutOfRange},
        RefusalCase{"NegativeBeyondADouble", "[-1.5e309]", 8, kOutOfRange},
        RefusalCase{"WholeNumberBeyondADouble", "[1" + std::string(400, '0') + "]", 401,
                    kOutOfRange}),
    [](const auto& info) { return info.param.name; });

// --- Accepted texts --------------------------------------------------------------------------

struct AcceptCase {
    std::string name;
    std::string text;
    // Written in the words of Recorder, one entry for each call, so an empty object takes two
    // entries, "{" and "}".
    std::vector<std::string> events;
};

void PrintTo(const AcceptCase& row, std::ostream* os) {
    *os << row.name;
}

class JsonAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(JsonAcceptTest, GivesTheEventsOfTheReference) {
    const Outcome ours = Ours(GetParam().text);
    EXPECT_FALSE(ours.refused) << ours.message;
    EXPECT_EQ(ours.events, GetParam().events);
    // Both sides have to agree beyond the table, so a wrong row can't pass just because the parser
    // makes the same mistake.
    EXPECT_EQ(ours, Reference(GetParam().text)) << "the reference parser disagrees";
}

INSTANTIATE_TEST_SUITE_P(
    Values, JsonAcceptTest,
    ::testing::Values(
        AcceptCase{"Nested",
                   " {\"a\": [true, false, null, {}], \"b\": {\"c\": []}}\r\n",
                   {"{", "key a", "[", "true", "false", "null", "{", "}", "]", "key b", "{",
                    "key c", "[", "]", "}", "}"}},
        AcceptCase{"Escapes",
                   R"(["\" \\ \/ \b \f \n \r \t"])",
                   {"[", "string \" \\ / \b \f \n \r \t", "]"}},
        AcceptCase{"UnicodeEscapes",
                   R"(["\u0041\u00e9\u20AC\uD83D\uDE00", "\u0000"])",
                   {"[", "string A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                    std::string("string \0", 8), "]"}},
        AcceptCase{"Utf8AtEveryLength",
                   "[\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xF0\x90\x80\x80"
                   "\xF4\x8F\xBF\xBF\"]",
                   {"[",
                    "string \x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xF0\x90\x80"
                    "\x80\xF4\x8F\xBF\xBF",
                    "]"}},
        AcceptCase{"Numbers",
                   "[0, -0, 42, -9223372036854775808, 9223372036854775807, "
                   "9223372036854775808, 18446744073709551616, -9223372036854775809, 1.5, "
                   "-2E-3, 1e-400]",
                   {"[", "integer 0", "integer 0", "integer 42", "integer -9223372036854775808",
                    "integer 9223372036854775807", "beyond int64", "floating", "floating",
                    "floating", "floating", "floating", "]"}},
        AcceptCase{"ByteOrderMark", "\xEF\xBB\xBF[]", {"[", "]"}},
        AcceptCase{"NulEndsTheInput", std::string("[]\0 x", 5), {"[", "]"}},
        AcceptCase{"ScalarAtTheTop", "\"a\"", {"string a"}}),
    [](const auto& info) { return info.param.name; });

// --- Every small fault in a few texts --------------------------------------------------------

// Each seed with every byte replaced by each of these, with every byte removed and cut after
// every byte: both parsers must agree on each.
constexpr std::string_view kReplacements =
    std::string_view("\"\\{}[]:,0-.eE+utfnx \n\t\0\x01\x7F\x80\xBF\xC2\xE0\xED\xF0\xF4\xFF", 32);

// The starting texts for the fault test. Between them they hold keys, nesting, escapes, a
// surrogate pair, multi-byte characters, a byte order mark, literals and several forms of number,
// so that a changed byte can land inside each of these.
const std::string kSeeds[] = {
    R"({"format": 1, "template": "horizontal", "items": [{"caption": "A\u00e9\"", "link": "/", "level": 1}]})",
    "{\"horizontal\": {\"selectedItem\": -12, \"x\": [1.5e3, true, false, null]}}",
    "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\", \"\\uD83D\\uDE00\\u00FF\\/\", 0.0e-1, -0]",
    "\xEF\xBB\xBF{\"a\":{\"b\":[[],{}]}}",
};

TEST(JsonEventParserTest, AgreesWithTheReferenceOnEverySmallFault) {
    int compared = 0;
    // Uses EXPECT, so a mismatch doesn't stop the loops and one run lists all the texts that
    // differ.
    const auto compare = [&](const std::string& text) {
        ++compared;
        const Outcome ours = Ours(text);
        const Outcome reference = Reference(text);
        // PrintToString writes unprintable bytes as escapes, which keeps the broken texts readable
        // in the log.
        EXPECT_EQ(ours, reference) << "text: " << ::testing::PrintToString(text);
    };
    for (const std::string& seed : kSeeds) {
        // The seed itself comes first, since the cuts below stop short of the full text.
        compare(seed);
        for (std::size_t at = 0; at < seed.size(); ++at) {
            for (const char replacement : kReplacements) {
                // Starts again from the seed each time, so a text differs from it in one byte at
                // most.
                std::string text = seed;
                text[at] = replacement;
                compare(text);
            }
            // Joins what is before and after the byte. For the last byte at + 1 equals the size,
            // where substr gives an empty string and does not throw.
            compare(seed.substr(0, at) + seed.substr(at + 1));
            // Keeps the bytes before this one, so the first round compares the empty text.
            compare(seed.substr(0, at));
        }
    }
    // Guards the test itself: with the seeds or replacements gone the loops would compare almost
    // nothing and still pass.
    EXPECT_GT(compared, 8000);
}

// Texts strung together from pieces of JSON at random (the same ones on every run).
TEST(JsonEventParserTest, AgreesWithTheReferenceOnTextsOfRandomPieces) {
    const std::vector<std::string> pieces = {"{",
                                             "}",
                                             "[",
                                             "]",
                                             ":",
                                             ",",
                                             " ",
                                             "\n",
                                             "\"",
                                             "\"a\"",
                                             "\\",
                                             "\\u",
                                             "D83D",
                                             "\\uDE00",
                                             "00e9",
                                             "\\n",
                                             "\\x",
                                             "0",
                                             "1",
                                             "-",
                                             "+",
                                             ".",
                                             "e",
                                             "E",
                                             "9223372036854775808",
                                             "1e400",
                                             "true",
                                             "fals",
                                             "null",
                                             "\xC3",
                                             "\xA9",
                                             "\xE2\x82",
                                             "\xF0",
                                             "\xED\xA0",
                                             "\x01",
                                             std::string(1, '\0'),
                                             "\xEF\xBB\xBF",
                                             "/"};
    // The fixed seed makes a failure repeatable. The standard fixes the engine's numbers but not
    // how uniform_int_distribution maps them, so another standard library may produce other texts.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> count(1, 14);
    // Both bounds are included, hence size() - 1; size() itself would index past the end.
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // The number of pieces is drawn once, when the loop starts, and lies between 1 and 14, so
        // the text has at least one piece.
        for (std::size_t n = count(random); n > 0; --n) {
            text += pieces[piece(random)];
        }
        const Outcome ours = Ours(text);
        const Outcome reference = Reference(text);
        // ASSERT ends the test at the first difference, so the log holds one text to look into and
        // not up to 20000.
        ASSERT_EQ(ours, reference) << "text: " << ::testing::PrintToString(text);
    }
}

} // namespace
} // namespace larkspan
