#include "ui/project_session.h"

#include "generator/template_registry.h"
#include "project/project_file.h"
#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/project_file_dialog.h"
#include "ui/remembered_state.h"
#include "ui/save_question.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <exception>

namespace larkspan::ui {

namespace {

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

ProjectSession::ProjectSession(MainWindow* window, EditHistory* history)
    : QObject(window), window_(window), history_(history) {
    connect(history_, &EditHistory::modifiedChanged, window_, &QWidget::setWindowModified);
    showTitle();
}

QString ProjectSession::documentName() const {
    return filePath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath_).fileName();
}

bool ProjectSession::newProject() {
    if (!maySwitchProject()) {
        return false;
    }
    // A new project starts as the window does, on the item list.
    Project project = DefaultProject();
    project.templateId.clear();
    window_->showProject(project);
    adoptPath(QString());
    return true;
}

bool ProjectSession::open() {
    if (!maySwitchProject()) {
        return false;
    }
    const std::optional<QString> path = ProjectFileDialog::chooseToOpen(window_);
    return path && load(*path);
}

bool ProjectSession::openFile(const QString& path) {
    return maySwitchProject() && load(path);
}

bool ProjectSession::save() {
    return filePath_.isEmpty() ? saveAs() : writeTo(filePath_);
}

bool ProjectSession::saveAs() {
    const QString proposed =
        filePath_.isEmpty() ? QStringLiteral("Untitled.larkspan.json") : filePath_;
    const std::optional<QString> path = ProjectFileDialog::chooseToSave(window_, proposed);
    return path && writeTo(*path);
}

bool ProjectSession::maySwitchProject() {
    history_->recordPendingEdits();
    if (!history_->isModified()) {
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

bool ProjectSession::load(const QString& path) {
    Project project;
    try {
        project = LoadProject(nativePath(path));
    } catch (const std::exception& error) {
        ShowErrorReport(window_, QString::fromUtf8(error.what()));
        return false;
    }
    window_->showProject(project);
    adoptPath(path);
    return true;
}

bool ProjectSession::writeTo(const QString& path) {
    history_->recordPendingEdits();
    try {
        SaveProject(nativePath(path), window_->project());
    } catch (const std::exception& error) {
        ShowErrorReport(window_,
                        QStringLiteral("Could not save the project to \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what())));
        return false;
    }
    history_->markSaved();
    adoptPath(path);
    return true;
}

void ProjectSession::adoptPath(const QString& path) {
    filePath_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (!filePath_.isEmpty()) {
        RememberedState::addRecentFile(filePath_);
    }
    showTitle();
}

void ProjectSession::showTitle() {
    window_->setWindowTitle(documentName() + QStringLiteral("[*] \u2014 Larkspan"));
    window_->setWindowModified(history_->isModified());
}

void ProjectSession::fillRecentMenu(QMenu* menu) {
    menu->clear();
    const QStringList paths = RememberedState::recentFiles();
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] {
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
