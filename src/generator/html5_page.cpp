/*
 * Builds a complete HTML5 page around a menu, in one buffer of lines. PageStyle makes the style
 * block for the page itself; AssembleHtml5Code writes the head, takes in that block and the head
 * code, then lets appendBody add the body's lines. Head code, body and the finished page leave
 * together in one GeneratedCode.
 */
#include "generator/html5_page.h"

#include "generator/css_colour.h"
#include "generator/safe_markup.h"

#include <string>

namespace larkspan {

namespace {

constexpr std::string_view kDoctype = "<!DOCTYPE html>";
constexpr std::string_view kCharset = "<meta charset=\"utf-8\">";
constexpr std::string_view kViewport =
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";

// AssembleHtml5Code writes ten lines of its own, so this leaves one to spare.
constexpr std::size_t kFixedLines = 11;
constexpr std::size_t kFixedBytes = 256;

// A background as the page paints it: opaque whatever lies beneath.
std::string OpaqueBackground(std::string_view background, bool dark) {
    // A value that ParseCssColour gives no colour for is written as it stands, without being made
    // opaque.
    const auto colour = ParseCssColour(background);
    return colour ? HexColour(PageBackground(*colour, dark)) : std::string(background);
}

} // namespace

Lines PageStyle(const PageColours& colours) {
    const bool dark = colours.colorScheme != "light";
    Lines css;
    css.push_back("<style>");
    css.push_back(":root {");
    css.push_back_joined("  color-scheme: ", colours.colorScheme, ";");
    css.push_back_joined("  background: ", OpaqueBackground(colours.background, false), ";");
    css.push_back_joined("  color: ", colours.text, ";");
    css.push_back("}");
    // The menu's bar spans the page from edge to edge.
    css.push_back("body {");
    css.push_back("  margin: 0;");
    css.push_back("}");
    // This block has to follow the plain :root rule: a media query adds no weight, so the dark
    // colours win only by coming later.
    if (dark) {
        css.push_back("@media (prefers-color-scheme: dark) {");
        css.push_back("  :root {");
        css.push_back_joined("    background: ", OpaqueBackground(colours.darkBackground, true),
                             ";");
        css.push_back_joined("    color: ", colours.darkText, ";");
        css.push_back("  }");
        css.push_back("}");
    }
    css.push_back("</style>");
    return css;
}

GeneratedCode AssembleHtml5Code(Lines pageStyle, Lines headCode, std::string_view language,
                                std::string_view direction, std::string_view title,
                                std::size_t bodyLineCount, std::size_t bodyByteCount,
                                const std::function<void(Lines& page)>& appendBody) {
    // Escaped before the buffer is sized, because escaping can lengthen the text and the reserve
    // below counts the escaped lengths.
    const std::string escapedLanguage = EscapeHtml(language);
    const std::string escapedTitle = EscapeHtml(title);
    Lines page;
    page.reserve(kFixedLines + pageStyle.size() + headCode.size() + bodyLineCount,
                 kFixedBytes + escapedLanguage.size() + escapedTitle.size() +
                     pageStyle.text().size() + headCode.text().size() + bodyByteCount);
    page.push_back(kDoctype);
    page.push_back_joined("<html lang=\"", escapedLanguage, "\" dir=\"", EscapeHtml(direction),
                          "\">");
    page.push_back("<head>");
    page.push_back(kCharset);
    page.push_back(kViewport);
    page.push_back_joined("<title>", escapedTitle, "</title>");
    page.append(pageStyle);
    page.append(headCode);
    page.push_back("</head>");
    page.push_back("<body>");
    // Eight lines come before the body besides style and head code: with 10 and 30 of those, the
    // body starts at index 48.
    const std::size_t bodyStart = page.size();
    appendBody(page);
    const std::size_t bodyLines = page.size() - bodyStart;
    page.push_back("</body>");
    page.push_back("</html>");

    GeneratedCode code;
    code.headCode = std::move(headCode);
    // The slice has to be cut while page still owns its lines, before the move below.
    code.bodyCode = page.slice(bodyStart, bodyLines);
    code.page = std::move(page);
    return code;
}

} // namespace larkspan
