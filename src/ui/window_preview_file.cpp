/*
 * Gives each window a preview page of its own under a name that carries the process id, and
 * removes pages left behind by processes that have ended. The first window of a process sweeps the
 * preview folder before it takes its name. Each path a page is written to is recorded once, and
 * the destructor unlinks them all. The sweep reads the owner back from each file name and leaves
 * any name it cannot parse.
 */
#include "ui/window_preview_file.h"

#include "files/preview_file_location.h"
#include "files/whole_file_writer.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <exception>
#include <string_view>
#include <unistd.h>

namespace larkspan::ui {

namespace {

constexpr std::string_view kPrefix = "temp-";
constexpr std::string_view kEnding = ".html";

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in "temp-<pid>-<n>.html", or 0 for any other name.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kEnding)) {
        return 0;
    }
    // No end of "temp-" is also a start of ".html", so the two cuts cannot overlap:
    // "temp-12-3.html" leaves "12-3", with the dash at index 2.
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kEnding.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1))) {
        return 0;
    }
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    return error == std::errc() && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool ProcessEnded(pid_t pid) {
    // Signal 0 sends nothing and only asks whether the process exists. A process of another user
    // answers EPERM, so it counts as running and its page stays.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

WindowPreviewFile::WindowPreviewFile() {
    static int windows = 0;
    if (windows == 0) {
        try {
            removeLeftovers(ChoosePreviewFolder(PreviewFolderCandidatesOfThisProcess()));
        } catch (const std::exception&) {
            // No folder to clean: the first page written says what is wrong with it.
        }
    }
    // The count never goes down, so a closed window's name is not given out again in this process.
    ++windows;
    name_ = std::string(kPrefix) + std::to_string(::getpid()) + '-' + std::to_string(windows) +
            std::string(kEnding);
}

WindowPreviewFile::~WindowPreviewFile() {
    for (const std::string& path : written_) {
        ::unlink(path.c_str());
    }
}

QString WindowPreviewFile::path() const {
    return QFile::decodeName((written_.empty() ? PreviewFilePath(name_) : written_.back()).c_str());
}

std::string WindowPreviewFile::write(const Lines& page) {
    std::string path = WritePreviewFile(page.text(), name_);
    if (std::find(written_.begin(), written_.end(), path) == written_.end()) {
        written_.push_back(path);
    }
    return path;
}

void WindowPreviewFile::removeLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner != 0 && owner != ::getpid() && ProcessEnded(owner)) {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

} // namespace larkspan::ui
