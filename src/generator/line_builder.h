#pragma once

// Internal helpers of the generators: joining a line from its pieces with one allocation.

#include <cstddef>
#include <string>
#include <string_view>

namespace larkspan::detail {

// The pieces joined in order, with nothing between them; the result is allocated once.
template <typename... Pieces> std::string Join(const Pieces&... pieces) {
    const std::string_view views[] = {std::string_view(pieces)...};
    std::size_t size = 0;
    for (std::string_view view : views) {
        size += view.size();
    }
    std::string line;
    line.reserve(size);
    for (std::string_view view : views) {
        line.append(view.data(), view.size());
    }
    return line;
}

} // namespace larkspan::detail
