/*
 * Ties one window's document to its project file, the lock on that file and a recovery copy of
 * unsaved changes. Switching projects first settles unsaved changes in maySwitchProject(), then
 * gathers the new project with its lock and identity, and hands them to adopt() together, so a
 * failed load leaves the open project in place. Saves end in writeTo(). Document signals start a
 * timer that writes the recovery copy. busy_ is set while load(), writeTo() or onFileChanged()
 * runs, because their boxes turn the event loop and could let in a second operation.
 */
#include "ui/project_session.h"

#include "generator/template_registry.h"
#include "project/project_file.h"
#include "ui/document_adaptor.h"
#include "ui/edit_history.h"
#include "ui/message_boxes.h"
#include "ui/project_file_dialog.h"
#include "ui/project_file_watcher.h"
#include "ui/project_loader.h"
#include "ui/recovery_store.h"
#include "ui/remembered_state.h"
#include "ui/save_question.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QMainWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QUndoStack>
#include <exception>
#include <utility>

namespace larkspan::ui {

namespace {

// Unsaved changes reach the recovery copy this long after the first of them.
constexpr int kRecoveryDelayMs = 1000;
// A copy that could not be written is tried again this long after.
constexpr int kRecoveryRetryMs = 3000;

// Answers from AskQuestion() are compared with these same strings, so a button's label and the
// test for it stay in step.
const QString kRestore = QStringLiteral("Restore");
const QString kDiscard = QStringLiteral("Discard");
const QString kOverwrite = QStringLiteral("Overwrite");
const QString kSaveElsewhere = QStringLiteral("Save Elsewhere\u2026");
const QString kCancel = QStringLiteral("Cancel");
const QString kReload = QStringLiteral("Reload");
const QString kKeep = QStringLiteral("Keep Current");
const QString kOpenReadOnly = QStringLiteral("Open Read-Only");

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString fileName(const QString& path) {
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

} // namespace

ProjectSession::ProjectSession(QMainWindow* window, DocumentAdaptor* document)
    : QObject(window), window_(window), document_(document), store_(new RecoveryStore(this)),
      watcher_(new ProjectFileWatcher(this)) {
    connect(document_, &DocumentAdaptor::modifiedChanged, window_, &QWidget::setWindowModified);
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(kRecoveryDelayMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, &ProjectSession::writeRecovery);
    connect(document_, &DocumentAdaptor::modifiedChanged, this, &ProjectSession::scheduleRecovery);
    connect(document_->stack(), &QUndoStack::indexChanged, this, &ProjectSession::scheduleRecovery);
    // Every change, typing included.
    for (const auto changed : {&DocumentAdaptor::itemsChanged, &DocumentAdaptor::templateChanged,
                               &DocumentAdaptor::siteChanged}) {
        connect(document_, changed, this, &ProjectSession::scheduleRecovery);
    }
    connect(document_, &DocumentAdaptor::valuesChanged, this, &ProjectSession::scheduleRecovery);
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(kRecoveryRetryMs);
    connect(&retryTimer_, &QTimer::timeout, this, &ProjectSession::writeRecovery);
    connect(store_, &RecoveryStore::failed, this, &ProjectSession::onRecoveryFailed);
    connect(store_, &RecoveryStore::recovered, this, &ProjectSession::onRecoveryWorks);
    connect(watcher_, &ProjectFileWatcher::changed, this, &ProjectSession::onFileChanged);
    showTitle();
}

ProjectSession::~ProjectSession() = default;

QString ProjectSession::documentName() const {
    return fileName(filePath_);
}

// A given path wins: recovery copies are looked at only without one. They are offered one at a
// time until one is restored; a discarded or unreadable copy moves the loop on to the next.
void ProjectSession::start(const QString& path) {
    if (!path.isEmpty()) {
        openFile(path);
        return;
    }
    for (const RecoveryStore::Copy& copy : store_->copies()) {
        bool heldElsewhere = false;
        std::unique_ptr<QLockFile> lock;
        // An untitled copy has no project file to lock, so the store is asked whether another
        // window holds it. A copy with a path is tested by taking the project's lock instead.
        if (copy.projectPath.isEmpty() && store_->heldElsewhere(copy.file)) {
            continue;
        }
        if (!copy.projectPath.isEmpty()) {
            // The lock is held while the question is open. If the copy is discarded or unreadable,
            // it is released at the end of this turn of the loop.
            lock = takeLock(copy.projectPath, &heldElsewhere);
            if (heldElsewhere) {
                continue;
            }
        }
        RecoveryStore::ReadCopy read = store_->read(copy.file);
        if (!read.project) {
            reportUnreadableCopy(copy.file, read.error);
            continue;
        }
        const QString text =
            QStringLiteral("Larkspan found unsaved changes to %1 kept from a session that ended "
                           "without closing (at %2).\n\nRestore them as unsaved changes, or "
                           "discard them?")
                .arg(copy.projectPath.isEmpty()
                         ? QStringLiteral("an untitled project")
                         : QLatin1Char('"') + shown(copy.projectPath) + QLatin1Char('"'),
                     QLocale().toString(copy.written, QLocale::ShortFormat));
        if (AskQuestion(window_, text, {kRestore, kDiscard}, 0) == kDiscard) {
            QFile::remove(copy.file);
            continue;
        }
        // The project comes from the copy, but the identity is that of the file on disk now, so
        // the watcher compares later changes with the file and not with the copy.
        adopt(*read.project, copy.projectPath, FileIdentity::of(copy.projectPath), std::move(lock),
              false, true);
        // Restored into this window's own copy, the ended window's one goes.
        if (copy.file != store_->copyPath(copy.projectPath)) {
            // adopt() has already passed the changes to the store under this window's own key.
            // When both names are the same, the file is that new copy and has to stay.
            store_->removeFile(copy.file);
        }
        return;
    }
}

bool ProjectSession::newProject() {
    if (busy_ || !maySwitchProject()) {
        return false;
    }
    // A new project starts as the window does, on the item list.
    Project project = DefaultProject();
    project.templateId.clear();
    adopt(project, QString(), {}, nullptr, false, false);
    return true;
}

bool ProjectSession::open() {
    // Unsaved changes are settled before the file dialog shows, so a Cancel in the question ends
    // the action without asking for a file.
    if (busy_ || !maySwitchProject()) {
        return false;
    }
    const std::optional<QString> path = ProjectFileDialog::chooseToOpen(window_);
    return path && load(*path);
}

bool ProjectSession::openFile(const QString& path) {
    return !busy_ && maySwitchProject() && load(path);
}

bool ProjectSession::save() {
    // A read-only project goes to saveAs() like an untitled one, because another window holds the
    // lock on its file.
    return filePath_.isEmpty() || readOnly_ ? saveAs() : writeTo(filePath_);
}

bool ProjectSession::saveAs() {
    const QString proposed =
        filePath_.isEmpty() ? QStringLiteral("Untitled.larkspan.json") : filePath_;
    const std::optional<QString> path = ProjectFileDialog::chooseToSave(window_, proposed);
    return path && writeTo(*path);
}

// True when the current document may be replaced. Typing is finished first, so that a half-typed
// value counts as a change. Save passes on the result of save(): cancelling its file dialog also
// stops the switch.
bool ProjectSession::maySwitchProject() {
    document_->finishAllTyping();
    if (!document_->isModified()) {
        return true;
    }
    switch (AskToSaveChanges(window_, documentName())) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// Ends the session's hold on its project. The timers stop first, so that neither can write the
// recovery copy again after its removal. The lock goes last, so another window can take the
// project only once this one is done with the copy and the watch.
void ProjectSession::finish() {
    recoveryTimer_.stop();
    retryTimer_.stop();
    store_->remove(recoveryKey());
    store_->flush();
    watcher_->watch(QString(), {});
    lock_.reset();
}

// Nothing of the open project is touched before adopt(). Each early return leaves it as it is and
// releases a newly taken lock through its unique_ptr.
bool ProjectSession::load(const QString& path) {
    if (busy_) {
        return false;
    }
    const QScopedValueRollback busy(busy_, true);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Opening the open file again reads it again under the lock it has.
    const bool reopening = !filePath_.isEmpty() && absolute == filePath_;
    bool readOnly = reopening && readOnly_;
    std::unique_ptr<QLockFile> lock;
    if (!reopening) {
        // takeLock() sets readOnly to true when another window holds the project, which is what
        // triggers the question.
        lock = takeLock(absolute, &readOnly);
        if (readOnly &&
            AskQuestion(window_,
                        QStringLiteral("\"%1\" is open in another Larkspan window.\n\nOpen it "
                                       "here read-only (Save then asks for another name), or "
                                       "not at all?")
                            .arg(shown(absolute)),
                        {kOpenReadOnly, kCancel}) != kOpenReadOnly) {
            return false;
        }
    }
    ProjectLoader::Outcome outcome = ProjectLoader::load(window_, path);
    if (!outcome.project) {
        // An empty error means the user cancelled the read, which needs no message.
        if (!outcome.error.isEmpty()) {
            ShowErrorReport(window_, outcome.error);
        }
        return false;
    }
    // A read-only view leaves the copy to the window that keeps the file; the copy of the file
    // open here is this window's own, of changes just discarded.
    const bool restored =
        !readOnly && !reopening && offerRecovery(absolute, outcome.identity, &*outcome.project);
    if (reopening) {
        // adopt() assigns its lock argument to lock_. Without moving the current lock through it,
        // a reload would put null there and release the file while it is still open.
        lock = std::move(lock_);
    }
    adopt(*outcome.project, absolute, outcome.identity, std::move(lock), readOnly, restored);
    return true;
}

// Returns true only when the user restores the copy, and then replaces *project with its content.
// In every other case *project stays as read from the file. A discarded copy is removed, an
// unreadable one is set aside.
bool ProjectSession::offerRecovery(const QString& path, const FileIdentity& file,
                                   Project* project) {
    const QString copyFile = store_->copyPath(path);
    const QFileInfo copy(copyFile);
    if (!copy.exists()) {
        return false;
    }
    RecoveryStore::ReadCopy read = store_->read(copyFile);
    if (!read.project) {
        reportUnreadableCopy(copyFile, read.error);
        return false;
    }
    QString text =
        QStringLiteral("Larkspan kept unsaved changes to \"%1\" from a session that "
                       "ended without closing (at %2).")
            .arg(shown(path), QLocale().toString(copy.lastModified(), QLocale::ShortFormat));
    // Milliseconds to nanoseconds, to match modifiedNs: 1,700,000,000,000 ms becomes 1.7e18, which
    // fits below the 64-bit limit of about 9.2e18. The comparison only adds a sentence to the
    // question; the choice stays with the user.
    const std::int64_t copyNs = copy.lastModified().toMSecsSinceEpoch() * 1000000;
    if (file.modifiedNs > copyNs) {
        text += QStringLiteral(" The file was saved after that.");
    }
    text += QStringLiteral("\n\nRestore them as unsaved changes, or discard them?");
    if (AskQuestion(window_, text, {kRestore, kDiscard}, 0) == kDiscard) {
        store_->remove(path);
        return false;
    }
    *project = std::move(*read.project);
    return true;
}

void ProjectSession::reportUnreadableCopy(const QString& copyFile, const QString& error) {
    QString problem;
    // An empty result means the copy could not be moved, and problem then holds the reason shown
    // below.
    const QString asideAs = store_->setAside(copyFile, &problem);
    QString reason = error;
    // The reason goes inside brackets in the middle of a sentence, so "bad value." is shown as
    // "(bad value)".
    while (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    QString text =
        QStringLiteral("A recovery copy of unsaved changes cannot be read (%1).").arg(reason);
    if (!asideAs.isEmpty()) {
        text +=
            QStringLiteral(" It was set aside as \"%1\"; nothing was deleted.").arg(shown(asideAs));
    } else {
        text += QStringLiteral(" It stays as \"%1\" (it could not be set aside: %2).")
                    .arg(shown(copyFile), problem);
    }
    ShowErrorReport(window_, text);
}

// Saves to the open file or to a new name. For a new name the path, lock and watch change only
// after the write has succeeded, so a failed save leaves the session on its old file.
bool ProjectSession::writeTo(const QString& path) {
    if (busy_) {
        return false;
    }
    const QScopedValueRollback busy(busy_, true);
    // Puts a value still being typed into the document before it is written.
    document_->finishAllTyping();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool same = !filePath_.isEmpty() && absolute == filePath_;
    std::unique_ptr<QLockFile> lock;
    // save() already sends read-only projects to saveAs(); this catches the user choosing the same
    // file again in that dialog.
    if (same && readOnly_) {
        ShowErrorReport(window_, QStringLiteral("\"%1\" is open in another Larkspan window, so it "
                                                "is read-only here; save under another name")
                                     .arg(shown(absolute)));
        return false;
    }
    if (!same) {
        bool heldElsewhere = false;
        // Taken before anything is written and kept in a local, so that a failed save releases it
        // and leaves the lock on the old file alone.
        lock = takeLock(absolute, &heldElsewhere);
        if (heldElsewhere) {
            ShowErrorReport(window_, QStringLiteral("Cannot save to \"%1\": another Larkspan "
                                                    "window has it open; save under another name")
                                         .arg(shown(absolute)));
            return false;
        }
    }
    if (same && watcher_->changedOnDisk()) {
        const QString answer = AskQuestion(
            window_,
            QStringLiteral("\"%1\" was changed by another program since it was opened or last "
                           "saved here.\n\nOverwrite that change, save elsewhere, or cancel?")
                .arg(shown(absolute)),
            // Enter keeps both versions rather than writing over the other program's.
            {kOverwrite, kSaveElsewhere, kCancel}, -1, 1);
        if (answer == kSaveElsewhere) {
            // saveAs() comes back into writeTo(), which refuses while busy_ is set. The rollback
            // object sets it to false once more on return, which changes nothing.
            busy_ = false;
            return saveAs();
        }
        if (answer != kOverwrite) {
            return false;
        }
    }
    try {
        // save() reports failure by throwing. The return below then skips markSaved(), so the
        // document still counts as modified and its recovery copy is kept.
        document_->document().save(nativePath(path));
    } catch (const std::exception& error) {
        ShowErrorReport(window_, QStringLiteral("Could not save the project to \"%1\": %2")
                                     .arg(shown(path), QString::fromUtf8(error.what())));
        return false;
    }
    document_->markSaved();
    // Read after the write, so the watcher takes this save as the known state and does not report
    // it as another program's change.
    const FileIdentity written = FileIdentity::of(absolute);
    if (same) {
        // Stopped after markSaved(), so a run started by its signals is cancelled too.
        recoveryTimer_.stop();
        store_->remove(recoveryKey());
        copyWritten_ = false;
        watcher_->setKnown(written);
    } else {
        // Taken before filePath_ changes, so that the copy removed is the one kept under the old
        // name.
        const QString oldKey = recoveryKey();
        recoveryTimer_.stop();
        store_->remove(oldKey);
        copyWritten_ = false;
        filePath_ = absolute;
        readOnly_ = false;
        // Replacing the old lock releases the previous file for other windows.
        lock_ = std::move(lock);
        watcher_->watch(filePath_, written);
        RememberedState::addRecentFile(filePath_);
        showTitle();
    }
    return true;
}

// Makes project the window's document and moves path, lock and watch along with it. Callers must
// have settled unsaved changes before, as the old document is replaced without a question. An
// empty path means an untitled project, which is neither watched nor listed as recent.
void ProjectSession::adopt(const Project& project, const QString& path,
                           const FileIdentity& identity, std::unique_ptr<QLockFile> lock,
                           bool readOnly, bool restored) {
    const QString oldKey = recoveryKey();
    document_->open(project);
    // Opening can fire the change signals that start this timer; without the stop, a freshly
    // opened project would have a recovery run pending.
    recoveryTimer_.stop();
    filePath_ = path;
    readOnly_ = readOnly;
    lock_ = std::move(lock);
    // The changes the copy held were saved or discarded; a restored copy stays until the
    // changes it brought back are.
    if (!restored || oldKey != recoveryKey()) {
        store_->remove(oldKey);
    }
    // The flag speaks of a copy written for the current document, and none has been written for
    // this one yet.
    copyWritten_ = false;
    watcher_->watch(filePath_, identity);
    if (!filePath_.isEmpty()) {
        RememberedState::addRecentFile(filePath_);
    }
    if (restored) {
        // Never clean again until saved: the restored changes are unsaved.
        document_->stack()->resetClean();
        // Brings the modified state up to date after the reset. writeRecovery() depends on it: for
        // an unmodified document it writes nothing. Calling it directly also spares the restored
        // changes the usual one-second delay.
        document_->history()->checkModified();
        writeRecovery();
    }
    showTitle();
}

// There are three results: a held lock; null with *heldElsewhere true when another holder has it;
// and null with *heldElsewhere false when the lock file could not be used, for example for lack of
// permission. Callers go on without a lock in the last case.
std::unique_ptr<QLockFile> ProjectSession::takeLock(const QString& path,
                                                    bool* heldElsewhere) const {
    *heldElsewhere = false;
    auto lock = std::make_unique<QLockFile>(store_->lockPath(path));
    // Only a lock whose process has ended is stale; a window may keep a file open for days.
    lock->setStaleLockTime(0);
    // A timeout of 0 tries once and does not block the window.
    if (lock->tryLock(0)) {
        return lock;
    }
    *heldElsewhere = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

void ProjectSession::scheduleRecovery() {
    // A running timer is not restarted, so steady typing cannot put the copy off: changes at 0,
    // 400 and 900 ms are written at 1000 ms.
    if (!recoveryTimer_.isActive()) {
        recoveryTimer_.start();
    }
}

// Runs from either timer or directly from adopt(), so it stops both timers to avoid a second write
// for the same changes.
void ProjectSession::writeRecovery() {
    recoveryTimer_.stop();
    retryTimer_.stop();
    if (!document_->isModified()) {
        // Only a copy of this session's: another may wait to be offered.
        if (std::exchange(copyWritten_, false)) {
            store_->remove(recoveryKey());
        }
        // With nothing left unsaved, a note about a failed copy no longer applies.
        onRecoveryWorks();
        return;
    }
    // Written whatever the fields hold: a value being typed is kept as it is.
    store_->write(recoveryKey(), document_->project());
    copyWritten_ = true;
}

void ProjectSession::onRecoveryFailed() {
    // Without unsaved changes nothing is at risk (a copy that could not be removed is offered
    // once and discarded).
    if (!document_->isModified()) {
        return;
    }
    // Started before the check for a visible note, so that each failure leads to another try
    // although the message is set only once.
    retryTimer_.start();
    if (recoveryNote_ == nullptr) {
        recoveryNote_ = new QLabel(window_->statusBar());
        recoveryNote_->setObjectName(QStringLiteral("RecoveryNote"));
        window_->statusBar()->addPermanentWidget(recoveryNote_);
        // Hidden at once, because a new label would otherwise count as visible in the test below
        // and its text would never be set.
        recoveryNote_->hide();
    }
    // Asks whether the note would show if the status bar does, so the answer holds while the
    // window itself is hidden.
    if (recoveryNote_->isVisibleTo(window_->statusBar())) {
        return;
    }
    // Said once, in a line of its own that other notes do not replace, until copies work.
    recoveryNote_->setText(
        QStringLiteral("Recovery copy not written (%1); trying again. Save to keep your changes.")
            .arg(store_->problem()));
    recoveryNote_->setToolTip(recoveryNote_->text());
    recoveryNote_->show();
}

void ProjectSession::onRecoveryWorks() {
    if (recoveryNote_ != nullptr) {
        recoveryNote_->hide();
    }
}

// Tells the user of a deleted file, keeps unsaved changes over a changed one, and offers a reload
// only when nothing would be lost. Being busy meanwhile keeps a further notice from opening a
// second box on top of the first.
void ProjectSession::onFileChanged() {
    if (busy_ || filePath_.isEmpty()) {
        return;
    }
    const QScopedValueRollback busy(busy_, true);
    // A half-typed value then counts as an unsaved change and leads to the branch that keeps it,
    // not to the reload.
    document_->finishAllTyping();
    if (!QFileInfo::exists(filePath_)) {
        ShowInformation(window_, QStringLiteral("\"%1\" was deleted or moved by another program. "
                                                "Save writes it again.")
                                     .arg(shown(filePath_)));
        return;
    }
    if (document_->isModified()) {
        ShowInformation(window_, QStringLiteral("\"%1\" was changed by another program. Your "
                                                "unsaved changes here are kept; Save asks before "
                                                "writing over the other change.")
                                     .arg(shown(filePath_)));
        return;
    }
    if (AskQuestion(window_,
                    QStringLiteral("\"%1\" was changed by another program.\n\nReload it, or keep "
                                   "what this window shows?")
                        .arg(shown(filePath_)),
                    {kReload, kKeep}) == kReload) {
        // load() refuses while busy_ is set. It sees the path already open, so it keeps the
        // current lock and offers no recovery copy.
        busy_ = false;
        load(filePath_);
    }
}

void ProjectSession::showTitle() {
    const QString readOnlyMark = readOnly_ ? QStringLiteral(" (read-only)") : QString();
    // Qt shows the "[*]" as an asterisk while the window is marked modified and hides it
    // otherwise. The title is set first, since the mark needs that placeholder.
    window_->setWindowTitle(documentName() + readOnlyMark + QStringLiteral("[*] \u2014 Larkspan"));
    window_->setWindowModified(document_->isModified());
}

void ProjectSession::fillRecentMenu(QMenu* menu) {
    // Also deletes the actions of the previous fill, which the menu owns, together with their
    // connections.
    menu->clear();
    const QStringList paths = RememberedState::recentFiles();
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        // The path is filled in last, so a "%1" within it is not taken for a marker. Its
        // ampersands are doubled because a single one marks a shortcut key: "R&D" has to be passed
        // as "R&&D".
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setData(path);
        // The path is captured by value, as the list it comes from is gone when the entry is
        // clicked.
        connect(entry, &QAction::triggered, this, [this, path] {
            // A missing file leaves the list, but openFile() still runs, so that load() can tell
            // the user why it did not open.
            if (!QFileInfo::exists(path)) {
                RememberedState::removeRecentFile(path);
            }
            openFile(path);
        });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("&Clear"));
    clear->setObjectName(QStringLiteral("ClearRecentFiles"));
    clear->setEnabled(!paths.isEmpty());
    connect(clear, &QAction::triggered, this, [] { RememberedState::clearRecentFiles(); });
}

} // namespace larkspan::ui
