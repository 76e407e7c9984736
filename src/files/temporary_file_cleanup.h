#pragma once

#include <string_view>

namespace larkspan {

// Watches one temporary file of a write in progress, so that the handlers of
// InstallTemporaryFileCleanup() can remove it when a signal ends the process halfway.
// A fixed number of writes are watched at once; any beyond that are not watched.
class TemporaryFileCleanup {
public:
    // folder is an open descriptor of the file's folder; it must stay open while watched.
    TemporaryFileCleanup(int folder, std::string_view name);
    ~TemporaryFileCleanup();
    TemporaryFileCleanup(const TemporaryFileCleanup&) = delete;
    TemporaryFileCleanup& operator=(const TemporaryFileCleanup&) = delete;

private:
    int slot_ = -1;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files being written, then end the
// process as the signal's default action would. A signal that is ignored or already handled
// is left as it is. Call once, early in main.
void InstallTemporaryFileCleanup();

} // namespace larkspan
