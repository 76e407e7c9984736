#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace larkspan::testing {

// Makes a folder refuse new files to this process for one scope, the way /usr/bin refuses
// them to an installed copy. Root ignores permission bits, so as root the folder is
// bind-mounted read-only onto itself, inside a mount namespace of this process's own that
// vanishes with it; anyone else just loses the folder's write bits.
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            mounted_ = false;
            ok_ = ::chmod(folder_.c_str(), 0555) == 0;
        } else {
            mounted_ = true;
            ok_ = EnterPrivateMountNamespace() &&
                  ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                  ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                          nullptr) == 0;
        }
        if (!ok_) {
            error_ = std::strerror(errno);
        }
    }
    ~UnwritableFolder() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        } else {
            ::chmod(folder_.c_str(), 0755);
        }
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ok() const { return ok_; }
    // Why the folder could not be made unwritable.
    const std::string& error() const { return error_; }

private:
    // Once per process: mounts made afterwards stay invisible to every other process.
    static bool EnterPrivateMountNamespace() {
        static const bool entered =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return entered;
    }

    std::filesystem::path folder_;
    bool mounted_ = false;
    bool ok_ = false;
    std::string error_;
};

} // namespace larkspan::testing
