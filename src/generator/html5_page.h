#pragma once

#include "generator/generated_code.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace larkspan {

// The code of an HTML5 page: doctype, <html lang>, UTF-8 charset, the viewport for phones, the
// title, then the head code in <head> and the body code in <body>; language and title are
// written HTML-escaped. appendBody writes the body code straight into the page, as
// AssembleGeneratedCode does for the XHTML page: one buffer, sized once for the head code and
// for about bodyLineCount lines of bodyByteCount bytes (line breaks included). The result's
// bodyCode is the slice of the page that appendBody wrote.
GeneratedCode AssembleHtml5Code(Lines headCode, std::string_view language,
                                std::string_view direction, std::string_view title,
                                std::size_t bodyLineCount, std::size_t bodyByteCount,
                                const std::function<void(Lines& page)>& appendBody);

} // namespace larkspan
