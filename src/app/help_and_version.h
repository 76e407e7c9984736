#pragma once

#include <optional>

namespace larkspan::app {

// Answers --help (-h) and --version on standard output before anything needs a display, and
// returns the exit status then; returns nothing when the arguments ask for neither, so that the
// window opens. Arguments after "--" are left alone.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv);

} // namespace larkspan::app
