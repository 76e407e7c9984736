#pragma once

#include "files/file_write_calls.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace larkspan {

// Whether a failed write was to make a new file or to replace a file that was there.
enum class FileWriteAction { kCreate, kReplace };

// A file that could not be written. what() reads: Cannot create file "<path>". <reason>
// or, for a file that was there: Cannot replace file "<path>". <reason>
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(std::string path, std::string reason,
                   FileWriteAction action = FileWriteAction::kCreate);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    FileWriteAction action() const { return action_; }

private:
    std::string path_;
    std::string reason_;
    FileWriteAction action_;
};

// Whether a write must survive a crash once it has returned.
enum class Durability {
    kDurable, // the file is synced before it replaces the target, and the folder after
    kScratch, // nothing is synced: a file that the next run writes again anyway
};

// Writes bytes as the whole content of path, as the shell's ">" would but whole or not at all.
// Symbolic links are followed, also to a file that does not exist yet; the regular file at the
// end is replaced by a temporary file in its own folder renamed over it; that file has no name
// until it is finished where the file system allows (O_TMPFILE), and temporary files left by
// killed writers in that folder are removed. A replaced file keeps
// its permission bits and, where the process may give them, its owner and group; a new file
// gets 0666 less the umask. A FIFO, a device or any other file that is neither regular, a
// folder nor a socket is written straight through; a FIFO without a reader fails with EPIPE
// after calls.fifoReaderWait. Throws FileWriteError.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         Durability durability = Durability::kDurable,
                         const FileWriteCalls& calls = {});

// Replaces the regular file name in the open folder whole or not at all, as WriteFileAtomically
// does, but without following anything: a link that has taken the name's place is itself
// replaced, never its target. beforeReplacing is called once the new file is complete and
// named, right before the rename; when it throws, the target is left as it is and the
// temporary file removed. Throws FileWriteError.
void ReplaceFileInFolder(int folder, const std::string& name, const struct stat& existing,
                         const std::string& shownPath, std::string_view bytes,
                         const std::function<void()>& beforeReplacing);

} // namespace larkspan
