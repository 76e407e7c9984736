#pragma once

#include "model/project.h"

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace larkspan::ui {

// The recovery copies of unsaved work, in the user's state folder: one per project file and one
// for an untitled project. A copy holds the project file's path on its second line and the
// project, as a project file holds it, after that. Copies are written whole or not at all, in
// the order asked, on a thread of their own, so the window never waits on the disk.
class RecoveryStore : public QObject {
    Q_OBJECT

public:
    // Keeps its copies in defaultFolder().
    explicit RecoveryStore(QObject* parent = nullptr);
    // Waits for the writes asked for so far.
    ~RecoveryStore() override;

    // $XDG_STATE_HOME/larkspan, or ~/.local/state/larkspan when XDG_STATE_HOME is unset or not
    // an absolute path.
    static QString defaultFolder();
    const QString& folder() const { return folder_; }

    // Empty while copies are kept; otherwise why the last one asked for was not.
    const QString& problem() const { return problem_; }
    // How many copies were written so far.
    quint64 writtenCount() const { return written_; }

    // The copy of the project at projectPath; an empty path names this window's untitled
    // project.
    QString copyPath(const QString& projectPath) const;
    // The lock file that tells other windows the project at projectPath is open.
    QString lockPath(const QString& projectPath) const;
    // True when copyFile is the copy of another running window, which keeps it up to date.
    bool heldElsewhere(const QString& copyFile) const;

    // Writes project as the copy of projectPath, after every write and removal asked before. A
    // write that fails sends failed(); the next one is tried all the same.
    void write(const QString& projectPath, Project project);
    // Removes the copy of projectPath, after every write asked before.
    void remove(const QString& projectPath);
    // Removes copyFile after every write asked before, as one restored into another copy.
    void removeFile(const QString& copyFile);
    // Waits until every write and removal asked for is done.
    void flush();

    struct Copy {
        QString file;
        // The project file it belongs to; empty for the untitled project.
        QString projectPath;
        QDateTime written;
    };
    // Every copy in the folder, the newest first.
    std::vector<Copy> copies() const;

    struct ReadCopy {
        std::optional<Project> project;
        // Why the copy cannot be read, when it cannot.
        QString error;
    };
    ReadCopy read(const QString& copyFile) const;
    // Renames a copy that cannot be read out of the way, so that it is neither offered again
    // nor lost; returns its new path, or an empty string and sets error.
    QString setAside(const QString& copyFile, QString* error) const;

signals:
    // A copy could not be written or removed; problem() says why. Sent at each failure.
    void failed(const QString& problem);
    // The latest copy asked for was written after an earlier one failed.
    void recovered();
    // A copy was written.
    void copyWritten();

private:
    void fail(const QString& problem);
    void succeed(quint64 generation);
    // Finds the untitled project's copy no other window keeps, and locks it.
    void takeUntitledKey();

    QString folder_;
    QString problem_;
    QString untitledKey_;
    std::unique_ptr<QLockFile> untitledLock_;
    // False when the folder could not be made or written at all.
    bool folderUsable_ = false;
    QThread thread_;
    QObject* worker_;
    // Counts the writes and removals asked for.
    std::atomic<quint64> generation_{0};
    quint64 written_ = 0;
};

} // namespace larkspan::ui
