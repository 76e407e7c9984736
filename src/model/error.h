#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace larkspan {

// How a failure ends larkspan-gen; the window shows every kind the same way.
enum class ExitStatus : int {
    kSuccess = 0,
    kIoFailure = 1,        // a file or stream could not be read or written
    kBadInput = 2,         // bad usage, bad arguments or a bad project
    kWarnings = 3,         // --check --strict found risky values
    kPagesWouldChange = 4, // --inject --dry-run found pages whose menu is out of date
};

// The message with every control character (C0, DEL and C1), every line or paragraph separator,
// every bidirectional formatting character and every byte that is not well-formed UTF-8
// written as an escape (\n, \x01, \u2028, \xFF), so that it prints as one line of text that
// reads in the order it is stored.
std::string OneLine(std::string_view message);

// At most maxBytes of text, cut before a UTF-8 sequence rather than inside one, followed by "…"
// when anything was cut.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

// How much of a user's text a message quotes.
inline constexpr std::size_t kQuotedBytes = 200;

// The text in double quotes for a message, shortened by Excerpt to kQuotedBytes: a key or
// value of any length keeps the message one readable line.
std::string Quoted(std::string_view text);

// A failure of the core, reported to the user as its message. The message is kept as
// OneLine(message), so a NUL or a line break from the user's input cannot cut or split it.
class Error : public std::runtime_error {
public:
    Error(ExitStatus status, std::string_view message)
        : std::runtime_error(OneLine(message)), status_(status) {}
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace larkspan
