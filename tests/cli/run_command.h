#pragma once

#include <string>
#include <vector>

namespace larkspan::test {

// What a finished child process left behind.
struct CommandResult {
    int exitCode = -1; // the exit status, or 128 + signal number when a signal ended it
    std::string out;
    std::string err;
};

// Runs the executable at path with args (argv[0] is the path), feeding input to its standard
// input and capturing standard output and standard error. Nothing goes through a shell.
// With stdoutFile (e.g. "/dev/full"), standard output goes to that file instead and out stays
// empty.
CommandResult RunCommand(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input = {}, const std::string& stdoutFile = {});

} // namespace larkspan::test
