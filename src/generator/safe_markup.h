#pragma once

// What the newer templates do to user text before it reaches markup or CSS. The three original
// templates write every text verbatim and use none of this.

#include <string>
#include <string_view>

namespace larkspan {

// text with & < > " ' written as character references, safe in element content and in
// double-quoted attribute values.
std::string EscapeHtml(std::string_view text);
// The same, appended to out.
void AppendEscapedHtml(std::string& out, std::string_view text);

// True when a browser would run link as script or load it as inline content: its scheme is
// javascript:, data: or vbscript:, compared without case after dropping leading blanks and
// control characters and every tab, CR and LF, as URL parsers do.
bool HasScriptingScheme(std::string_view link);

// The value of an href (or option value) for link: "#" for a scripting scheme, otherwise the
// link HTML-escaped.
std::string SafeHref(std::string_view link);
// The same, appended to out.
void AppendSafeHref(std::string& out, std::string_view link);

// True when text is one CSS identifier written without escapes: an optional "-" (or "--"), then
// a letter, "_" or non-ASCII character (after "--" also a digit or "-"), then letters, digits,
// "-", "_" and non-ASCII characters; non-ASCII as well-formed UTF-8.
bool IsCssIdentifier(std::string_view text);

// Field checks for the newer templates: each returns why value cannot be used, or "" when it can.
// One CSS identifier, used as a class name and as the stem of element ids.
std::string CheckClassName(std::string_view value);
// A CSS colour or length: letters, digits, blanks and # ( ) , . % / + - only, not empty. It
// cannot end the declaration, the rule or the style element it is written into.
std::string CheckCssValue(std::string_view value);
// A font-family list: letters, digits, blanks, "," "-" "_" and "." with names optionally in
// quotes, each kind of quote an even number of times; not empty.
std::string CheckFontFamily(std::string_view value);
// A language tag such as "en" or "pt-BR": subtags of 1 to 8 letters or digits joined by "-",
// the first of letters only.
std::string CheckLanguageTag(std::string_view value);
// Text shown to the user or read out by screen readers: anything but empty or only blanks.
std::string CheckVisibleText(std::string_view value);

} // namespace larkspan
