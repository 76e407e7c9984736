#pragma once

#include "model/project.h"
#include "ui/file_identity.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLockFile;
class QMainWindow;
class QMenu;

namespace larkspan::ui {

class DocumentAdaptor;
class ProjectFileWatcher;
class RecoveryStore;

// The project file the window edits: its path, the title with the modified mark, New, Open,
// Save and Save As, the recent-files list, and the question that guards unsaved changes.
// Nothing is lost silently: whatever would drop unsaved changes asks Save, Discard or Cancel
// first, and Cancel (or a failed save or open) leaves everything as it was.
//
// Work is kept beyond the window too: unsaved changes go to a recovery copy a moment after
// they are made, offered back after a crash; the open file is watched, and Save asks before
// writing over another program's change; a lock file tells other windows the project is open
// here, and they open it read-only or not at all.
class ProjectSession : public QObject {
    Q_OBJECT

public:
    // Keeps document's project in files; window is the one its title, status line and questions
    // belong to.
    ProjectSession(QMainWindow* window, DocumentAdaptor* document);
    ~ProjectSession() override;

    // The open file's path; empty before the first save.
    const QString& filePath() const { return filePath_; }
    // The open file's name, or "Untitled".
    QString documentName() const;
    // True when another window had the file open when it was opened here: Save then asks for
    // another name.
    bool isReadOnly() const { return readOnly_; }
    RecoveryStore* recoveryStore() const { return store_; }
    // True while a file is being opened or saved, or a question about it is open.
    bool isBusy() const { return busy_; }

    // What the window does once shown: opens path, or, without one, offers the newest recovery
    // copy that no other window is keeping.
    void start(const QString& path);

    // Each returns true when it was done; false after Cancel or a failure, which was reported.
    bool newProject();
    bool open();
    bool openFile(const QString& path);
    bool save();
    bool saveAs();

    // True when nothing unsaved would be lost: nothing was changed, or the user saved or
    // discarded the changes when asked.
    bool maySwitchProject();
    // The window closes after maySwitchProject(): its recovery copy and lock go.
    void finish();

    // Refills menu with the recent files, then a separator and Clear.
    void fillRecentMenu(QMenu* menu);

private:
    bool load(const QString& path);
    bool writeTo(const QString& path);
    // Shows project as the project at path (empty: untitled). restored marks it as unsaved
    // changes brought back from a recovery copy, which is then kept.
    void adopt(const Project& project, const QString& path, const FileIdentity& identity,
               std::unique_ptr<QLockFile> lock, bool readOnly, bool restored);
    // The lock of path, or nullptr when there can be none. Sets heldElsewhere when another
    // window holds it.
    std::unique_ptr<QLockFile> takeLock(const QString& path, bool* heldElsewhere) const;
    // Offers the recovery copy of path, if any; replaces project and returns true on Restore.
    bool offerRecovery(const QString& path, const FileIdentity& file, Project* project);
    // Sets an unreadable copy aside and says so.
    void reportUnreadableCopy(const QString& copyFile, const QString& error);
    // The project the recovery copy is kept for: the read-only view of a file another window
    // keeps counts as untitled.
    QString recoveryKey() const { return readOnly_ ? QString() : filePath_; }
    void scheduleRecovery();
    void writeRecovery();
    // Says in the status line, once until copies are written again, that a copy failed, and
    // tries again a little later.
    void onRecoveryFailed();
    void onRecoveryWorks();
    void onFileChanged();
    void showTitle();

    QMainWindow* window_;
    DocumentAdaptor* document_;
    RecoveryStore* store_;
    ProjectFileWatcher* watcher_;
    QTimer recoveryTimer_;
    QTimer retryTimer_;
    QLabel* recoveryNote_ = nullptr;
    std::unique_ptr<QLockFile> lock_;
    QString filePath_;
    bool readOnly_ = false;
    // Set while a file is opened, saved or asked about, so nothing starts another meanwhile.
    bool busy_ = false;
    // Whether the recovery copy at recoveryKey() is one this session wrote.
    bool copyWritten_ = false;
};

} // namespace larkspan::ui
