/*
 * Supplies the value checks and markup steps that the HTML5 templates share. The header's field
 * tables pass the checks on as function pointers; an empty result accepts the value, and any other
 * text is the reason for refusal, on which WithRefusedValuesReset restores the default. PushScript
 * and PushBrand append to the caller's Lines, so the order of calls is the order in the page.
 */
#include "generator/modern_menu.h"

#include <algorithm>

namespace larkspan::detail {

std::string CheckColourScheme(std::string_view value) {
    for (const std::string_view scheme : choices::kColourScheme) {
        if (value == scheme) {
            return {};
        }
    }
    return "must be \"light dark\" (the reader's preference picks the light or the dark colors) "
           "or \"light\" (the light colors only)";
}

void PushScript(Lines& body, std::span<const std::string_view> script) {
    body.push_back("<script>");
    for (const std::string_view line : script) {
        // Lines go in unescaped, since ScriptHashSource hashes them as they stand.
        body.push_back(line);
    }
    body.push_back("</script>");
}

std::string CheckDirection(std::string_view value) {
    for (const std::string_view direction : choices::kDirection) {
        if (value == direction) {
            return {};
        }
    }
    return "must be \"auto\" (from the language), \"ltr\" (left to right) or \"rtl\" (right to "
           "left)";
}

std::string CheckOpenOn(std::string_view value) {
    for (const std::string_view openOn : choices::kOpenOn) {
        if (value == openOn) {
            return {};
        }
    }
    return "must be \"click\" (a submenu opens from its button) or \"hover\" (resting the "
           "pointer on its entry opens it too)";
}

std::string_view ResolvedDirection(std::string_view language, std::string_view direction) {
    // Any value other than these two, not just "auto", falls through to the language.
    if (direction == "ltr" || direction == "rtl") {
        return direction;
    }
    // Only the part before the first hyphen counts: "AR-EG" becomes "ar" and gives "rtl". Without
    // a hyphen, find returns npos and substr keeps the whole tag.
    std::string primary(language.substr(0, language.find('-')));
    std::transform(primary.begin(), primary.end(), primary.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    for (const std::string_view rtl :
         {"ar", "he", "fa", "ur", "ps", "sd", "ug", "yi", "dv", "ckb"}) {
        if (primary == rtl) {
            return "rtl";
        }
    }
    return "ltr";
}

std::string CheckOptionalText(std::string_view value) {
    // Empty means the text is left out, so it has to bypass CheckVisibleText.
    return value.empty() ? std::string() : CheckVisibleText(value);
}

std::string CheckBrandAddress(std::string_view value) {
    if (HasScriptingScheme(value)) {
        return "must not be a javascript:, data: or vbscript: address, which would run script";
    }
    if (value.find_first_of(" \t<>\"'`") != std::string_view::npos) {
        return "must be an address without blanks, quotes or angle brackets (write them as %20, "
               "%22, %3C…)";
    }
    return {};
}

void PushBrand(Lines& body, std::string_view cls, std::string_view caption, std::string_view link,
               std::string_view image) {
    // Without a caption the link and picture are dropped too, even when they are set.
    if (caption.empty()) {
        return;
    }
    std::string line = link.empty() ? "<span class=\"" : "<a class=\"";
    // Unlike the caption and addresses, cls is written without escaping, so it must already be a
    // valid class name.
    line += cls;
    line += "-brand\"";
    if (!link.empty()) {
        line += " href=\"";
        AppendSafeHref(line, link);
        line += '"';
    }
    line += '>';
    // The caption names the link; the picture beside it says nothing more.
    if (!image.empty()) {
        line += "<img src=\"";
        AppendSafeHref(line, image);
        line += "\" alt=\"\">";
    }
    AppendEscapedHtml(line, caption);
    // This has to test link just as the opening tag did, or the element would close with the wrong
    // tag.
    line += link.empty() ? "</span>" : "</a>";
    body.push_back(line);
}

BodySize EstimateBody(MenuItems items, std::size_t perItemBytes, std::size_t perNestedBytes,
                      std::size_t fixedBytes) {
    // The count starts at 64 lines to leave room beyond the items: one top-level and one nested
    // item give 64 + 1 + 4 = 69. A nested item with a 5-byte caption, a 10-byte link, perItemBytes
    // 20 and perNestedBytes 30 adds 65 bytes.
    BodySize size{64, fixedBytes};
    for (const MenuItemView item : items) {
        size.lineCount += item.level > 0 ? 4 : 1;
        size.byteCount += item.caption.size() + item.link.size() + perItemBytes +
                          (item.level > 0 ? perNestedBytes : 0);
    }
    return size;
}

} // namespace larkspan::detail
