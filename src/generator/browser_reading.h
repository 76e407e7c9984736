#pragma once

// Texts as a browser reads them out of the markup the verbatim templates write.

#include <string>
#include <string_view>

namespace larkspan {

// The value a browser's HTML parser gives a double-quoted attribute written as
// attr="raw": character references decoded (named, decimal and hexadecimal, with or without
// the semicolon where the parser takes that), the value ending at the first ".
std::string AttributeValueAsParsed(std::string_view raw);

} // namespace larkspan
