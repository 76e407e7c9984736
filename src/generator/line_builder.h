#pragma once

// Internal helpers of the generators: joining a line from its pieces with one allocation.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace larkspan::detail {

// The pieces joined in order, with nothing between them; the result is allocated once.
inline std::string Join(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) {
        size += piece.size();
    }
    std::string line;
    line.reserve(size);
    for (std::string_view piece : pieces) {
        line.append(piece);
    }
    return line;
}

} // namespace larkspan::detail
