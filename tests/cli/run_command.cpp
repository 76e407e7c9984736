/*
 * Starts a child process with its standard streams on pipes, or with output sent to a file, and
 * gathers what it leaves behind. One poll loop feeds the input and drains both outputs until every
 * pipe end is closed, and only then is the child reaped. A descriptor set to -1 means closed,
 * which the helpers, the loop condition and poll all rely on.
 */
#include "run_command.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace larkspan::test {

namespace {

// Reads errno, so call it before anything else can change that.
void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

// There is no destructor: the holder closes both ends through CloseFd.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        std::array<int, 2> ends{};
        // Close-on-exec leaves the child only the dup2 copies. If it inherited the write end of
        // its own input, it would never see end of file.
        Check(::pipe2(ends.data(), O_CLOEXEC) == 0, "pipe2");
        read = ends[0];
        write = ends[1];
    }
};

void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

CommandResult RunCommand(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input, const std::string& stdoutFile) {
    // A child that exits before reading all of its input must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    Pipe in;
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    if (stdoutFile.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    CloseFd(in.read);
    // While the parent held this end, reading out would never reach end of file. With stdoutFile
    // no writer remains, so out ends at once, empty.
    CloseFd(out.write);
    CloseFd(err.write);
    if (spawned != 0) {
        CloseFd(in.write);
        CloseFd(out.read);
        CloseFd(err.read);
        // posix_spawn returns its error instead of setting errno, and the closes above could
        // overwrite errno.
        errno = spawned;
        Check(false, "posix_spawn");
    }

    CommandResult result;
    std::size_t written = 0;
    if (input.empty()) {
        CloseFd(in.write);
    }
    while (in.write >= 0 || out.read >= 0 || err.read >= 0) {
        // poll skips negative descriptors and reports zero events for them.
        std::array<pollfd, 3> fds{
            {{in.write, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            Check(errno == EINTR, "poll");
            continue;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::write(in.write, input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            // A failed write, such as EPIPE after the child exits, ends the feeding without
            // failing the run.
            if (n < 0 || written == input.size()) {
                CloseFd(in.write);
            }
        }
        const std::array<std::pair<int*, std::string*>, 2> readers{
            {{&out.read, &result.out}, {&err.read, &result.err}}};
        for (std::size_t i = 0; i < readers.size(); ++i) {
            // Any event counts, since a hang-up can arrive without POLLIN and the read must still
            // find the end of file.
            if (fds[i + 1].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t n = ::read(*readers[i].first, buffer.data(), buffer.size());
            if (n > 0) {
                readers[i].second->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                CloseFd(*readers[i].first);
            }
        }
    }

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        Check(errno == EINTR, "waitpid");
    }
    // For example, a child ended by SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace larkspan::test
