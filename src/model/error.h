#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace larkspan {

// How a failure ends larkspan-gen; the window shows every kind the same way.
enum class ExitStatus : int {
    kSuccess = 0,
    kIoFailure = 1, // a file or stream could not be read or written
    kBadInput = 2,  // bad usage, bad arguments or a bad project
};

// The message with every control character and every byte that is not well-formed UTF-8
// written as an escape (\n, \xFF), so that it prints as one line of text.
std::string OneLine(std::string_view message);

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
