#pragma once

#include "ui/file_identity.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace larkspan::ui {

// Watches the open project file for changes made by other programs. A file replaced by a
// rename drops out of QFileSystemWatcher, so its folder is watched too and the file is watched
// again once it is back. The window tells what it has (the file as opened or last saved); a
// change is reported when the file on disk is no longer that, once per new state of the file.
class ProjectFileWatcher : public QObject {
    Q_OBJECT

public:
    explicit ProjectFileWatcher(QObject* parent = nullptr);

    // Watches path (nothing when it is empty); known is the file as the window has it.
    void watch(const QString& path, const FileIdentity& known);
    // The window wrote or read the file again: this is what it has now.
    void setKnown(const FileIdentity& known);
    const FileIdentity& known() const { return known_; }

    // True when the file on disk is not the one the window has.
    bool changedOnDisk() const;

signals:
    // The file on disk changed away from what the window has.
    void changed();

private:
    void check();

    QFileSystemWatcher watcher_;
    // Several notices come for one save by another program; they are looked at together.
    QTimer settle_;
    QString path_;
    FileIdentity known_;
    FileIdentity lastReported_;
};

} // namespace larkspan::ui
