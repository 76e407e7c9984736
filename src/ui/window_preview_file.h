#pragma once

#include "generator/generated_code.h"

#include <QString>
#include <string>
#include <vector>

namespace larkspan::ui {

// The preview page file of one window: "temp-<pid>-<n>.html" in the preview folder, so that two
// windows, of one process or of two, never show each other's page. The file goes when the
// window does; files of processes that ended without removing theirs are removed when the
// first window of a later process is made.
class WindowPreviewFile {
public:
    WindowPreviewFile();
    ~WindowPreviewFile();
    WindowPreviewFile(const WindowPreviewFile&) = delete;
    WindowPreviewFile& operator=(const WindowPreviewFile&) = delete;

    const std::string& name() const { return name_; }
    // Where the page is, or would be written next.
    QString path() const;
    // Writes the page and returns its path. Throws FileWriteError.
    std::string write(const Lines& page);

    // Removes from folder the page files whose process no longer runs.
    static void removeLeftovers(const std::string& folder);

private:
    std::string name_;
    // Every path written, in case the folder changed between writes.
    std::vector<std::string> written_;
};

} // namespace larkspan::ui
