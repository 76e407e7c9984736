#pragma once

#include <string>
#include <string_view>

namespace larkspan {

// The folders the preview page may go into, best first. Each is empty when there is none.
struct PreviewFolderCandidates {
    std::string executableFolder; // the executable's own folder
    std::string runtimeBase;      // $XDG_RUNTIME_DIR
    std::string cacheBase;        // $XDG_CACHE_HOME, or else $HOME/.cache
};

// The candidates of this process: its executable's folder and its environment. Relative
// XDG paths are ignored, as the XDG base directory rules require.
PreviewFolderCandidates PreviewFolderCandidatesOfThisProcess();

// The folder, with a final separator, that the preview page goes into:
// - executableFolder when this process may create files in it (an installed copy usually
//   may not: /usr/bin);
// - else runtimeBase/larkspan/, created with mode 0700, and refused unless it is a directory,
//   not a symbolic link, owned by this process's user, with mode 0700;
// - else cacheBase/larkspan/, created with its missing parents, when this process may create
//   files in it;
// - else executableFolder, so that writing there reports why the page cannot be written.
// Creates the larkspan folder it settles on; leaves the others untouched.
std::string ChoosePreviewFolder(const PreviewFolderCandidates& candidates);

// The folder holding the running executable, with its final separator.
// Found from the executable's own location, never from the working directory.
std::string ExecutableDirectory();

// ChoosePreviewFolder() + name: beside the executable when its folder takes files, else in
// the user's runtime or cache folder.
std::string PreviewFilePath(std::string_view name = "temp.html");

// Writes page (the page's whole text) to PreviewFilePath(name) without syncing, and returns
// that path. Throws FileWriteError.
std::string WritePreviewFile(std::string_view page, std::string_view name = "temp.html");

} // namespace larkspan
