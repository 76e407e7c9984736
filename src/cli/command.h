#pragma once

namespace larkspan::cli {

// Runs larkspan-gen with the process's arguments: writes the generated text to standard output
// or to the --output file, messages to standard error, and returns the exit status.
int RunCommand(int argc, const char* const* argv);

} // namespace larkspan::cli
