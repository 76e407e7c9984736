/*
 * Encodes a window's QString path as a file name in bytes for the shared lookup.
 */
#include "ui/file_identity.h"

#include <QFile>

namespace larkspan::ui {

FileIdentity FileIdentity::of(const QString& path) {
    return larkspan::FileIdentity::ofPath(QFile::encodeName(path).toStdString());
}

FileIdentity FileIdentity::ofOpenFile(int fd) {
    return larkspan::FileIdentity::ofOpenFile(fd);
}

} // namespace larkspan::ui
