/*
 * Condenses a stat result into a value that can be compared, so two looks at a file show whether
 * it changed; a failed look yields the default value, with exists false.
 */
#include "files/file_identity.h"

namespace larkspan {

FileIdentity FileIdentity::ofStat(const struct stat& info) {
    FileIdentity identity;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::int64_t>(info.st_size);
    // Seconds are widened before the multiplication, so a 32-bit time_t cannot overflow.
    identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}

FileIdentity FileIdentity::ofPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return ofStat(info);
}

FileIdentity FileIdentity::ofOpenFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {};
    }
    return ofStat(info);
}

} // namespace larkspan
