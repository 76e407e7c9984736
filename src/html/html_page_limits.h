#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace larkspan {

// What an imported page may hold. The HTML parser's time grows faster than the page where
// elements nest very deep or one element has very many attributes, so pages past these are
// refused before parsing. Real pages stay far below them.
inline constexpr std::size_t kMaxHtmlPageBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxHtmlNesting = 512;
inline constexpr std::size_t kMaxHtmlAttributes = 256;
inline constexpr std::size_t kMaxHtmlElements = 500'000;
inline constexpr std::size_t kMaxHtmlPageAttributes = 1'000'000;

// Refuses a page past one of the limits above, with a message that names it. The check is one
// pass over the bytes that follows the elements the parser will open and close (void and
// raw-text elements, end tags that close several, the tags that close an open p, li, option or
// table cell, formatting elements the parser opens again), counting depth from the same rules
// so that it is never far below the parser's. Throws Error (kBadInput).
void CheckHtmlPageLimits(std::string_view html, const std::string& sourceName);

// The same checks but the page's size, for pages whose size a caller limits by its own rule.
void CheckHtmlStructureLimits(std::string_view html, const std::string& sourceName);

} // namespace larkspan
