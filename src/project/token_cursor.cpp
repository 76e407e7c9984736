#include "project/token_cursor.h"

#include <algorithm>
#include <cstring>

namespace larkspan {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':';
}

// Number and literal tokens run until a separator or a bracket.
bool EndsBareToken(char c) {
    return IsSeparator(c) || c == '}' || c == ']' || c == '{' || c == '[' || c == '"';
}

} // namespace

TokenCursor::TokenCursor(std::string_view text) : text_(text) {
    // The parser skips a leading byte order mark as well.
    if (text_.starts_with(kByteOrderMark)) {
        end_ = kByteOrderMark.size();
    }
}

std::size_t TokenCursor::Next() {
    std::size_t at = end_;
    while (at < text_.size() && IsSeparator(text_[at])) {
        ++at;
    }
    const std::size_t start = at;
    if (at >= text_.size()) {
        end_ = at;
        return start;
    }
    const char first = text_[at];
    if (first == '{' || first == '}' || first == '[' || first == ']') {
        end_ = at + 1;
    } else if (first == '"') {
        // The closing quote is the first one not escaped by an odd run of backslashes.
        std::size_t search = at + 1;
        while (true) {
            const void* found = std::memchr(text_.data() + search, '"', text_.size() - search);
            if (found == nullptr) {
                end_ = text_.size();
                break;
            }
            const auto quote =
                static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
            std::size_t backslashes = 0;
            while (text_[quote - 1 - backslashes] == '\\') {
                ++backslashes;
            }
            if (backslashes % 2 == 0) {
                end_ = quote + 1;
                break;
            }
            search = quote + 1;
        }
    } else {
        ++at;
        while (at < text_.size() && !EndsBareToken(text_[at])) {
            ++at;
        }
        end_ = at;
    }
    return start;
}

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
