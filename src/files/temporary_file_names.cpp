#include "files/temporary_file_names.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace larkspan {

namespace {

// Short and fixed, so that the temporary name fits wherever the target's name does.
constexpr std::string_view kPrefix = ".larkspan-";
constexpr int kRandomLetters = 8;

bool IsRunning(pid_t pid) {
    // EPERM: the process exists but belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes folder/name if it is still the regular file of this user that no one holds locked.
void RemoveIfUnheld(int folder, const char* name) {
    struct stat listed {};
    if (::fstatat(folder, name, &listed, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(listed.st_mode) ||
        listed.st_uid != ::geteuid()) {
        return;
    }
    int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A file whose mode the writer took from a write-only target.
        fd = ::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        opened.st_dev == listed.st_dev && opened.st_ino == listed.st_ino) {
        ::unlinkat(folder, name, 0);
    }
    ::close(fd);
}

} // namespace

std::string MakeTemporaryFileName() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::uint64_t kLetterCount = sizeof(kLetters) - 1;
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // No entropy yet early at boot: the clock and a counter still differ.
        static std::atomic<std::uint64_t> counter{0};
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        bits = (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
               static_cast<std::uint64_t>(now.tv_nsec) ^
               (counter.fetch_add(1) * 0x9E3779B97F4A7C15u);
    }
    std::string name(kPrefix);
    name += std::to_string(::getpid());
    name += '-';
    for (int i = 0; i < kRandomLetters; ++i) {
        name += kLetters[bits % kLetterCount];
        bits /= kLetterCount;
    }
    return name;
}

pid_t WriterOfTemporaryFile(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix) {
        return -1;
    }
    name.remove_prefix(kPrefix.size());
    pid_t pid = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
    if (error != std::errc() || pid <= 0 || name.front() == '0' ||
        rest.size() != kRandomLetters + 1 || rest.front() != '-') {
        return -1;
    }
    return pid;
}

void RemoveStaleTemporaryFiles(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return; // a folder that may be written to but not listed
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) {
            continue;
        }
        const pid_t writer = WriterOfTemporaryFile(entry->d_name);
        if (writer > 0 && !IsRunning(writer)) {
            RemoveIfUnheld(::dirfd(entries), entry->d_name);
        }
    }
    ::closedir(entries);
}

} // namespace larkspan
