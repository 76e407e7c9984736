#pragma once

#include "generator/generated_code.h"

#include <string_view>

namespace larkspan {

// Wraps head and body code into an HTML5 page: doctype, <html lang>, UTF-8 charset, the
// viewport for phones, the title, then the head code in <head> and the body code in <body>.
// language and title are written HTML-escaped.
Lines AssembleHtml5Page(const Lines& headCode, const Lines& bodyCode, std::string_view language,
                        std::string_view title);

} // namespace larkspan
