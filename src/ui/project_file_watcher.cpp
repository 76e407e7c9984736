/*
 * Turns raw file system notices into at most one changed() per new file state. Notices only start
 * the settle timer; check() then compares the file's identity with the one the window has and the
 * one last reported.
 */
#include "ui/project_file_watcher.h"

#include <QFileInfo>

namespace larkspan::ui {

ProjectFileWatcher::ProjectFileWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(200);
    connect(&settle_, &QTimer::timeout, this, &ProjectFileWatcher::check);
    // Each notice restarts the 200 ms, so notices at 0, 150 and 300 ms lead to one check at 500
    // ms.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
}

void ProjectFileWatcher::watch(const QString& path, const FileIdentity& known) {
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    // Drops a check still pending for the previous path.
    settle_.stop();
    path_ = path;
    known_ = known;
    lastReported_ = known;
    if (path_.isEmpty()) {
        return;
    }
    watcher_.addPath(QFileInfo(path_).absolutePath());
    watcher_.addPath(path_);
}

void ProjectFileWatcher::setKnown(const FileIdentity& known) {
    known_ = known;
    lastReported_ = known;
}

bool ProjectFileWatcher::changedOnDisk() const {
    // If the known file did not exist, there is nothing another program could have changed.
    return !path_.isEmpty() && known_.exists && FileIdentity::of(path_) != known_;
}

void ProjectFileWatcher::check() {
    if (path_.isEmpty()) {
        return;
    }
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) {
        watcher_.addPath(path_);
    }
    const FileIdentity now = FileIdentity::of(path_);
    if (now != known_ && now != lastReported_) {
        lastReported_ = now;
        emit changed();
    }
}

} // namespace larkspan::ui
