#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// How a number token reads: a whole number within 64 signed bits, a whole number from 2^63 to
// 2^64 - 1, or anything else (a fraction, an exponent or a whole number beyond 64 bits).
enum class JsonNumberKind { kInteger, kBeyondInt64, kFloating };

// Parses one JSON value (RFC 8259, UTF-8) and hands each token to a handler as it is read,
// with the byte offset where the token starts: no tree is built and the text is passed once.
// The handler provides
//   void Null(std::size_t at);          void Boolean(std::size_t at, bool value);
//   void Number(std::size_t at, std::size_t end, JsonNumberKind kind, std::int64_t value);
//   void String(std::size_t at, std::string_view value);    (decoded; valid until the next call)
//   void Key(std::size_t at, std::string_view name);
//   void StartObject(std::size_t at);   void EndObject(std::size_t at);
//   void StartArray(std::size_t at);    void EndArray(std::size_t at);
//   [[noreturn]] void SyntaxError(std::size_t offset, const std::string& message);
//   [[noreturn]] void NumberOutOfRange(std::size_t at, std::size_t end);
// and stops the parse by throwing. Malformed text is refused with the message and at the offset
// that nlohmann::json's parser gives for it (the offset of the last byte read, or the size of
// the text at its end): project files were read with that parser, and the tests and the fuzz
// target hold the two to the same answers. As there, a NUL byte where a token may start ends
// the input, and a leading byte order mark is skipped.
template <typename Handler> class JsonEventParser {
public:
    JsonEventParser(std::string_view text, Handler& handler) : text_(text), handler_(handler) {}

    // Parses the value and checks that nothing but blanks follows it up to the end of the
    // input; returns where the input ended: the size of the text, or the offset of a NUL.
    std::size_t Parse() {
        Next();
        ParseValue();
        if (Next() != Token::kEndOfInput) {
            Refuse(Token::kEndOfInput, "value");
        }
        return last_;
    }

private:
    enum class Token {
        kUninitialized,
        kTrue,
        kFalse,
        kNull,
        kString,
        kNumber,
        kBeginArray,
        kBeginObject,
        kEndArray,
        kEndObject,
        kNameSeparator,
        kValueSeparator,
        kParseError,
        kEndOfInput,
        kLiteralOrValue,
    };

    static const char* TokenName(Token token) {
        switch (token) {
        case Token::kUninitialized:
            return "<uninitialized>";
        case Token::kTrue:
            return "true literal";
        case Token::kFalse:
            return "false literal";
        case Token::kNull:
            return "null literal";
        case Token::kString:
            return "string literal";
        case Token::kNumber:
            return "number literal";
        case Token::kBeginArray:
            return "'['";
        case Token::kBeginObject:
            return "'{'";
        case Token::kEndArray:
            return "']'";
        case Token::kEndObject:
            return "'}'";
        case Token::kNameSeparator:
            return "':'";
        case Token::kValueSeparator:
            return "','";
        case Token::kParseError:
            return "<parse error>";
        case Token::kEndOfInput:
            return "end of input";
        case Token::kLiteralOrValue:
            return "'[', '{', or a literal";
        }
        return "unknown token";
    }

    // --- Parser: the values, with a stack of the open containers (true: an array) -----------

    void ParseValue() {
        std::vector<bool> open;
        while (true) {
            switch (token_) {
            case Token::kBeginObject:
                handler_.StartObject(start_);
                if (Next() == Token::kEndObject) {
                    handler_.EndObject(start_);
                    break;
                }
                ReadKeyAndSeparator();
                open.push_back(false);
                Next();
                continue;
            case Token::kBeginArray:
                handler_.StartArray(start_);
                if (Next() == Token::kEndArray) {
                    handler_.EndArray(start_);
                    break;
                }
                open.push_back(true);
                continue;
            case Token::kNumber:
                ReadNumber();
                break;
            case Token::kFalse:
            case Token::kTrue:
                handler_.Boolean(start_, token_ == Token::kTrue);
                break;
            case Token::kNull:
                handler_.Null(start_);
                break;
            case Token::kString:
                handler_.String(start_, string_);
                break;
            case Token::kParseError:
                Refuse(Token::kUninitialized, "value");
            default:
                Refuse(Token::kLiteralOrValue, "value");
            }
            // A value has been read: close the containers it completes.
            while (true) {
                if (open.empty()) {
                    return;
                }
                if (open.back()) {
                    if (Next() == Token::kValueSeparator) {
                        Next();
                        break;
                    }
                    if (token_ != Token::kEndArray) {
                        Refuse(Token::kEndArray, "array");
                    }
                    handler_.EndArray(start_);
                    open.pop_back();
                    continue;
                }
                if (Next() == Token::kValueSeparator) {
                    Next();
                    ReadKeyAndSeparator();
                    Next();
                    break;
                }
                if (token_ != Token::kEndObject) {
                    Refuse(Token::kEndObject, "object");
                }
                handler_.EndObject(start_);
                open.pop_back();
            }
        }
    }

    // The current token is a key: hands it over and reads the ':' after it.
    void ReadKeyAndSeparator() {
        if (token_ != Token::kString) {
            Refuse(Token::kString, "object key");
        }
        handler_.Key(start_, string_);
        if (Next() != Token::kNameSeparator) {
            Refuse(Token::kNameSeparator, "object separator");
        }
    }

    void ReadNumber() {
        const std::size_t end = last_ + 1;
        if (numberKind_ == JsonNumberKind::kFloating) {
            // Only a number beyond the range of a double is refused; its value is not kept.
            static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
            const std::string digits(text_.substr(start_, end - start_));
            if (!std::isfinite(::strtod_l(digits.c_str(), nullptr, cLocale))) {
                handler_.NumberOutOfRange(start_, end);
            }
        }
        handler_.Number(start_, end, numberKind_, number_);
    }

    // Refuses the current token where the parser expected another (kUninitialized: no
    // expectation named), while reading context.
    [[noreturn]] void Refuse(Token expected, const char* context) {
        std::string message = "syntax error while parsing ";
        message += context;
        message += " - ";
        if (token_ == Token::kParseError) {
            message += error_;
            message += "; last read: '";
            AppendLastRead(message);
            message += '\'';
        } else {
            message += "unexpected ";
            message += TokenName(token_);
        }
        if (expected != Token::kUninitialized) {
            message += "; expected ";
            message += TokenName(expected);
        }
        Fail(message);
    }

    [[noreturn]] void Fail(const std::string& message) { handler_.SyntaxError(last_, message); }

    // The bytes read since the last string or number began, up to the last one read, with
    // control characters written as <U+XXXX>.
    void AppendLastRead(std::string& message) const {
        const std::size_t end = last_ < text_.size() ? last_ + 1 : text_.size();
        for (std::size_t i = lastReadStart_; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(text_[i]);
            if (byte <= 0x1F) {
                std::array<char, 9> escaped{};
                std::snprintf(escaped.data(), escaped.size(), "<U+%.4X>", byte);
                message += escaped.data();
            } else {
                message += static_cast<char>(byte);
            }
        }
    }

    // --- Lexer ------------------------------------------------------------------------------

    // Reads the next token into token_: start_ is where it starts, last_ the offset of its
    // last byte (of the offending byte for kParseError; the size of the text at its end).
    Token Next() {
        token_ = Scan();
        return token_;
    }

    Token Error(std::size_t at, const char* message) {
        last_ = at;
        error_ = message;
        return Token::kParseError;
    }

    unsigned char At(std::size_t offset) const { return static_cast<unsigned char>(text_[offset]); }

    Token Scan() {
        if (pos_ == 0 && !text_.empty() && At(0) == 0xEF) {
            for (std::size_t i = 1; i < 3; ++i) {
                if (i >= text_.size() || At(i) != (i == 1 ? 0xBB : 0xBF)) {
                    return Error(std::min(i, text_.size()),
                                 "invalid BOM; must be 0xEF 0xBB 0xBF if given");
                }
            }
            pos_ = 3;
        }
        while (pos_ < text_.size() && IsBlank(text_[pos_])) {
            ++pos_;
        }
        start_ = pos_;
        if (pos_ >= text_.size()) {
            last_ = text_.size();
            return Token::kEndOfInput;
        }
        last_ = pos_;
        switch (text_[pos_++]) {
        case '[':
            return Token::kBeginArray;
        case ']':
            return Token::kEndArray;
        case '{':
            return Token::kBeginObject;
        case '}':
            return Token::kEndObject;
        case ':':
            return Token::kNameSeparator;
        case ',':
            return Token::kValueSeparator;
        case 't':
            return ScanLiteral("true", Token::kTrue);
        case 'f':
            return ScanLiteral("false", Token::kFalse);
        case 'n':
            return ScanLiteral("null", Token::kNull);
        case '"':
            return ScanString();
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return ScanNumber();
        case '\0':
            return Token::kEndOfInput;
        default:
            return Error(start_, "invalid literal");
        }
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    Token ScanLiteral(std::string_view literal, Token token) {
        for (std::size_t i = 1; i < literal.size(); ++i) {
            const std::size_t at = start_ + i;
            if (at >= text_.size() || text_[at] != literal[i]) {
                return Error(std::min(at, text_.size()), "invalid literal");
            }
        }
        pos_ = start_ + literal.size();
        last_ = pos_ - 1;
        return token;
    }

    static bool IsDigit(std::size_t at, std::string_view text) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    }

    Token ScanNumber() {
        lastReadStart_ = start_;
        std::size_t at = start_;
        const bool negative = text_[at] == '-';
        if (negative) {
            ++at;
            if (!IsDigit(at, text_)) {
                return Error(std::min(at, text_.size()),
                             "invalid number; expected digit after '-'");
            }
        }
        // Whole part: "0" or digits not starting with 0.
        std::uint64_t magnitude = 0;
        bool overflow = false;
        const auto addDigit = [&](char digit) {
            const auto d = static_cast<std::uint64_t>(digit - '0');
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
                overflow = true;
            } else {
                magnitude = magnitude * 10 + d;
            }
        };
        if (text_[at] == '0') {
            ++at;
        } else {
            while (IsDigit(at, text_)) {
                addDigit(text_[at++]);
            }
        }
        bool floating = false;
        if (at < text_.size() && text_[at] == '.') {
            floating = true;
            ++at;
            if (!IsDigit(at, text_)) {
                return Error(std::min(at, text_.size()),
                             "invalid number; expected digit after '.'");
            }
            while (IsDigit(at, text_)) {
                ++at;
            }
        }
        if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
            floating = true;
            ++at;
            if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) {
                ++at;
                if (!IsDigit(at, text_)) {
                    return Error(std::min(at, text_.size()),
                                 "invalid number; expected digit after exponent sign");
                }
            } else if (!IsDigit(at, text_)) {
                return Error(std::min(at, text_.size()),
                             "invalid number; expected '+', '-', or digit after exponent");
            }
            while (IsDigit(at, text_)) {
                ++at;
            }
        }
        pos_ = at;
        last_ = at - 1;
        constexpr auto kInt64Max =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (floating || overflow || (negative && magnitude > kInt64Max + 1)) {
            numberKind_ = JsonNumberKind::kFloating;
            number_ = 0;
        } else if (negative) {
            numberKind_ = JsonNumberKind::kInteger;
            number_ = magnitude == kInt64Max + 1 ? std::numeric_limits<std::int64_t>::min()
                                                 : -static_cast<std::int64_t>(magnitude);
        } else if (magnitude > kInt64Max) {
            numberKind_ = JsonNumberKind::kBeyondInt64;
            number_ = 0;
        } else {
            numberKind_ = JsonNumberKind::kInteger;
            number_ = static_cast<std::int64_t>(magnitude);
        }
        return Token::kNumber;
    }

    // What a string byte asks of the scanner.
    enum Class : unsigned char {
        kPlain,     // kept as it is
        kQuote,     // ends the string
        kBackslash, // starts an escape
        kControl,   // refused: must be escaped
        kLead2,     // C2..DF: one more byte 80..BF
        kLeadE0,    // A0..BF 80..BF
        kLead3,     // E1..EC, EE..EF: 80..BF 80..BF
        kLeadED,    // 80..9F 80..BF
        kLeadF0,    // 90..BF 80..BF 80..BF
        kLead4,     // F1..F3: 80..BF 80..BF 80..BF
        kLeadF4,    // 80..8F 80..BF 80..BF
        kIllFormed, // 80..C1, F5..FF
    };

    static constexpr std::array<Class, 256> kClasses = [] {
        std::array<Class, 256> classes{};
        for (int b = 0; b < 256; ++b) {
            Class c = kPlain;
            if (b < 0x20) {
                c = kControl;
            } else if (b == '"') {
                c = kQuote;
            } else if (b == '\\') {
                c = kBackslash;
            } else if (b < 0x80) {
                c = kPlain;
            } else if (b < 0xC2) {
                c = kIllFormed;
            } else if (b <= 0xDF) {
                c = kLead2;
            } else if (b == 0xE0) {
                c = kLeadE0;
            } else if (b == 0xED) {
                c = kLeadED;
            } else if (b <= 0xEF) {
                c = kLead3;
            } else if (b == 0xF0) {
                c = kLeadF0;
            } else if (b <= 0xF3) {
                c = kLead4;
            } else if (b == 0xF4) {
                c = kLeadF4;
            } else {
                c = kIllFormed;
            }
            classes[static_cast<std::size_t>(b)] = c;
        }
        return classes;
    }();

    // Checks the continuation bytes of the character at `at` against ranges (pairs of
    // inclusive bounds, one pair per byte); returns the offset past the character, or 0 after
    // setting the error.
    std::size_t Continuation(std::size_t at, std::initializer_list<unsigned char> ranges) {
        std::size_t next = at + 1;
        for (auto range = ranges.begin(); range != ranges.end(); range += 2, ++next) {
            if (next >= text_.size() || At(next) < range[0] || At(next) > range[1]) {
                Error(std::min(next, text_.size()), "invalid string: ill-formed UTF-8 byte");
                return 0;
            }
        }
        return next;
    }

    static int HexValue(unsigned char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    }

    // The code unit of the four hex digits after the "\u" whose 'u' is at `at`, or -1 after
    // setting the error.
    int CodeUnit(std::size_t at) {
        int unit = 0;
        for (std::size_t i = at + 1; i <= at + 4; ++i) {
            const int digit = i < text_.size() ? HexValue(At(i)) : -1;
            if (digit < 0) {
                Error(std::min(i, text_.size()),
                      "invalid string: '\\u' must be followed by 4 hex digits");
                return -1;
            }
            unit = unit * 16 + digit;
        }
        return unit;
    }

    void AppendUtf8(std::uint32_t code) {
        if (code < 0x80) {
            decoded_ += static_cast<char>(code);
        } else if (code < 0x800) {
            decoded_ += static_cast<char>(0xC0 | (code >> 6));
            decoded_ += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            decoded_ += static_cast<char>(0xE0 | (code >> 12));
            decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded_ += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            decoded_ += static_cast<char>(0xF0 | (code >> 18));
            decoded_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded_ += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Decodes the escape whose backslash is at `at` into decoded_; returns the offset past it,
    // or 0 after setting the error.
    std::size_t Escape(std::size_t at) {
        const std::size_t letter = at + 1;
        if (letter >= text_.size()) {
            Error(text_.size(), "invalid string: forbidden character after backslash");
            return 0;
        }
        switch (text_[letter]) {
        case '"':
            decoded_ += '"';
            return letter + 1;
        case '\\':
            decoded_ += '\\';
            return letter + 1;
        case '/':
            decoded_ += '/';
            return letter + 1;
        case 'b':
            decoded_ += '\b';
            return letter + 1;
        case 'f':
            decoded_ += '\f';
            return letter + 1;
        case 'n':
            decoded_ += '\n';
            return letter + 1;
        case 'r':
            decoded_ += '\r';
            return letter + 1;
        case 't':
            decoded_ += '\t';
            return letter + 1;
        case 'u':
            break;
        default:
            Error(letter, "invalid string: forbidden character after backslash");
            return 0;
        }
        const int high = CodeUnit(letter);
        if (high < 0) {
            return 0;
        }
        if (high >= 0xDC00 && high <= 0xDFFF) {
            Error(letter + 4,
                  "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
            return 0;
        }
        if (high < 0xD800 || high > 0xDBFF) {
            AppendUtf8(static_cast<std::uint32_t>(high));
            return letter + 5;
        }
        constexpr const char* kUnpaired =
            "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
        for (std::size_t offset = letter + 5; offset <= letter + 6; ++offset) {
            if (offset >= text_.size() || text_[offset] != (offset == letter + 5 ? '\\' : 'u')) {
                Error(std::min(offset, text_.size()), kUnpaired);
                return 0;
            }
        }
        const int low = CodeUnit(letter + 6);
        if (low < 0) {
            return 0;
        }
        if (low < 0xDC00 || low > 0xDFFF) {
            Error(letter + 10, kUnpaired);
            return 0;
        }
        AppendUtf8(0x10000 + ((static_cast<std::uint32_t>(high) - 0xD800) << 10) +
                   (static_cast<std::uint32_t>(low) - 0xDC00));
        return letter + 11;
    }

    Token ScanString() {
        lastReadStart_ = start_;
        std::size_t at = start_ + 1;
        std::size_t run = at; // start of the bytes not yet copied to decoded_
        bool escaped = false;
        while (true) {
            while (at < text_.size() && kClasses[At(at)] == kPlain) {
                ++at;
            }
            if (at >= text_.size()) {
                return Error(text_.size(), "invalid string: missing closing quote");
            }
            std::size_t next = 0;
            switch (kClasses[At(at)]) {
            case kPlain:
                break;
            case kQuote:
                if (escaped) {
                    decoded_.append(text_.substr(run, at - run));
                    string_ = decoded_;
                } else {
                    string_ = text_.substr(run, at - run);
                }
                pos_ = at + 1;
                last_ = at;
                return Token::kString;
            case kBackslash:
                if (!escaped) {
                    decoded_.clear();
                    escaped = true;
                }
                decoded_.append(text_.substr(run, at - run));
                next = Escape(at);
                run = next;
                break;
            case kControl:
                return ControlCharacter(at);
            case kLead2:
                next = Continuation(at, {0x80, 0xBF});
                break;
            case kLeadE0:
                next = Continuation(at, {0xA0, 0xBF, 0x80, 0xBF});
                break;
            case kLead3:
                next = Continuation(at, {0x80, 0xBF, 0x80, 0xBF});
                break;
            case kLeadED:
                next = Continuation(at, {0x80, 0x9F, 0x80, 0xBF});
                break;
            case kLeadF0:
                next = Continuation(at, {0x90, 0xBF, 0x80, 0xBF, 0x80, 0xBF});
                break;
            case kLead4:
                next = Continuation(at, {0x80, 0xBF, 0x80, 0xBF, 0x80, 0xBF});
                break;
            case kLeadF4:
                next = Continuation(at, {0x80, 0x8F, 0x80, 0xBF, 0x80, 0xBF});
                break;
            case kIllFormed:
                return Error(at, "invalid string: ill-formed UTF-8 byte");
            }
            if (next == 0) {
                return Token::kParseError;
            }
            at = next;
        }
    }

    Token ControlCharacter(std::size_t at) {
        static constexpr std::array<const char*, 32> kNames = {
            "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
            "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
            "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        const unsigned char byte = At(at);
        const char* shortForm = byte == 0x08   ? "b"
                                : byte == 0x09 ? "t"
                                : byte == 0x0A ? "n"
                                : byte == 0x0C ? "f"
                                : byte == 0x0D ? "r"
                                               : nullptr;
        std::array<char, 128> message{};
        if (shortForm != nullptr) {
            std::snprintf(message.data(), message.size(),
                          "invalid string: control character U+%.4X (%s) must be escaped to "
                          "\\u%.4X or \\%s",
                          byte, kNames[byte], byte, shortForm);
        } else {
            std::snprintf(message.data(), message.size(),
                          "invalid string: control character U+%.4X (%s) must be escaped to "
                          "\\u%.4X",
                          byte, kNames[byte], byte);
        }
        controlMessage_ = message.data();
        return Error(at, controlMessage_.c_str());
    }

    std::string_view text_;
    Handler& handler_;

    std::size_t pos_ = 0;           // where the next token is looked for
    std::size_t start_ = 0;         // where the current token starts
    std::size_t last_ = 0;          // the last byte read (the size of the text at its end)
    std::size_t lastReadStart_ = 0; // where the last string or number began
    Token token_ = Token::kUninitialized;
    const char* error_ = "";
    std::string controlMessage_;

    std::string_view string_; // the current string token, decoded
    std::string decoded_;     // its bytes when it holds escapes
    JsonNumberKind numberKind_ = JsonNumberKind::kInteger;
    std::int64_t number_ = 0;
};

} // namespace larkspan
