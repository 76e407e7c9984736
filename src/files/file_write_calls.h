#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace larkspan {

// The system calls through which the file writer puts bytes on disk, and how long it waits
// for a FIFO's reader to turn up. Tests replace them to see the order of the calls or to stop
// a write halfway; everyone else keeps the defaults.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write = ::write;
    std::function<int(int fd)> fsync = ::fsync;
    // renameat2(2): flags 0 is a plain rename, RENAME_EXCHANGE swaps the two names.
    std::function<int(int fromFolder, const char* from, int toFolder, const char* to,
                      unsigned flags)>
        rename = ::renameat2;
    // Opens a new file without a name in folder (O_TMPFILE), or fails with errno set.
    std::function<int(int folder, mode_t mode)> openUnnamed = [](int folder, mode_t mode) {
        return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    };
    // A reader started just after the writer (`larkspan-gen --output fifo & cat fifo`) still
    // gets the page; nobody at all is an error, not a hang.
    std::chrono::milliseconds fifoReaderWait{5000};
};

} // namespace larkspan
