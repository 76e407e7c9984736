#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace larkspan {

// Which file a path names and when it last changed: enough to tell that another program
// replaced it (another device or inode) or wrote into it (another size or modification time).
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    static FileIdentity ofStat(const struct stat& info);
    // The file at path now, following symbolic links; exists is false when there is none.
    static FileIdentity ofPath(const std::string& path);
    // The open file fd.
    static FileIdentity ofOpenFile(int fd);

    bool operator==(const FileIdentity&) const = default;
};

} // namespace larkspan
