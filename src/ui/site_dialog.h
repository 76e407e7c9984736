#pragma once

#include "generator/menu_template.h"
#include "model/project.h"

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace larkspan::ui {

// The site of a project: its folder and base address, the pages in it that hold larkspan
// markers with whether each one's menu is out of date, and Update, which writes the menu into
// them as larkspan-gen --inject does: every page is checked first, each page is written whole
// or not at all, and Cancel stops between two pages, so every page is old or new. Show in
// Preview closes the dialog with a listed page chosen for the window's preview.
class SiteDialog : public QDialog {
    Q_OBJECT

public:
    // project is the menu as the window shows it; projectFile its file ("" while unsaved), to
    // which the site folder is kept relative.
    SiteDialog(const Project& project, const MenuTemplate& menuTemplate, QString projectFile,
               QWidget* parent = nullptr);

    // The folder and base address as the dialog shows them.
    SiteSettings site() const;
    // The page chosen by Show in Preview, or "" when none was.
    QString previewPage() const { return previewPage_; }

    // The absolute folder a site's folder names, relative to the project file's folder (the
    // working folder while the project is unsaved).
    static QString folderPath(const QString& folder, const QString& projectFile);

    // Lists the pages of the folder that hold markers and whether each would change.
    void checkPages();
    // Writes every page whose menu would change; returns how many were written.
    int updatePages();

protected:
    // While pages are being written, Escape and closing the window cancel instead.
    void reject() override;

private:
    QString folderPath() const;
    void chooseFolder();
    // Every .html and .htm file below the folder, sorted. Reading them and leaving out those
    // without markers is PlanInjection's, by the rule larkspan-gen --inject follows.
    std::vector<std::string> sitePages() const;
    // project_ with the site as shown, or a message saying why it cannot be used.
    bool siteProject(Project& project);
    void showProblems(const std::vector<std::string>& problems);
    void setUpdating(bool updating);
    void showInPreview();

    Project project_;
    const MenuTemplate& menuTemplate_;
    QString projectFolder_;
    QLineEdit* folder_ = nullptr;
    QLineEdit* baseUrl_ = nullptr;
    QTreeWidget* pages_ = nullptr;
    QLabel* summary_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* showInPreview_ = nullptr;
    QString previewPage_;
    bool updating_ = false;
    bool cancelled_ = false;
};

} // namespace larkspan::ui
