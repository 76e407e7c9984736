#include "files/whole_file_writer.h"

#include "files/temporary_file_cleanup.h"
#include "files/temporary_file_names.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits.h>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace larkspan {

namespace {

// The kernel takes the umask off, and a default ACL of the folder if there is one.
constexpr mode_t kNewFileMode = 0666;
// As many links as the kernel itself follows in one path.
constexpr int kMaxLinkHops = 40;
constexpr int kTemporaryNameAttempts = 100;
constexpr std::chrono::milliseconds kFifoReaderPoll{10};

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void Fail(const std::string& path, int error,
                       FileWriteAction action = FileWriteAction::kCreate) {
    throw FileWriteError(path, ErrorText(error), action);
}

// A descriptor closed when it goes out of scope.
class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~OwnedDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and returns 0 or the errno of close.
    int close() {
        // On Linux the descriptor is released even when close is interrupted.
        const int result = ::close(std::exchange(fd_, -1));
        return result != 0 && errno != EINTR ? errno : 0;
    }

private:
    int fd_ = -1;
};

// The regular file a write ends up in, or the name it is to get: its folder, open, and its
// name there.
struct Place {
    OwnedDescriptor folder;
    bool folderCanSync = true;
    std::string name;
    std::optional<struct stat> existing;
    // Called once the new file is complete, right before it takes the target's place; throws
    // to leave the target as it is.
    std::function<void()> beforeReplacing;
};

// "a/b/c" is "c" in "a/b/"; a bare name is in "."; "a/" is the folder a itself.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    std::string name = path.substr(slash + 1);
    return {path.substr(0, slash + 1), name.empty() ? "." : std::move(name)};
}

// Opens folder (relative to base) to create, rename and sync in. A folder the process may
// write to but not list still takes a new file; it just cannot be synced.
void OpenFolder(Place& place, int base, const std::string& folder, const std::string& path) {
    int fd = ::openat(base, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    place.folderCanSync = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        Fail(path, errno);
    }
    place.folder = OwnedDescriptor(fd);
}

std::string ReadLink(int folder, const std::string& name, const std::string& path) {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            Fail(path, errno);
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows the chain of symbolic links at path to its end, which may not exist yet. Each
// relative link is read from the folder of the link itself, through descriptors, so no path
// grows with the chain and ".." means what the kernel takes it to mean.
Place Locate(const std::string& path) {
    Place place;
    auto [folder, name] = SplitFolder(path);
    OpenFolder(place, AT_FDCWD, folder, path);
    place.name = std::move(name);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                return place;
            }
            Fail(path, errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            place.existing = info;
            return place;
        }
        const std::string target = ReadLink(place.folder.get(), place.name, path);
        if (target.empty()) {
            Fail(path, ENOENT);
        }
        auto [nextFolder, nextName] = SplitFolder(target);
        Place next;
        OpenFolder(next, target.front() == '/' ? AT_FDCWD : place.folder.get(), nextFolder, path);
        next.name = std::move(nextName);
        place = std::move(next);
    }
    Fail(path, ELOOP);
}

// Writes all of bytes to fd, resuming after partial writes and interruptions.
// Returns 0, or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes, const FileWriteCalls& calls) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = calls.write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// As WriteAll, with SIGPIPE held back: a reader that goes away makes the write fail with
// EPIPE instead of ending the whole program.
int WriteAllToPipe(int fd, std::string_view bytes, const FileWriteCalls& calls) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    const int error = WriteAll(fd, bytes, calls);
    if (error == EPIPE && !alreadyPending) {
        // SIGPIPE goes to the thread that wrote: take this write's one before unblocking.
        const timespec noWait{};
        while (::sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return error;
}

// Syncs fd unless it is a kind of file that cannot be synced (a pipe, most devices).
int SyncIfPossible(int fd, const FileWriteCalls& calls) {
    return calls.fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

// Opens a FIFO, a device or another special file for writing, without creating or
// truncating anything. A FIFO is opened without waiting, and polled until a reader comes.
OwnedDescriptor OpenSpecialFile(int folder, const std::string& name, const struct stat& info,
                                const std::string& path, const FileWriteCalls& calls) {
    const auto deadline = std::chrono::steady_clock::now() + calls.fifoReaderWait;
    for (;;) {
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            return OwnedDescriptor(fd);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != ENXIO || !S_ISFIFO(info.st_mode)) {
            Fail(path, errno);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Fail(path, EPIPE);
        }
        std::this_thread::sleep_for(kFifoReaderPoll);
    }
}

// Writes bytes into a file that is neither regular nor a link, where it is. Returns false,
// having written nothing, if a regular file has taken its place meanwhile.
bool WriteThrough(int folder, const std::string& name, const struct stat& info,
                  const std::string& path, std::string_view bytes, Durability durability,
                  const FileWriteCalls& calls) {
    if (S_ISDIR(info.st_mode)) {
        Fail(path, EISDIR);
    }
    if (S_ISSOCK(info.st_mode)) {
        Fail(path, EOPNOTSUPP);
    }
    OwnedDescriptor file = OpenSpecialFile(folder, name, info, path, calls);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) {
        Fail(path, errno);
    }
    if (S_ISREG(opened.st_mode)) {
        return false;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Fail(path, errno);
    }
    int error = S_ISFIFO(opened.st_mode) ? WriteAllToPipe(file.get(), bytes, calls)
                                         : WriteAll(file.get(), bytes, calls);
    if (error == 0 && durability == Durability::kDurable) {
        error = SyncIfPossible(file.get(), calls);
    }
    const int closeError = file.close();
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        Fail(path, error);
    }
    return true;
}

// Gives the new file the replaced file's owner and group where the process may, then its
// permission bits (not its set-id and sticky bits), after the owner since chown clears set-id
// bits.
int TakeOwnerAndMode(int fd, const struct stat& replaced) {
    struct stat created {};
    if (::fstat(fd, &created) != 0) {
        return errno;
    }
    if (created.st_uid != replaced.st_uid || created.st_gid != replaced.st_gid) {
        // Only root may give a file away; anyone may give it a group of their own. Failing
        // both, the file is the writer's, as the rename leaves it.
        if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0 && errno != EPERM &&
            errno != EINVAL) {
            return errno;
        }
    }
    return ::fchmod(fd, replaced.st_mode & 0777) == 0 ? 0 : errno;
}

// Puts the finished temporary file in the place of the target without flushing it.
// Returns 0 or an errno value.
//
// When the target is an existing regular file the two names are swapped and the former file,
// now under the temporary name, is unlinked. A plain rename over an existing file makes some
// file systems (ext4 with auto_da_alloc) allocate and start writing out the new file's data on
// the spot, which costs several times the write itself; a scratch file needs no such flush.
int ReplaceWithoutFlush(const Place& place, const std::string& temporary,
                        const FileWriteCalls& calls) {
    const int folder = place.folder.get();
    if (place.existing &&
        calls.rename(folder, temporary.c_str(), folder, place.name.c_str(), RENAME_EXCHANGE) == 0) {
        if (::unlinkat(folder, temporary.c_str(), 0) == 0) {
            return 0;
        }
        // Something other than a file took the target's place meanwhile: swap back and let
        // the rename below report it.
        calls.rename(folder, temporary.c_str(), folder, place.name.c_str(), RENAME_EXCHANGE);
    }
    // No existing file, or no exchange on this file system: an ordinary rename.
    return calls.rename(folder, temporary.c_str(), folder, place.name.c_str(), 0) == 0 ? 0 : errno;
}

// The new file while it is written: open for writing, and open once more to hold its lock and
// to give it a name or a new name once the writing descriptor is closed.
struct TemporaryFile {
    OwnedDescriptor file;
    OwnedDescriptor holder;
    bool unnamed = false;
    std::string name; // empty while unnamed
};

// Locks fd for as long as the holder stays open, so that RemoveStaleTemporaryFiles() leaves it
// alone, and opens that holder. Returns 0 or an errno value.
int HoldLocked(TemporaryFile& temporary) {
    // A file system without locks still writes; the writer's live process id guards it then.
    ::flock(temporary.file.get(), LOCK_EX | LOCK_NB);
    const int holder = ::fcntl(temporary.file.get(), F_DUPFD_CLOEXEC, 0);
    if (holder < 0) {
        return errno;
    }
    temporary.holder = OwnedDescriptor(holder);
    return 0;
}

// Opens the new file in folder: without a name where the file system allows, so that a kill
// halfway leaves nothing behind, else under a new temporary name. A named file is watched by
// cleanup from before it exists. Returns 0 or an errno value.
int CreateTemporary(int folder, TemporaryFile& temporary,
                    std::optional<TemporaryFileCleanup>& cleanup, bool tryUnnamed,
                    const FileWriteCalls& calls) {
    if (tryUnnamed) {
        const int fd = calls.openUnnamed(folder, kNewFileMode);
        if (fd >= 0) {
            temporary.file = OwnedDescriptor(fd);
            temporary.unnamed = true;
            return HoldLocked(temporary);
        }
        // EISDIR or EINVAL: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return errno;
        }
    }
    for (int attempt = 0;; ++attempt) {
        temporary.name = MakeTemporaryFileName();
        cleanup.emplace(folder, temporary.name);
        const int fd = ::openat(folder, temporary.name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) {
            temporary.file = OwnedDescriptor(fd);
            return HoldLocked(temporary);
        }
        const int error = errno;
        cleanup.reset();
        if (error != EEXIST || attempt + 1 == kTemporaryNameAttempts) {
            return error;
        }
    }
}

// Gives the finished unnamed file a temporary name in folder, watched by cleanup from before
// it exists. Returns 0, an errno value, or ENOSYS when this system cannot name such a file
// (no /proc and no right to link by descriptor): then it has to be written again, named.
int NameUnnamed(int folder, TemporaryFile& temporary,
                std::optional<TemporaryFileCleanup>& cleanup) {
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.holder.get());
    for (int attempt = 0;; ++attempt) {
        temporary.name = MakeTemporaryFileName();
        cleanup.emplace(folder, temporary.name);
        if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            return 0;
        }
        int error = errno;
        if (error == ENOENT && ::linkat(temporary.holder.get(), "", folder, temporary.name.c_str(),
                                        AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (error == ENOENT) {
            error = errno == ENOENT || errno == EPERM ? ENOSYS : errno;
        }
        cleanup.reset();
        if (error != EEXIST || attempt + 1 == kTemporaryNameAttempts) {
            temporary.name.clear();
            return error;
        }
    }
}

// What a failed rename over the target means to the user.
[[noreturn]] void FailReplacing(const std::string& path, int error, FileWriteAction action) {
    if (error == EBUSY) {
        // rename(2) gives EBUSY for a regular file only when something is mounted on it.
        throw FileWriteError(path,
                             "It is a mount point (a file mounted there), and another file "
                             "cannot be put in its place.",
                             FileWriteAction::kReplace);
    }
    Fail(path, error, action);
}

// Writes bytes to a temporary file in the place's folder, so that the rename stays within one
// file system and replaces the target in one step: readers see the old file or the new one,
// never a part of it. Durably, the file is synced before the rename and the folder after it,
// so that a crash leaves one or the other too. Temporary files that killed writers left in the
// folder are removed first.
void ReplaceWhole(const Place& place, const std::string& path, std::string_view bytes,
                  Durability durability, const FileWriteCalls& calls, bool tryUnnamed = true) {
    const int folder = place.folder.get();
    const FileWriteAction action =
        place.existing ? FileWriteAction::kReplace : FileWriteAction::kCreate;
    if (place.folderCanSync) {
        RemoveStaleTemporaryFiles(folder);
    }
    TemporaryFile temporary;
    std::optional<TemporaryFileCleanup> cleanup;
    int error = CreateTemporary(folder, temporary, cleanup, tryUnnamed, calls);
    if (error != 0) {
        if (!temporary.name.empty() && temporary.file.get() >= 0) {
            ::unlinkat(folder, temporary.name.c_str(), 0);
        }
        Fail(path, error, action);
    }

    error = place.existing ? TakeOwnerAndMode(temporary.file.get(), *place.existing) : 0;
    if (error == 0) {
        error = WriteAll(temporary.file.get(), bytes, calls);
    }
    if (error == 0 && durability == Durability::kDurable &&
        calls.fsync(temporary.file.get()) != 0) {
        error = errno;
    }
    // Closed before the rename: some network file systems report write errors only here.
    const int closeError = temporary.file.close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && temporary.unnamed) {
        error = NameUnnamed(folder, temporary, cleanup);
        if (error == ENOSYS) {
            ReplaceWhole(place, path, bytes, durability, calls, false);
            return;
        }
    }
    if (error == 0 && place.beforeReplacing) {
        try {
            place.beforeReplacing();
        } catch (...) {
            if (!temporary.name.empty()) {
                ::unlinkat(folder, temporary.name.c_str(), 0);
            }
            throw;
        }
    }
    if (error == 0) {
        if (durability == Durability::kDurable) {
            error = calls.rename(folder, temporary.name.c_str(), folder, place.name.c_str(), 0) == 0
                        ? 0
                        : errno;
        } else {
            error = ReplaceWithoutFlush(place, temporary.name, calls);
        }
    }
    if (error != 0) {
        if (!temporary.name.empty()) {
            ::unlinkat(folder, temporary.name.c_str(), 0);
        }
        FailReplacing(path, error, action);
    }
    cleanup.reset();
    temporary.holder.close();
    if (durability == Durability::kDurable && place.folderCanSync) {
        // The new file is in place; whether the rename itself survives a crash is reported.
        error = SyncIfPossible(folder, calls);
        if (error != 0) {
            Fail(path, error, action);
        }
    }
}

} // namespace

FileWriteError::FileWriteError(std::string path, std::string reason, FileWriteAction action)
    : std::runtime_error((action == FileWriteAction::kReplace ? "Cannot replace file \""
                                                              : "Cannot create file \"") +
                         path + "\". " + reason),
      path_(std::move(path)), reason_(std::move(reason)), action_(action) {}

void WriteFileAtomically(const std::string& path, std::string_view bytes, Durability durability,
                         const FileWriteCalls& calls) {
    if (path.empty()) {
        Fail(path, ENOENT);
    }
    // The kernel follows every link, also /proc's links to pipes and terminals that have no
    // name to follow by hand: whatever is not a regular file is written where it is.
    struct stat followed {};
    if (::stat(path.c_str(), &followed) == 0 && !S_ISREG(followed.st_mode) &&
        WriteThrough(AT_FDCWD, path, followed, path, bytes, durability, calls)) {
        return;
    }
    const Place place = Locate(path);
    if (place.existing && !S_ISREG(place.existing->st_mode) &&
        WriteThrough(place.folder.get(), place.name, *place.existing, path, bytes, durability,
                     calls)) {
        return;
    }
    ReplaceWhole(place, path, bytes, durability, calls);
}

void ReplaceFileInFolder(int folder, const std::string& name, const struct stat& existing,
                         const std::string& shownPath, std::string_view bytes,
                         const std::function<void()>& beforeReplacing) {
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        Fail(shownPath, errno, FileWriteAction::kReplace);
    }
    Place place;
    place.folder = OwnedDescriptor(copy);
    place.name = name;
    place.existing = existing;
    place.beforeReplacing = beforeReplacing;
    ReplaceWhole(place, shownPath, bytes, Durability::kDurable, {});
}

} // namespace larkspan
