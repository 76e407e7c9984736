#include "files/whole_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace larkspan {

namespace {

constexpr std::size_t kFirstStreamCapacity = 65536;
// Opened to read only, without waiting for a FIFO's writer and without becoming a terminal's
// controlling process.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string LimitText(std::size_t limit) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    return limit % kMiB == 0 && limit > 0 ? std::to_string(limit / kMiB) + " MiB"
                                          : std::to_string(limit) + " bytes";
}

std::string MessageOf(FileReadFault fault, const std::string& shownPath, int systemError,
                      const std::string& kind, std::size_t limit) {
    const std::string quoted = "\"" + shownPath + "\"";
    switch (fault) {
    case FileReadFault::kSystem:
        return "cannot read " + quoted + ": " + std::strerror(systemError);
    case FileReadFault::kNotRegular:
        return "cannot read " + quoted + ": it is " + kind + ", not a regular file";
    case FileReadFault::kHasHoles:
        return "cannot read " + quoted +
               ": it is a sparse file (stretches never written read as NUL bytes), not text";
    case FileReadFault::kTooLarge:
        return "cannot read " + quoted + ": it is larger than " + LimitText(limit) +
               ", the most that is read";
    case FileReadFault::kCancelled:
        return "reading " + quoted + " was cancelled";
    }
    return "cannot read " + quoted;
}

// Closes a descriptor when it goes out of scope.
class Closer {
public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() { ::close(fd_); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int fd_;
};

// Throws unless info is a regular file's. A folder fails as reading it would, with EISDIR.
void RefuseIrregular(const struct stat& info, const std::string& shownPath) {
    if (S_ISDIR(info.st_mode)) {
        throw FileReadError(FileReadFault::kSystem, shownPath, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileReadError(FileReadFault::kNotRegular, shownPath, 0, FileKindName(info.st_mode));
    }
}

// Whether the regular file fd has a hole before its end. A file system without hole reports
// says its only hole is at the end.
bool HasHoles(int fd, const struct stat& info) {
    if (info.st_size == 0) {
        return false;
    }
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    if (start < 0) {
        return false;
    }
    const off_t hole = ::lseek(fd, start, SEEK_HOLE);
    ::lseek(fd, start, SEEK_SET);
    return hole >= 0 && hole < info.st_size;
}

// Reads fd to its end into one buffer, starting with capacity bytes (one more than a regular
// file's size, so that its end is seen without growing) and never holding more than the limit.
FileBytes ReadToEnd(int fd, std::size_t capacity, std::size_t total, const std::string& shownPath,
                    const ReadOptions& options) {
    const std::size_t limit = options.maxBytes;
    const auto tooLarge = [&] {
        return FileReadError(FileReadFault::kTooLarge, shownPath, 0, {}, limit);
    };
    const auto makeBuffer = [&](std::size_t bytes) {
        auto buffer = std::make_unique_for_overwrite<char[]>(bytes);
        if (options.bufferMade) {
            options.bufferMade(buffer.get(), bytes);
        }
        return buffer;
    };
    capacity = std::min(std::max<std::size_t>(capacity, 1), limit + 1);
    FileBytes bytes{makeBuffer(capacity), 0};
    const std::size_t chunk = std::max<std::size_t>(options.chunkBytes, 1);
    for (;;) {
        if (bytes.size == capacity) {
            if (bytes.size > limit) {
                throw tooLarge();
            }
            const std::size_t larger = std::min(capacity * 2, limit + 1);
            auto grown = makeBuffer(larger);
            std::memcpy(grown.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(grown);
            capacity = larger;
        }
        const ssize_t count =
            ::read(fd, bytes.data.get() + bytes.size, std::min(chunk, capacity - bytes.size));
        if (count > 0) {
            bytes.size += static_cast<std::size_t>(count);
            if (options.progress && !options.progress(bytes.size, total)) {
                throw FileReadError(FileReadFault::kCancelled, shownPath);
            }
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            throw FileReadError(FileReadFault::kSystem, shownPath, errno);
        }
    }
    if (bytes.size > limit) {
        throw tooLarge();
    }
    return bytes;
}

// Checks an open regular file and reads it.
WholeFile ReadRegular(int fd, const std::string& shownPath, const ReadOptions& options) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileReadError(FileReadFault::kSystem, shownPath, errno);
    }
    RefuseIrregular(info, shownPath);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > options.maxBytes) {
        throw FileReadError(FileReadFault::kTooLarge, shownPath, 0, {}, options.maxBytes);
    }
    if (HasHoles(fd, info)) {
        throw FileReadError(FileReadFault::kHasHoles, shownPath);
    }
    // Regular files never block, so reads may wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    WholeFile file;
    file.identity = FileIdentity::ofStat(info);
    file.bytes = ReadToEnd(fd, static_cast<std::size_t>(size) + 1, static_cast<std::size_t>(size),
                           shownPath, options);
    return file;
}

} // namespace

FileReadError::FileReadError(FileReadFault fault, std::string shownPath, int systemError,
                             std::string kind, std::size_t limit)
    : std::runtime_error(MessageOf(fault, shownPath, systemError, kind, limit)), fault_(fault),
      shownPath_(std::move(shownPath)), systemError_(systemError), kind_(std::move(kind)),
      limit_(limit) {}

std::string FileKindName(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "not a regular file";
}

WholeFile ReadWholeFile(const std::string& path, const ReadOptions& options,
                        const std::string& shownPath) {
    return ReadWholeFileIn(AT_FDCWD, path, shownPath.empty() ? path : shownPath, options);
}

WholeFile ReadWholeFileIn(int folder, const std::string& name, const std::string& shownPath,
                          const ReadOptions& options) {
    // Looked at before it is opened, so that no device is opened at all; looked at again once
    // open, in case the name was given to another file in between.
    const bool following = folder == AT_FDCWD;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, following ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        throw FileReadError(FileReadFault::kSystem, shownPath, errno);
    }
    RefuseIrregular(info, shownPath);
    const int fd = ::openat(folder, name.c_str(), kOpenFlags | (following ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP && !following) {
            throw FileReadError(FileReadFault::kNotRegular, shownPath, 0, "a symbolic link");
        }
        throw FileReadError(FileReadFault::kSystem, shownPath, error);
    }
    const Closer closer(fd);
    return ReadRegular(fd, shownPath, options);
}

FileBytes ReadWholeStream(int fd, const std::string& shownPath, const ReadOptions& options) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileReadError(FileReadFault::kSystem, shownPath, errno);
    }
    if (S_ISREG(info.st_mode)) {
        return ReadRegular(fd, shownPath, options).bytes;
    }
    if (S_ISDIR(info.st_mode)) {
        throw FileReadError(FileReadFault::kSystem, shownPath, EISDIR);
    }
    return ReadToEnd(fd, kFirstStreamCapacity, 0, shownPath, options);
}

} // namespace larkspan
