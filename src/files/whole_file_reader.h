#pragma once

// The one way the program reads a whole file into memory. A file is opened without waiting (a
// FIFO without a writer cannot hold the reader) and looked at before any byte is read: only a
// regular file is read, never one larger than the caller's limit, and never a sparse one, whose
// unwritten stretches would read as endless NUL bytes. Standard input alone may be a pipe; its
// limit is checked before every read.

#include "files/file_identity.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace larkspan {

enum class FileReadFault {
    kSystem,     // open, stat or read failed, or a folder (EISDIR); systemError() says why
    kNotRegular, // a FIFO, device, socket or (not followed) symbolic link
    kHasHoles,   // a sparse file
    kTooLarge,   // more bytes than the limit
    kCancelled,  // ReadOptions::progress asked to stop
};

// A file that was not read. what() is one line that names the file (as shownPath) and the fault.
class FileReadError : public std::runtime_error {
public:
    FileReadError(FileReadFault fault, std::string shownPath, int systemError = 0,
                  std::string kind = {}, std::size_t limit = 0);
    FileReadFault fault() const { return fault_; }
    const std::string& shownPath() const { return shownPath_; }
    int systemError() const { return systemError_; }
    // For kNotRegular, what the file is: "a folder", "a named pipe (FIFO)", "a device"...
    const std::string& kind() const { return kind_; }
    std::size_t limit() const { return limit_; }

private:
    FileReadFault fault_;
    std::string shownPath_;
    int systemError_;
    std::string kind_;
    std::size_t limit_;
};

// "a folder", "a named pipe (FIFO)", "a socket", "a device", "a symbolic link" or
// "not a regular file" for any mode but a regular file's; "" for a regular file.
std::string FileKindName(mode_t mode);

// A file's bytes in one buffer of their own, which moving never relocates.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view view() const { return {data.get(), size}; }
};

struct ReadOptions {
    std::size_t maxBytes = 0;
    // Bytes asked of each read().
    std::size_t chunkBytes = std::size_t{1} << 20;
    // Called after each read with the bytes read so far and the file's size (0 for a stream);
    // returning false stops the read with kCancelled.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    // Called for every buffer made for the bytes, before it is filled (e.g. to advise the kernel).
    std::function<void(const void* data, std::size_t bytes)> bufferMade;
};

struct WholeFile {
    FileBytes bytes;
    FileIdentity identity; // of the file that was read, as it was opened
};

// Reads the regular file at path (symbolic links followed). Throws FileReadError.
WholeFile ReadWholeFile(const std::string& path, const ReadOptions& options,
                        const std::string& shownPath = {});

// Reads the regular file name in the open folder, without following a symbolic link at name.
// Throws FileReadError.
WholeFile ReadWholeFileIn(int folder, const std::string& name, const std::string& shownPath,
                          const ReadOptions& options);

// Reads an open descriptor to its end: a regular file as above, else a pipe or terminal
// (standard input), whose limit is checked before every read. Throws FileReadError.
FileBytes ReadWholeStream(int fd, const std::string& shownPath, const ReadOptions& options);

} // namespace larkspan
