#pragma once

#include <cstddef>
#include <string_view>

namespace larkspan {

// The UTF-8 byte order mark, U+FEFF, that may start a project file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Line and column (both from 1, the column counting characters, not bytes) of the byte at
// offset, for messages. An offset past the end names the place just after the last byte.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition PositionOf(std::string_view text, std::size_t offset);

} // namespace larkspan
