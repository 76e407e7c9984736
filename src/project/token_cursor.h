#pragma once

#include <cstddef>
#include <string_view>

namespace larkspan {

// Follows the tokens of JSON text in step with an event-driven parse of it, so that every event
// can be told the byte offset where its token starts. The parser has already checked the text
// up to each token, so the cursor only needs to find where tokens start and end.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view text);

    // Moves past the separators before the next token (blanks, ',' and ':') and past that token
    // (a bracket, a string, a number or a literal); returns the offset where the token starts.
    std::size_t Next();

    // The offset just past the last token passed.
    std::size_t end() const { return end_; }

private:
    std::string_view text_;
    std::size_t end_ = 0;
};

// Line and column (both from 1, the column counting characters, not bytes) of the byte at
// offset, for messages. An offset past the end names the place just after the last byte.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition PositionOf(std::string_view text, std::size_t offset);

} // namespace larkspan
