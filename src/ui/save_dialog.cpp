/*
 * Picks the path code is saved to and carries the last choice over to the next save. choose() sets
 * the filter and suffix, takes an armed test answer or else runs the dialog modally, then keeps
 * the path in chosenName_ and its folder in RememberedState. The constructor reads that folder
 * back, so a new dialog opens where the last save went.
 */
#include "ui/save_dialog.h"

#include "ui/next_answer.h"
#include "ui/remembered_state.h"

#include <QFileInfo>
#include <utility>

namespace larkspan::ui {

namespace {

NextAnswer<QString>& nextFileName() {
    static NextAnswer<QString> instance;
    return instance;
}

} // namespace

SaveDialog::SaveDialog(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("SaveDialog1"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(filters());
    setDefaultSuffix(QStringLiteral("html"));
    // Asking before a file is replaced is the dialog's default; it is stated here on purpose.
    setOption(QFileDialog::DontConfirmOverwrite, false);
    setOption(QFileDialog::ReadOnly, false);
    setSizeGripEnabled(true);
    const QString folder = RememberedState::lastFolder(RememberedState::Folder::kCodeSaves);
    if (!folder.isEmpty()) {
        setDirectory(folder);
    }
}

QStringList SaveDialog::filters() {
    return {QStringLiteral("HTML Files (*.html *.htm)"), QStringLiteral("CSS Files (*.css)"),
            QStringLiteral("All Files (*.*)")};
}

std::optional<QString> SaveDialog::choose(Filter filter, const QString& defaultSuffix) {
    // Filter values index filters(), so both must keep the same order: kCss is 1 and picks the CSS
    // entry.
    selectNameFilter(filters().at(static_cast<qsizetype>(filter)));
    setDefaultSuffix(defaultSuffix);
    // Qt's dialog gives the proposed name the new filter's ending; the name last chosen is
    // proposed exactly as it was instead.
    if (!chosenName_.isEmpty()) {
        selectFile(chosenName_);
    }

    std::optional<QString> chosen;
    // The outer optional is empty when no answer is armed; an empty inner one means Cancel and
    // must not reach exec().
    if (std::optional<std::optional<QString>> answer = nextFileName().take()) {
        chosen = std::move(*answer);
        // With the suffix "css", "menu" becomes "menu.css" while "menu.txt" stays as it is.
        if (chosen && QFileInfo(*chosen).suffix().isEmpty() && !defaultSuffix.isEmpty()) {
            *chosen += QLatin1Char('.') + defaultSuffix;
        }
    } else if (exec() == QDialog::Accepted && !selectedFiles().isEmpty()) {
        chosen = selectedFiles().constFirst();
    }
    // Cancel leaves the proposed name and the remembered folder as they were.
    if (chosen) {
        chosenName_ = *chosen;
        selectFile(*chosen);
        RememberedState::setLastFolder(RememberedState::Folder::kCodeSaves,
                                       QFileInfo(*chosen).absolutePath());
    }
    return chosen;
}

void SaveDialog::setNextFileName(std::optional<QString> name) {
    nextFileName().arm(std::move(name));
}

} // namespace larkspan::ui
