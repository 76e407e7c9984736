#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace larkspan::ui {

// The dialogs that choose a project file to open or to save as. Both start in the folder a
// project was last chosen in (remembered between runs) and remember the folder they end in.
class ProjectFileDialog {
public:
    static QString filter();

    // The existing file to open, or nothing on Cancel.
    static std::optional<QString> chooseToOpen(QWidget* parent);
    // The file to save to, proposing proposedName; a name without an ending gets
    // ".larkspan.json". Nothing on Cancel.
    static std::optional<QString> chooseToSave(QWidget* parent, const QString& proposedName);

    // Test seam: the next choose…() answers with this path instead of showing a dialog;
    // std::nullopt stands for Cancel. The answer is used once.
    static void setNextFileName(std::optional<QString> path);
};

} // namespace larkspan::ui
