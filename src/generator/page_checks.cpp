/*
 * Looks for menu items and setting values that a browser would read differently from what was
 * typed, and words a warning for each. CheckMenu runs the checks in turn: items, then fields, then
 * colour contrast. Templates that escape their texts need few checks, while for verbatim ones the
 * values are read much as the browser would parse them. The helpers return a problem text, empty
 * when there is nothing to report, and CheckMenu puts the item or field in front of it. Nothing is
 * altered or refused here; the caller gets the warnings and decides.
 */
#include "generator/page_checks.h"

#include "generator/browser_reading.h"
#include "generator/css_colour.h"
#include "model/error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace larkspan {

namespace {

// Compares fixed ranges, so the locale plays no part, and a negative char from a UTF-8 byte is
// simply no letter, where isalpha would need a cast first.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Changes A to Z only and keeps the length, so a position found in the result is also valid in the
// input. ClosingTag depends on that.
std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// Whether the "&" at text[at] starts a character reference: &name; &#123; or &#x1F;.
bool StartsCharacterReference(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    // Moves i past the characters that fit and tells whether there was at least one. That is why
    // "&#;" and "&#x;" are turned down: no digit follows.
    const auto run = [&](auto isPart) {
        const std::size_t start = i;
        while (i < text.size() && isPart(text[i])) {
            ++i;
        }
        return i > start;
    };
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) {
            ++i;
        }
        if (!(hex ? run(IsHexDigit) : run(IsAsciiDigit))) {
            return false;
        }
    } else {
        if (i >= text.size() || !IsAsciiLetter(text[i])) {
            return false;
        }
        run([](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
    }
    // The semicolon is required: in "?a=1&b=2" the name ends at "=", so that & counts as bare.
    // Names are not looked up, so "&foo;" passes.
    return i < text.size() && text[i] == ';';
}

// Searches on from the character after each "&", so "&amp;&" passes its first one and is still
// caught by the second, which has nothing after it.
bool HoldsBareAmpersand(std::string_view text) {
    for (std::size_t at = text.find('&'); at != std::string_view::npos;
         at = text.find('&', at + 1)) {
        if (!StartsCharacterReference(text, at)) {
            return true;
        }
    }
    return false;
}

bool Holds(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

// Zero is even, so a value without the quote passes, as does one with a matched pair.
bool HoldsOddCount(std::string_view text, char c) {
    return std::count(text.begin(), text.end(), c) % 2 == 1;
}

// The scheme a browser sees in a link ("javascript", "data"...), or "" when none: it skips
// leading blanks and control characters and drops tabs and line breaks anywhere, and scheme
// names are case-insensitive.
std::string LinkScheme(std::string_view link) {
    std::size_t start = 0;
    // The cast keeps UTF-8 bytes out: as a signed char they would be negative and pass for control
    // characters.
    while (start < link.size() && static_cast<unsigned char>(link[start]) <= 0x20) {
        ++start;
    }
    std::string scheme;
    for (std::size_t i = start; i < link.size(); ++i) {
        const char c = link[i];
        // Skipped rather than treated as the end, so "java", a tab and "script:" still give
        // "javascript".
        if (c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == ':') {
            return Lowercase(scheme);
        }
        // A scheme starts with a letter. Any other character before the colon, such as the slash
        // in "a/b:c", makes this a relative address with no scheme.
        if (!(IsAsciiLetter(c) ||
              (!scheme.empty() && (IsAsciiDigit(c) || c == '+' || c == '-' || c == '.')))) {
            return {};
        }
        scheme += c;
    }
    // The link ended without a colon, as "index" does, so what was collected is part of a path and
    // not a scheme.
    return {};
}

// One CSS identifier: "--" or an optional "-" and a letter, "_" or non-ASCII character,
// followed by letters, digits, "-", "_" and non-ASCII characters. No escapes.
bool IsCssIdentifier(std::string_view name) {
    const auto isNameStart = [](char c) {
        return IsAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    };
    const auto isNamePart = [&](char c) { return isNameStart(c) || IsAsciiDigit(c) || c == '-'; };
    std::size_t i = 0;
    if (i < name.size() && name[i] == '-') {
        ++i;
        if (i < name.size() && name[i] == '-') {
            // After "--" anything that may continue a name is allowed, even nothing: all_of is
            // true for an empty range, so "--" alone passes.
            return std::all_of(name.begin() + 2, name.end(), isNamePart);
        }
    }
    // Turns down the empty name, a lone "-", and a digit at the start or after one hyphen, such as
    // "2col" or "-2col".
    if (i >= name.size() || !isNameStart(name[i])) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(i) + 1, name.end(), isNamePart);
}

// "</style" or "</script", as written, when the value holds one (in any letter case).
std::string ClosingTag(std::string_view value) {
    const std::string lower = Lowercase(value);
    // The style tag is tried first, so a value holding both tags is reported for that one alone.
    for (const std::string_view tag : {"</style", "</script"}) {
        if (const auto at = lower.find(tag); at != std::string::npos) {
            // Cut from the value and not from its lower-case copy, so the message shows the
            // letters as the user typed them.
            return std::string(value.substr(at, tag.size()));
        }
    }
    return {};
}

// Separates problems with "; ". An empty problem may be added only while the list is still empty,
// as it would otherwise leave a separator with nothing after it; VerbatimLinkProblems relies on
// this for its first additions.
void Add(std::string& problems, std::string_view problem) {
    problems += problems.empty() ? "" : "; ";
    problems += problem;
}

// Expects the lower-case name that LinkScheme returns. Like the other problem texts it starts with
// a verb, because the caller writes the subject, such as "the link" and its address.
std::string SchemeProblem(const std::string& scheme) {
    if (scheme == "javascript" || scheme == "vbscript") {
        return "starts with \"" + scheme +
               ":\", so following it runs the code it holds instead of opening a page";
    }
    if (scheme == "data") {
        return "starts with \"data:\", so following it opens a document the link itself carries, "
               "which may run script, instead of a page";
    }
    return {};
}

// A link of a verbatim template, read as the browser reads the attribute it is written into:
// character references decoded first, then the address's scheme and the script's quotes.
std::string VerbatimLinkProblems(std::string_view link, const TemplateCapabilities& capabilities) {
    std::string problems;
    const std::string parsed = AttributeValueAsParsed(link);
    // Kept apart from the other problems because these describe the decoded address, and the
    // message may have to quote that form first.
    std::string decodedProblems;
    Add(decodedProblems, SchemeProblem(LinkScheme(parsed)));
    // Here the address also sits inside a quoted script string, so characters that are harmless in
    // an attribute can end or change that string.
    if (capabilities.linksInScript) {
        if (Holds(parsed, '\'')) {
            Add(decodedProblems,
                "holds ', which ends the address in the drop-down menu's script, so the rest of "
                "the link runs as script code (write %27 instead)");
        }
        if (Holds(parsed, '\\')) {
            Add(decodedProblems,
                "holds \\, which the drop-down menu's script reads as an escape, so the browser "
                "opens another address (write %5C or / instead)");
        }
        if (parsed.find_first_of("\r\n") != std::string::npos) {
            Add(decodedProblems,
                "holds a line break, which ends the drop-down menu's script line inside the "
                "address, so choosing the entry opens no page (write %0A instead)");
        }
    }
    // Quotes the decoded form only when decoding changed something. For "it&#39;s.html" the typed
    // text holds no apostrophe, so the warning would puzzle the user without showing "it's.html".
    if (!decodedProblems.empty() && parsed != link) {
        decodedProblems = "reads as " + Quoted(OneLine(parsed)) +
                          " once the browser has decoded its character references, which " +
                          decodedProblems;
    }
    Add(problems, decodedProblems);
    // From here on the link is checked as typed, since these characters matter to the markup
    // parser before decoding: &quot; does not end the attribute, a plain quote does.
    if (Holds(link, '"')) {
        Add(problems, "holds \", which ends the link's attribute, so the browser reads the rest "
                      "of the link as markup (write %22 instead)");
    }
    if (capabilities.page == PageKind::kXhtml10 && Holds(link, '<')) {
        Add(problems, "holds <, which an XHTML page may not hold in an attribute, so validators "
                      "and XML parsers reject the page (write %3C instead)");
    }
    if (HoldsBareAmpersand(link)) {
        Add(problems, "holds & that starts no character reference, so the browser may read the "
                      "text after it as one and open another address (write &amp; instead)");
    }
    return problems;
}

// A link of an escaping template: the page holds it as typed, but a scripting link is
// written as "#".
std::string EscapedLinkProblems(std::string_view link) {
    // Read without decoding references: an escaped & comes back as a plain & in the browser, so
    // the typed text is already what it would follow.
    const std::string scheme = LinkScheme(link);
    if (scheme == "javascript" || scheme == "vbscript" || scheme == "data") {
        return "starts with \"" + scheme +
               ":\", which the menu writes as \"#\", so the entry leads nowhere";
    }
    return {};
}

// A caption stands between tags and not in an attribute, so quotes need no check here.
std::string CaptionProblems(std::string_view caption) {
    std::string problems;
    if (CaptionHoldsMarkup(caption)) {
        Add(problems, "holds <, which starts a tag, so the browser reads what follows as markup "
                      "rather than showing it (write &lt; instead)");
    }
    if (HoldsBareAmpersand(caption)) {
        Add(problems, "holds & that starts no character reference, so the browser may read the "
                      "text after it as one and show another character (write &amp; instead)");
    }
    return problems;
}

// A setting lands in the style block of the head code.
std::string SettingProblems(std::string_view value) {
    std::string problems;
    // A closing tag also holds "<", so the two cases exclude each other and the user gets the more
    // serious one only.
    if (const std::string tag = ClosingTag(value); !tag.empty()) {
        Add(problems, "holds " + tag +
                          ", which ends the page's style block there, so the browser shows the "
                          "rest as page text or runs it as markup, and the menu loses its styles");
    } else if (Holds(value, '<')) {
        Add(problems, "holds <, which an XHTML page may not hold in its style block, so "
                      "validators and XML parsers reject the page");
    }
    // Each kind of quote is counted by itself, so a value with one of each gets two problems.
    for (const char quote : {'"', '\''}) {
        if (HoldsOddCount(value, quote)) {
            Add(problems, std::string("holds an unmatched ") + quote +
                              ", which starts a CSS string that runs on to the end of the line, "
                              "so the browser drops this style rule");
        }
    }
    if (Holds(value, '\\')) {
        Add(problems, "holds \\, which CSS reads as an escape, so the browser sees another value");
    }
    if (HoldsBareAmpersand(value)) {
        Add(problems, "holds & that starts no character reference, which an XHTML page may not "
                      "hold in its style block, so validators and XML parsers reject the page");
    }
    return problems;
}

std::string ClassNameProblems(std::string_view value) {
    if (IsCssIdentifier(value)) {
        return {};
    }
    return "is not one CSS class name (letters, digits, \"-\" and \"_\", not starting with a "
           "digit), so the browser does not apply the menu's style rules to the menu";
}

std::string ColourProblems(std::string_view value) {
    if (ParseCssColour(value)) {
        return {};
    }
    return "is not a CSS color, so the browser drops the declaration and shows its own color "
           "there (write #rrggbb, a color name such as navy, rgb(…) or hsl(…))";
}

// A field the template does not have gives an empty string. A list shorter than the fields is
// allowed: with 3 values, the field at index 5 gets its default.
std::string FieldValue(const MenuTemplate& menuTemplate, const FieldValues& values,
                       std::string_view name) {
    const auto index = menuTemplate.fieldIndex(name);
    if (!index) {
        return {};
    }
    return *index < values.size() ? values[*index] : menuTemplate.fields()[*index].defaultValue;
}

// One warning per pair of colour fields whose contrast is below WCAG 2's minimum, naming the
// states in which the page shows the pair.
void AddContrastWarnings(std::vector<CheckWarning>& warnings, const MenuTemplate& menuTemplate,
                         const FieldValues& values) {
    const auto valueOf = [&](std::string_view name) {
        return FieldValue(menuTemplate, values, name);
    };
    // One failing combination of fields with the states it fails in. The first pair found supplies
    // the ratio and the dark and focus flags for those merged into it later.
    struct Failure {
        const ColourPair* pair;
        double ratio;
        std::string states;
    };
    std::vector<Failure> failures;
    for (const PairContrast& measured : MeasureContrasts(menuTemplate, values)) {
        const ColourPair& pair = *measured.pair;
        // Focus indicators have the lower minimum, 3:1 against 4.5:1 for text. A ratio exactly at
        // the minimum passes.
        const double minimum = pair.focusIndicator ? kFocusContrastMinimum : kTextContrastMinimum;
        if (measured.ratio >= minimum) {
            continue;
        }
        // Pairs count as the same when both field names match, whatever their states, so one poor
        // combination gives one warning and not one per state.
        const auto same = std::find_if(failures.begin(), failures.end(), [&](const Failure& f) {
            return f.pair->foreground == pair.foreground && f.pair->background == pair.background;
        });
        if (same != failures.end()) {
            same->states += " and " + std::string(pair.state);
            continue;
        }
        failures.push_back({&pair, measured.ratio, std::string(pair.state)});
    }
    // The word "and" in the states text is what turns "state" into "states" in the message, so the
    // separator used when merging must stay the same as the one searched for here.
    for (const Failure& failure : failures) {
        const ColourPair& pair = *failure.pair;
        const std::string what = pair.focusIndicator ? "the focus indicator" : "text";
        warnings.push_back(
            {0, std::string(pair.foreground),
             "fields " + Quoted(pair.foreground) + " (" + Quoted(valueOf(pair.foreground)) +
                 ") on " + Quoted(pair.background) + " (" + Quoted(valueOf(pair.background)) +
                 "): contrast " + ContrastRatioText(failure.ratio) + " in the " + failure.states +
                 " state" + (failure.states.find(" and ") != std::string::npos ? "s" : "") +
                 (pair.dark ? " of the dark color scheme" : "") + ", below the " +
                 (pair.focusIndicator ? "3:1" : "4.5:1") + " WCAG 2 asks for " + what +
                 ", so some readers cannot make it out"});
    }
}

} // namespace

// Returns one ratio per pair that can be measured, in the template's order, good ratios included;
// judging them is left to the caller. Each result points at the template's pair instead of copying
// it.
std::vector<PairContrast> MeasureContrasts(const MenuTemplate& menuTemplate,
                                           const FieldValues& values) {
    const auto colourOf = [&](std::string_view name) {
        return ParseCssColour(FieldValue(menuTemplate, values, name));
    };
    // Dark pairs are dropped only when the scheme is exactly "light". A template without a
    // colorScheme field has its dark pairs measured.
    const bool dark = !menuTemplate.fieldIndex("colorScheme") ||
                      FieldValue(menuTemplate, values, "colorScheme") != "light";
    // The HTML5 pages paint their root in the bar's colours (PageStyle); the XHTML pages leave
    // it to the browser.
    const bool paintsPage = menuTemplate.capabilities().page == PageKind::kHtml5;
    std::vector<PairContrast> contrasts;
    for (const ColourPair& pair : menuTemplate.capabilities().colourPairs) {
        if (pair.dark && !dark) {
            continue;
        }
        const auto fg = colourOf(pair.foreground);
        const auto bg = colourOf(pair.background);
        // The bar's background, as the page's root paints it too.
        const std::string_view barField = pair.dark ? "darkBackgroundColor" : "backgroundColor";
        const auto bar = colourOf(barField);
        if (!fg || !bg) {
            continue; // refused or warned about as no colour
        }
        // Used only when the bar's own colour does not parse: black for dark pairs, white for
        // light ones.
        const RgbaColour base = pair.dark ? RgbaColour{0, 0, 0, 1} : RgbaColour{1, 1, 1, 1};
        if (!paintsPage) {
            // The browser's white canvas, the same in every colour scheme.
            contrasts.push_back({&pair, ContrastRatio(*fg, *bg, RgbaColour{1, 1, 1, 1})});
            continue;
        }
        // Layers are blended from the bottom up: page, bar, then the pair's background. This
        // matters for translucent colours: a half-transparent black entry on a white bar is
        // measured as mid grey, not as black.
        const RgbaColour page = bar ? PageBackground(*bar, pair.dark) : base;
        const RgbaColour barOnPage = bar ? Over(*bar, page) : page;
        // A pair on the bar itself takes the blended bar as it is. Laying the same translucent
        // colour on once more would make it denser than the reader sees it.
        const RgbaColour under = pair.background == barField ? barOnPage : Over(*bg, barOnPage);
        // The background is already blended, so it is passed as its own backdrop too.
        double ratio = ContrastRatio(*fg, under, under);
        // A ring on the bar reaches past its edge onto the page; one in a panel stays inside.
        if (pair.focusIndicator && pair.background == barField) {
            // Keeps the worse of the two: a ring with 5:1 on the bar but 2.5:1 on the page counts
            // as 2.5:1.
            ratio = std::min(ratio, ContrastRatio(*fg, page, page));
        }
        contrasts.push_back({&pair, ratio});
    }
    return contrasts;
}

// Values are matched to the template's fields by position. An empty result means that none of the
// checks found anything.
std::vector<CheckWarning> CheckMenu(const MenuTemplate& menuTemplate, MenuItems items,
                                    const FieldValues& values) {
    std::vector<CheckWarning> warnings;
    const TemplateCapabilities& capabilities = menuTemplate.capabilities();
    const bool escapes = menuTemplate.escapesTexts();
    // Does not return early: settings and contrast are still checked for a menu without items.
    if (items.Count() == 0) {
        warnings.push_back(
            {0, {}, "the item list is empty, so the browser shows a menu without entries"});
    }
    for (int p = 0; p < items.Count(); ++p) {
        const MenuItemView item = items.ItemAt(p);
        // An escaping template shows every caption as typed.
        const std::string captionProblems = escapes ? std::string() : CaptionProblems(item.caption);
        // The two checks differ in what they read: the typed link for an escaping template, the
        // decoded one for a verbatim template.
        const std::string linkProblems = escapes ? EscapedLinkProblems(item.link)
                                                 : VerbatimLinkProblems(item.link, capabilities);
        if (captionProblems.empty() && linkProblems.empty()) {
            continue;
        }
        // Caption and link problems of one item share a single warning, so an item appears at most
        // once in the list.
        std::string message = "item " + std::to_string(p + 1) + " (" + Quoted(item.caption) + "): ";
        if (!captionProblems.empty()) {
            message += "the caption " + captionProblems;
        }
        if (!linkProblems.empty()) {
            message += captionProblems.empty() ? "" : "; ";
            message += "the link " + Quoted(item.link) + " " + linkProblems;
        }
        // Items are numbered from 1 in warnings; 0 in this place marks one about a field or the
        // whole menu.
        warnings.push_back({p + 1, {}, std::move(message)});
    }
    const auto& fields = menuTemplate.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        if (field.kind == FieldKind::kSelectedItem) {
            continue;
        }
        // A value missing at the end of the list is checked as the field's default, the same rule
        // FieldValue follows.
        const std::string& value = i < values.size() ? values[i] : field.defaultValue;
        std::string problems;
        if (escapes) {
            // Its fields' own checks keep every value in its place; one they refuse is written
            // as the default.
            if (const std::string reason = ValidateFieldValue(field, value); !reason.empty()) {
                problems = reason + ", so the menu is written with the default " +
                           Quoted(field.defaultValue);
            }
        } else if (field.name == "className") {
            // The class name has to work as a selector, so it gets a stricter check: "my menu"
            // holds none of the characters SettingProblems looks for, yet is not one name.
            problems = ClassNameProblems(value);
        } else {
            problems = SettingProblems(value);
            // Parsed as a colour only when nothing else is wrong, so a value with a stray quote
            // gets that reason and is not also called no colour.
            if (field.kind == FieldKind::kColour && problems.empty()) {
                problems = ColourProblems(value);
            }
        }
        if (!problems.empty()) {
            warnings.push_back(
                {0, field.name,
                 "field " + Quoted(field.name) + " (" + Quoted(value) + ") " + problems});
        }
    }
    // Comes last and adds nothing for colours that do not parse, as MeasureContrasts leaves those
    // pairs out.
    AddContrastWarnings(warnings, menuTemplate, values);
    return warnings;
}

// Any "<" counts, even the one in "a < b", while a typed &lt; does not. CheckMenu and
// CaptionMarkupWarnings both rest on this test, so they agree on which captions hold markup.
bool CaptionHoldsMarkup(std::string_view caption) {
    return caption.find('<') != std::string_view::npos;
}

// Reports captions with markup and nothing else, for callers that do not want the full CheckMenu
// list. An escaping template gets an empty result, since it shows such captions as typed.
std::vector<CheckWarning> CaptionMarkupWarnings(const MenuTemplate& menuTemplate, MenuItems items) {
    std::vector<CheckWarning> warnings;
    if (menuTemplate.escapesTexts()) {
        return warnings;
    }
    for (int p = 0; p < items.Count(); ++p) {
        const MenuItemView item = items.ItemAt(p);
        if (CaptionHoldsMarkup(item.caption)) {
            warnings.push_back(
                {p + 1,
                 {},
                 "item " + std::to_string(p + 1) + " (" + Quoted(item.caption) +
                     "): the caption holds markup, which the " + menuTemplate.title() +
                     " template writes as it is: the browser reads it as tags and runs any "
                     "script in them (write &lt; to show a <)"});
        }
    }
    return warnings;
}

} // namespace larkspan
