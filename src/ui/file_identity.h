#pragma once

#include "files/file_identity.h"

#include <QString>

namespace larkspan::ui {

// The shared file identity (files/file_identity.h), taken from a path as the window names it.
struct FileIdentity : larkspan::FileIdentity {
    FileIdentity() = default;
    FileIdentity(const larkspan::FileIdentity& identity) : larkspan::FileIdentity(identity) {}

    // The file at path now, following symbolic links; exists is false when there is none.
    static FileIdentity of(const QString& path);
    // The open file fd.
    static FileIdentity ofOpenFile(int fd);

    bool operator==(const FileIdentity&) const = default;
};

} // namespace larkspan::ui
