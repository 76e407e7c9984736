#pragma once

#include "generator/generated_code.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace larkspan {

// A file that could not be written. what() reads: Cannot create file "<path>". <reason>
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// The folder holding the running executable, with its final separator.
// Found from the executable's own location, never from the working directory.
std::string ExecutableDirectory();

// ChoosePreviewFolder() + "temp.html": beside the executable when its folder takes files,
// else in the user's runtime or cache folder (generator/preview_file_location.h).
std::string PreviewFilePath();

// Writes bytes as the whole content of path, or nothing at all: a temporary file in the
// same folder is renamed over the target. A regular file at path keeps its permission bits;
// a new file gets 0644. Throws FileWriteError.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes LinesToText(page) to PreviewFilePath(), straight from page's own buffer, and returns
// that path. Throws FileWriteError.
std::string WritePreviewFile(const Lines& page);

} // namespace larkspan
