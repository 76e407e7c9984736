#include "files/preview_file_location.h"

#include "files/whole_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace larkspan {

namespace {

constexpr const char* kOwnFolderName = "larkspan";
constexpr mode_t kPrivateFolderMode = 0700;

std::string WithFinalSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// An XDG variable's value, or "" when it is unset or not an absolute path.
std::string AbsolutePathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// access() rather than a trial file: it answers for permission bits and read-only mounts
// alike, and costs one system call on every rebuild.
bool MayCreateFilesIn(const std::string& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The runtime folder is shared by all of the user's programs; a page file in a folder that
// someone else controls could be swapped under the preview.
bool IsPrivateFolder(const std::string& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 07777) == kPrivateFolderMode;
}

// base/larkspan/ when it can be made a private folder that takes files; "" otherwise.
std::string PrivateRuntimeFolder(const std::string& base) {
    if (base.empty()) {
        return {};
    }
    const std::string folder = WithFinalSeparator(base) + kOwnFolderName;
    if (::mkdir(folder.c_str(), kPrivateFolderMode) == 0) {
        // The umask may have taken bits away; a folder just made is ours to set.
        ::chmod(folder.c_str(), kPrivateFolderMode);
    } else if (errno != EEXIST) {
        return {};
    }
    return IsPrivateFolder(folder) && MayCreateFilesIn(folder) ? folder + '/' : std::string();
}

// base/larkspan/, made with its missing parents, when it takes files; "" otherwise.
std::string CacheFolder(const std::string& base) {
    if (base.empty()) {
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(base) / kOwnFolderName;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::filesystem::is_directory(folder, ignored) && MayCreateFilesIn(folder.string())
               ? folder.string() + '/'
               : std::string();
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

} // namespace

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

std::string PreviewFilePath(std::string_view name) {
    return ChoosePreviewFolder(PreviewFolderCandidatesOfThisProcess()) + std::string(name);
}

PreviewFolderCandidates PreviewFolderCandidatesOfThisProcess() {
    PreviewFolderCandidates candidates;
    candidates.executableFolder = ExecutableDirectory();
    candidates.runtimeBase = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR");
    candidates.cacheBase = AbsolutePathFromEnvironment("XDG_CACHE_HOME");
    if (candidates.cacheBase.empty()) {
        const std::string home = AbsolutePathFromEnvironment("HOME");
        if (!home.empty()) {
            candidates.cacheBase = WithFinalSeparator(home) + ".cache";
        }
    }
    return candidates;
}

std::string ChoosePreviewFolder(const PreviewFolderCandidates& candidates) {
    const std::string executableFolder = WithFinalSeparator(candidates.executableFolder);
    if (MayCreateFilesIn(executableFolder)) {
        return executableFolder;
    }
    // Each fallback is tried only when the one before it failed, so that only the folder
    // settled on gets created.
    if (std::string runtime = PrivateRuntimeFolder(candidates.runtimeBase); !runtime.empty()) {
        return runtime;
    }
    if (std::string cache = CacheFolder(candidates.cacheBase); !cache.empty()) {
        return cache;
    }
    return executableFolder;
}

std::string WritePreviewFile(std::string_view page, std::string_view name) {
    std::string path;
    try {
        path = PreviewFilePath(name);
    } catch (const std::system_error& e) {
        throw FileWriteError(std::string(name), std::generic_category().message(e.code().value()));
    }
    // The window reports a failed page file as "Cannot create file", replaced or not.
    const auto asCreating = [](const FileWriteError& e) {
        return FileWriteError(e.path(), e.reason(), FileWriteAction::kCreate);
    };
    try {
        WriteFileAtomically(path, page, Durability::kScratch);
    } catch (const FileWriteError& first) {
        // The folder may have stopped taking files since it was chosen (remounted read-only,
        // say); then the page goes to the next folder.
        const std::string fallback = PreviewFilePath(name);
        if (fallback == path) {
            throw asCreating(first);
        }
        try {
            WriteFileAtomically(fallback, page, Durability::kScratch);
        } catch (const FileWriteError& second) {
            throw asCreating(second);
        }
        return fallback;
    }
    return path;
}

} // namespace larkspan
