#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace larkspan {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 if there is none.
// Overlong forms, surrogates and code points past U+10FFFF are not well-formed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// The code point of one well-formed sequence.
std::uint32_t Utf8CodePoint(std::string_view sequence);

// Characters that do not show as themselves and change how the rest of a line displays:
// C1 controls (U+0085 breaks lines in some viewers), the line and paragraph separators, and the
// bidirectional marks, embeddings, overrides and isolates that reorder the text after them.
bool IsLineLayoutControl(std::uint32_t codePoint);

} // namespace larkspan
