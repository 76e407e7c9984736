#include "generator/page_file.h"

#include "generator/preview_file_location.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace larkspan {

namespace {

constexpr const char* kPreviewFileName = "temp.html";
// A new file's permissions; a file that is replaced keeps its own.
constexpr mode_t kNewFileMode = 0644;

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// The target of /proc/self/exe, whatever its length.
std::string ExecutablePath() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot find the executable's folder");
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Writes all of bytes to fd, resuming after partial writes and interruptions.
// Returns 0, or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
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

// Puts the finished temporary file in the place of path. Returns 0 or an errno value.
//
// When path is an existing regular file the two names are swapped and the former page, now
// under the temporary name, is unlinked. A plain rename over an existing file makes some file
// systems (ext4 with auto_da_alloc) allocate and start writing out the new file's data on the
// spot, which costs several times the write itself; the preview needs no such flush.
int Replace(const std::string& temporary, const std::string& path) {
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        if (::unlink(temporary.c_str()) == 0) {
            return 0;
        }
        // Something other than a file took the target's place meanwhile: swap back and let
        // the rename below report it.
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    }
    // No existing file, or no exchange on this file system: an ordinary rename.
    return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

} // namespace

FileWriteError::FileWriteError(std::string path, std::string reason)
    : std::runtime_error("Cannot create file \"" + path + "\". " + reason), path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string ExecutableDirectory() {
    // The executable does not move while the program runs, so the answer is kept.
    static const std::string directory = [] {
        const std::string path = ExecutablePath();
        // A file that has been replaced on disk reads "<path> (deleted)"; only the folder is
        // taken, which that suffix does not touch.
        return path.substr(0, path.rfind('/') + 1);
    }();
    return directory;
}

std::string PreviewFilePath() {
    return ChoosePreviewFolder(PreviewFolderCandidatesOfThisProcess()) + kPreviewFileName;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // The temporary file sits in the target's folder, so the rename below stays within one
    // file system and replaces the target in one step: readers see the old file or the new
    // one, never a part of it.
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";

    // A regular file in the target's place keeps its permission bits (not its set-id and
    // sticky bits); anything else is replaced by a new file.
    mode_t mode = kNewFileMode;
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        mode = target.st_mode & 0777;
    }

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        throw FileWriteError(path, ErrorText(errno));
    }

    // mkostemp creates the file readable by its owner only; the page is an ordinary document.
    // No fsync: the file is a preview that the next rebuild rewrites, and a flush to disk on
    // every rebuild would cost far more than writing the page itself.
    int error = 0;
    if (::fchmod(fd, mode) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = WriteAll(fd, bytes);
    }
    // On Linux the descriptor is released even when close is interrupted.
    if (::close(fd) != 0 && errno != EINTR && error == 0) {
        error = errno;
    }
    if (error == 0) {
        error = Replace(temporary, path);
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw FileWriteError(path, ErrorText(error));
    }
}

std::string WritePreviewFile(const Lines& page) {
    std::string path;
    try {
        path = PreviewFilePath();
    } catch (const std::system_error& e) {
        throw FileWriteError(kPreviewFileName, ErrorText(e.code().value()));
    }
    try {
        WriteFileAtomically(path, page.text());
    } catch (const FileWriteError&) {
        // The folder may have stopped taking files since it was chosen (remounted read-only,
        // say); then the page goes to the next folder.
        const std::string fallback = PreviewFilePath();
        if (fallback == path) {
            throw;
        }
        WriteFileAtomically(fallback, page.text());
        return fallback;
    }
    return path;
}

} // namespace larkspan
