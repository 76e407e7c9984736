#include "project/text_position.h"

#include <algorithm>

namespace larkspan {

namespace {} // namespace

TextPosition PositionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition position;
    // Editors do not show a byte order mark, so it takes no column.
    const std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    for (std::size_t i = start; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) { // UTF-8 continuation bytes share their character
            ++position.column;
        }
    }
    return position;
}

} // namespace larkspan
