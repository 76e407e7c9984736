/*
 * Escapes texts for HTML, replaces links that run script with "#", and checks values meant for
 * class names, CSS, font lists, language tags and visible text. EscapeHtml and SafeHref wrap the
 * Append functions, which add to the caller's string, so both forms give the same output. The
 * Check functions leave the value as it is and return an empty string when they accept it,
 * otherwise one message for the user.
 */
#include "generator/safe_markup.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace larkspan {

namespace {

// Fixed ranges are used here and in the next two helpers because isalpha and its kin depend on the
// locale and are undefined for negative char values.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the well-formed UTF-8 sequence of a non-ASCII character at text[at], or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII characters, so they fall through to
    // 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The narrower limits shut out overlong forms after 0xF0 and code points above U+10FFFF
        // after 0xF4.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        // Only the second byte has the narrowed range; later ones take 0x80 to 0xBF.
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// True for an empty value, so callers that need some text test for that themselves. Bytes outside
// ASCII fail unless punctuation lists them.
bool OnlyCharacters(std::string_view value, std::string_view punctuation) {
    return std::all_of(value.begin(), value.end(), [punctuation](char c) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || punctuation.find(c) != std::string_view::npos;
    });
}

} // namespace

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    AppendEscapedHtml(escaped, text);
    return escaped;
}

void AppendEscapedHtml(std::string& out, std::string_view text) {
    // Runs without a special character, the whole text as a rule, are appended in one piece.
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string_view reference;
        switch (text[at]) {
        case '&':
            reference = "&amp;";
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '"':
            reference = "&quot;";
            break;
        case '\'':
            reference = "&#39;";
            break;
        default:
            // Goes on with the for loop, so the character joins the current run. For "a<b" the run
            // "a" is written at index 1, then the reference, and the tail "b" after the loop.
            continue;
        }
        out.append(text.substr(runStart, at - runStart));
        out.append(reference);
        runStart = at + 1;
    }
    out.append(text.substr(runStart));
}

// Expects the link as the user gave it, before escaping. A blank followed by "Java", a tab and
// "Script:x" is collected as "javascript" and gives true.
bool HasScriptingScheme(std::string_view link) {
    // URL parsers drop leading C0 controls and blanks, and every tab, CR and LF anywhere.
    std::size_t at = 0;
    while (at < link.size() && static_cast<unsigned char>(link[at]) <= 0x20) {
        ++at;
    }
    std::string scheme;
    for (; at < link.size(); ++at) {
        const char c = link[at];
        if (c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == ':') {
            break;
        }
        // A scheme starts with a letter, so "/a:b" and "#x" are turned down at their first
        // character.
        const bool schemeCharacter =
            IsAsciiLetter(c) ||
            (!scheme.empty() && (IsAsciiDigit(c) || c == '+' || c == '-' || c == '.'));
        // The longest name looked for has 10 characters, so a longer scheme can be given up early.
        if (!schemeCharacter || scheme.size() > 16) {
            return false;
        }
        scheme += AsciiLower(c);
    }
    // Without a colon there is no scheme: a bare "javascript" is a relative link.
    if (at == link.size()) {
        return false;
    }
    constexpr std::array<std::string_view, 3> kScripting{"javascript", "data", "vbscript"};
    return std::find(kScripting.begin(), kScripting.end(), scheme) != kScripting.end();
}

std::string SafeHref(std::string_view link) {
    std::string href;
    AppendSafeHref(href, link);
    return href;
}

void AppendSafeHref(std::string& out, std::string_view link) {
    // The scheme is tested on the raw link. A character reference typed into it is not decoded
    // here, and escaping its & keeps it literal text in the page.
    if (HasScriptingScheme(link)) {
        out += '#';
    } else {
        AppendEscapedHtml(out, link);
    }
}

bool IsCssIdentifier(std::string_view text) {
    std::size_t at = 0;
    bool afterTwoHyphens = false;
    if (text.substr(0, 2) == "--") {
        at = 2;
        afterTwoHyphens = true;
    } else if (text.substr(0, 1) == "-") {
        at = 1;
    }
    if (at == text.size()) {
        // "--" alone is an identifier, while "-" alone and the empty text are not.
        return afterTwoHyphens;
    }
    bool first = true;
    while (at < text.size()) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, at);
            if (length == 0) {
                return false;
            }
            // Steps over the whole character, which may stand anywhere in the name, even first.
            at += length;
        } else {
            const bool nameStart = IsAsciiLetter(c) || c == '_';
            const bool nameCharacter = nameStart || IsAsciiDigit(c) || c == '-';
            // The first character after nothing or a single hyphen must be a name start, so "-1"
            // fails, but after two hyphens a digit will do, so "--1" passes.
            if (!(first && !afterTwoHyphens ? nameStart : nameCharacter)) {
                return false;
            }
            ++at;
        }
        first = false;
    }
    return true;
}

std::string CheckClassName(std::string_view value) {
    if (IsCssIdentifier(value)) {
        return {};
    }
    return Quoted(value) +
           " is not a class name: use one CSS identifier, a letter, \"_\" or \"-\" first, then "
           "letters, digits, \"-\" and \"_\" (no blanks, dots or other punctuation)";
}

std::string CheckCssValue(std::string_view value) {
    // Semicolons, colons, braces, quotes, * and < are not in the list, so a value cannot end its
    // declaration or open a comment.
    if (!value.empty() && OnlyCharacters(value, " #(),.%/+-")) {
        return {};
    }
    return Quoted(value) + " is not a CSS color or length: use letters, digits, blanks and "
                           "# ( ) , . % / + - only, as in #1e3a8a, rgb(30 58 138) or 40em";
}

std::string CheckFontFamily(std::string_view value) {
    // An odd count would leave a CSS string open. Each kind is counted by itself, so an apostrophe
    // inside a double-quoted name is refused too.
    const bool evenQuotes = std::count(value.begin(), value.end(), '"') % 2 == 0 &&
                            std::count(value.begin(), value.end(), '\'') % 2 == 0;
    if (!value.empty() && evenQuotes && OnlyCharacters(value, " ,-_.\"'")) {
        return {};
    }
    return Quoted(value) + " is not a font-family list: use font names of letters, digits, "
                           "blanks, \"-\", \"_\" and \".\", optionally quoted, separated by commas";
}

std::string CheckLanguageTag(std::string_view value) {
    bool valid = !value.empty();
    std::size_t start = 0;
    // The <= lets a trailing hyphen be seen: for "en-" start becomes 3, the size, and the empty
    // last part fails. For "pt-BR" start goes 0, 3, 6 and the loop ends.
    for (std::size_t subtag = 0; valid && start <= value.size(); ++subtag) {
        const std::size_t end = std::min(value.find('-', start), value.size());
        const std::string_view part = value.substr(start, end - start);
        valid = !part.empty() && part.size() <= 8 &&
                std::all_of(part.begin(), part.end(), [subtag](char c) {
                    // Digits are allowed from the second part on, so "es-419" passes and "419"
                    // does not.
                    return IsAsciiLetter(c) || (subtag > 0 && IsAsciiDigit(c));
                });
        start = end + 1;
    }
    if (valid) {
        return {};
    }
    return Quoted(value) + " is not a language tag: use one such as en, de or pt-BR";
}

std::string CheckVisibleText(std::string_view value) {
    // An empty value has no such character either, so both cases get the same message.
    if (value.find_first_not_of(" \t") != std::string_view::npos) {
        return {};
    }
    return "the text must not be empty or only blanks";
}

} // namespace larkspan
