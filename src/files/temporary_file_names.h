#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace larkspan {

// The temporary files of the whole-or-nothing writer are named ".larkspan-<pid>-<letters>":
// the writing process's id, so that a later write can tell a file whose writer has died, and
// random letters, so that writers do not pick the same name.

// A new temporary name for this process.
std::string MakeTemporaryFileName();

// The process id in a temporary name of the form above, or -1 for any other name.
pid_t WriterOfTemporaryFile(std::string_view name);

// Removes the temporary files in folder (an open descriptor) that a killed writer left: those
// of this user whose writer is no longer running and that no process holds locked. A writer
// holds its file locked (flock) from before it has a name until it has been renamed. Files
// that cannot be checked are left alone; nothing here fails.
void RemoveStaleTemporaryFiles(int folder);

} // namespace larkspan
