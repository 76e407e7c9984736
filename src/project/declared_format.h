#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace larkspan {

// The whole number given as "format" at the top level of JSON text, found without reading the
// rest: nothing else is checked, and the search gives up at the first syntax error before the
// key or at nesting deeper than kMaxDepth levels. Numbers beyond 64 bits read as INT64_MAX.
// Lets a reader that refused a file first tell whether the file comes from a newer version.
std::optional<std::int64_t> DeclaredFormat(std::string_view json);

inline constexpr int kDeclaredFormatMaxDepth = 64;

} // namespace larkspan
