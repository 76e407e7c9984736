#pragma once

#include "generator/generated_code.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace larkspan {

// The page's own colours, for the page alone (the head code stays free of them, as it goes into
// other sites' pages too): its root follows colorScheme ("light dark" or "light") and paints
// the menu's background, made opaque by PageBackground, and its text colour in each scheme.
struct PageColours {
    std::string_view colorScheme;
    std::string_view background;
    std::string_view text;
    std::string_view darkBackground;
    std::string_view darkText;
};

// The style element of those colours.
Lines PageStyle(const PageColours& colours);

// The code of an HTML5 page: doctype, <html lang>, UTF-8 charset, the viewport for phones, the
// title, the page's style, then the head code in <head> and the body code in <body>; language and
// title are written HTML-escaped. appendBody writes the body code straight into the page, as
// AssembleGeneratedCode does for the XHTML page: one buffer, sized once for the head code and
// for about bodyLineCount lines of bodyByteCount bytes (line breaks included). The result's
// bodyCode is the slice of the page that appendBody wrote.
GeneratedCode AssembleHtml5Code(Lines pageStyle, Lines headCode, std::string_view language,
                                std::string_view direction, std::string_view title,
                                std::size_t bodyLineCount, std::size_t bodyByteCount,
                                const std::function<void(Lines& page)>& appendBody);

} // namespace larkspan
