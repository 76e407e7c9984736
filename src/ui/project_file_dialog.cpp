/*
 * Both public choosers go through choose(), which takes an answer armed by setNextFileName() if
 * there is one and otherwise runs a modal file dialog. From there a path takes the same steps
 * whatever its source: an empty one counts as Cancel, a save name without a suffix gets the
 * project ending, and its folder is stored for the next dialog.
 */
#include "ui/project_file_dialog.h"

#include "ui/next_answer.h"
#include "ui/remembered_state.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace larkspan::ui {

namespace {

const QString kProjectSuffix = QStringLiteral("larkspan.json");

NextAnswer<QString>& nextFileName() {
    static NextAnswer<QString> instance;
    return instance;
}

std::optional<QString> choose(QWidget* parent, QFileDialog::AcceptMode mode,
                              const QString& proposedName) {
    std::optional<QString> chosen;
    // The outer optional tells whether an answer was armed, the inner one whether that answer is a
    // path or Cancel. An armed Cancel therefore ends here and does not fall through to a real
    // dialog.
    if (std::optional<std::optional<QString>> answer = nextFileName().take()) {
        chosen = std::move(*answer);
    } else {
        QFileDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("ProjectFileDialog"));
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        dialog.setNameFilter(ProjectFileDialog::filter());
        dialog.setWindowTitle(mode == QFileDialog::AcceptOpen ? QStringLiteral("Open Project")
                                                              : QStringLiteral("Save Project As"));
        const QString folder = RememberedState::lastFolder(RememberedState::Folder::kProjects);
        dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
        if (!proposedName.isEmpty()) {
            dialog.selectFile(proposedName);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
        }
    }
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    // suffix() is what follows the last dot, so "plan" becomes "plan.larkspan.json" while
    // "plan.json" and "plan.v2" stay as typed. A name to open is never altered, as it must match
    // an existing file.
    if (mode == QFileDialog::AcceptSave && QFileInfo(*chosen).suffix().isEmpty()) {
        *chosen += QLatin1Char('.') + kProjectSuffix;
    }
    RememberedState::setLastFolder(RememberedState::Folder::kProjects,
                                   QFileInfo(*chosen).absolutePath());
    return chosen;
}

} // namespace

QString ProjectFileDialog::filter() {
    return QStringLiteral("Larkspan projects (*.larkspan.json *.json)");
}

std::optional<QString> ProjectFileDialog::chooseToOpen(QWidget* parent) {
    return choose(parent, QFileDialog::AcceptOpen, QString());
}

std::optional<QString> ProjectFileDialog::chooseToSave(QWidget* parent,
                                                       const QString& proposedName) {
    return choose(parent, QFileDialog::AcceptSave, proposedName);
}

void ProjectFileDialog::setNextFileName(std::optional<QString> path) {
    nextFileName().arm(std::move(path));
}

} // namespace larkspan::ui
