/*
 * Shows a project's site folder and base address, lists the pages found there and writes the menu
 * into them. Check and Update both build a validated copy of the project, collect the page files
 * and have PlanInjection decide what changes; Update then hands the plan to WriteInjection. That
 * write runs on the caller's stack while events are still processed, so updating_ marks it as
 * running and cancelled_ carries a request to stop into its callback. A row keeps its page's path
 * under Qt::UserRole, and a row without one names a problem. After a write the list is rebuilt by
 * checking again.
 */
#include "ui/site_dialog.h"

#include "files/whole_file_writer.h"
#include "model/error.h"
#include "site/site_address.h"
#include "site/site_injection.h"
#include "ui/accessible_names.h"
#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace larkspan::ui {

namespace {

// Returns the pointer with its own type, so a new expression can be wrapped and assigned in one
// statement.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The length is passed along, so the text isn't cut at an embedded null character.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// folder made absolute against projectFolder, or against the working folder when that is "".
QString resolvedFolder(const QString& folder, const QString& projectFolder) {
    // With projectFolder "/home/me/proj", "www" gives "/home/me/proj/www", "../www" gives
    // "/home/me/www", and "" becomes "." and so gives the project folder itself. An absolute
    // folder comes back merely cleaned.
    const QString base = projectFolder.isEmpty() ? QDir::currentPath() : projectFolder;
    return QDir::cleanPath(
        QDir(base).absoluteFilePath(folder.isEmpty() ? QStringLiteral(".") : folder));
}

} // namespace

// The project is copied, so later edits in the window don't reach an open dialog, but the menu
// template is held by reference and must outlive it. projectFolder_ stays "" for an unsaved
// project, which is what makes resolvedFolder and chooseFolder treat that case apart.
SiteDialog::SiteDialog(const Project& project, const MenuTemplate& menuTemplate,
                       QString projectFile, QWidget* parent)
    : QDialog(parent), project_(project), menuTemplate_(menuTemplate),
      projectFolder_(projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absolutePath()) {
    setObjectName(QStringLiteral("SiteDialog"));
    setWindowTitle(QStringLiteral("Site"));

    folder_ = named(new QLineEdit(fromUtf8(project.site.folder), this), "SiteFolder");
    auto* browse =
        named(new QPushButton(QStringLiteral("&Browse\u2026"), this), "SiteFolderBrowse");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    baseUrl_ = named(new QLineEdit(fromUtf8(project.site.baseUrl), this), "SiteBaseUrl");
    baseUrl_->setPlaceholderText(QStringLiteral("https://example.org"));
    auto* form = new QFormLayout;
    auto* folderLabel = new QLabel(QStringLiteral("Site &folder:"), this);
    folderLabel->setBuddy(folder_);
    auto* baseUrlLabel = new QLabel(QStringLiteral("Base &address:"), this);
    baseUrlLabel->setBuddy(baseUrl_);
    form->addRow(folderLabel, folderRow);
    form->addRow(baseUrlLabel, baseUrl_);

    pages_ = named(new QTreeWidget(this), "SitePages");
    pages_->setHeaderLabels({QStringLiteral("Page"), QStringLiteral("Menu")});
    pages_->setRootIsDecorated(false);
    // The page column takes the spare width. Stretching of the last section has to be off, or the
    // menu column would grow instead of fitting its contents.
    pages_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    pages_->header()->setStretchLastSection(false);
    pages_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    summary_ = named(new QLabel(this), "SiteSummary");
    summary_->setWordWrap(true);
    progress_ = named(new QProgressBar(this), "SiteProgress");
    // A range of 0 to 1 at value 0 draws an empty bar; a range of 0 to 0 would show Qt's moving
    // busy indicator.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    check_ = named(new QPushButton(QStringLiteral("C&heck Pages"), this), "SiteCheck");
    update_ = named(new QPushButton(QStringLiteral("&Update Pages"), this), "SiteUpdate");
    cancel_ = named(new QPushButton(QStringLiteral("Cancel"), this), "SiteCancel");
    close_ = named(new QPushButton(QStringLiteral("Close"), this), "SiteClose");
    showInPreview_ =
        named(new QPushButton(QStringLiteral("Show in &Preview"), this), "SiteShowInPreview");
    // These start disabled because nothing is listed, planned or running yet; checkPages,
    // setUpdating and the selection handler turn them on.
    showInPreview_->setEnabled(false);
    update_->setEnabled(false);
    cancel_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check_);
    buttons->addWidget(update_);
    buttons->addWidget(showInPreview_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(pages_, 1);
    layout->addWidget(summary_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(browse, &QPushButton::clicked, this, &SiteDialog::chooseFolder);
    connect(check_, &QPushButton::clicked, this, &SiteDialog::checkPages);
    connect(update_, &QPushButton::clicked, this, &SiteDialog::updatePages);
    // Only the flag is set here. The write loop reads it after its next processEvents call and
    // stops by returning false from the callback.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(showInPreview_, &QPushButton::clicked, this, &SiteDialog::showInPreview);
    // Only a listed page can be shown, not a line naming a problem.
    connect(pages_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        showInPreview_->setEnabled(!updating_ && current != nullptr &&
                                   !current->data(0, Qt::UserRole).toString().isEmpty());
    });
    // Activating a row, by double click or Enter for example, follows the button's state, so a
    // problem line does nothing and neither does a page while an update runs.
    connect(pages_, &QTreeWidget::itemActivated, this, [this] {
        if (showInPreview_->isEnabled()) {
            showInPreview();
        }
    });
    // What was listed no longer holds for another folder or address.
    for (QLineEdit* edit : {folder_, baseUrl_}) {
        // textEdited is sent for typing but not for setText, which is why chooseFolder emits it by
        // itself. Clearing the list and disabling Update forces a new check before anything is
        // written to the new place.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            pages_->clear();
            update_->setEnabled(false);
            summary_->clear();
        });
    }
}

// Text is taken as typed, with no trimming or checking; siteProject does the checking.
SiteSettings SiteDialog::site() const {
    return {folder_->text().toStdString(), baseUrl_->text().toStdString()};
}

QString SiteDialog::folderPath(const QString& folder, const QString& projectFile) {
    return resolvedFolder(folder, projectFile.isEmpty() ? QString()
                                                        : QFileInfo(projectFile).absolutePath());
}

QString SiteDialog::folderPath() const {
    return resolvedFolder(folder_->text(), projectFolder_);
}

// Checks the selection again by itself instead of relying on the button being disabled. The path
// is stored before accept, so previewPage() is ready when the dialog's caller resumes.
void SiteDialog::showInPreview() {
    const QTreeWidgetItem* current = pages_->currentItem();
    if (current == nullptr || current->data(0, Qt::UserRole).toString().isEmpty()) {
        return;
    }
    previewPage_ = current->data(0, Qt::UserRole).toString();
    accept();
}

// A cancelled folder picker returns "", which leaves the field and the list untouched. For a
// project in "/home/me/proj", choosing "/home/me/proj/www" puts "www" in the field, while an
// unsaved project gets the absolute path.
void SiteDialog::chooseFolder() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Site Folder"), folderPath());
    if (chosen.isEmpty()) {
        return;
    }
    // Kept relative to the project file, so that the project and its site move together.
    folder_->setText(projectFolder_.isEmpty() ? chosen
                                              : QDir(projectFolder_).relativeFilePath(chosen));
    // setText alone doesn't send textEdited, so without this the old folder's pages would stay
    // listed and Update might stay enabled.
    emit folder_->textEdited(folder_->text());
}

// Paths go out in the file system's encoding, and checkPages turns them back with decodeName. The
// name filters ignore case, so "INDEX.HTM" is found too. QDirIterator promises no order, hence the
// sort, which keeps the list the same from one check to the next.
std::vector<std::string> SiteDialog::sitePages() const {
    std::vector<std::string> pages;
    QDirIterator walk(folderPath(), {QStringLiteral("*.html"), QStringLiteral("*.htm")},
                      QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        pages.push_back(QFile::encodeName(walk.next()).toStdString());
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Fills project even when it returns false, so callers must drop it then. Working on a copy leaves
// project_ with the settings the dialog was opened with. CheckBaseUrl answers with the rest of a
// sentence, or "" when it has no objection.
bool SiteDialog::siteProject(Project& project) {
    project = project_;
    project.site = site();
    if (const std::string problem = CheckBaseUrl(project.site.baseUrl); !problem.empty()) {
        ShowErrorReport(this, QStringLiteral("The base address ") + fromUtf8(problem));
        return false;
    }
    if (!QFileInfo(folderPath()).isDir()) {
        ShowErrorReport(this,
                        QStringLiteral("The site folder \"%1\" does not exist").arg(folderPath()));
        return false;
    }
    return true;
}

// Replaces the page list with one row per problem. Below "/home/me/www", the text
// "/home/me/www/sub/a.html: no end" loses the folder and splits at its first ": " into
// "sub/a.html" and "no end". These rows get no path under Qt::UserRole, so they can't be
// previewed.
void SiteDialog::showProblems(const std::vector<std::string>& problems) {
    pages_->clear();
    const QString root = folderPath() + QLatin1Char('/');
    for (const std::string& problem : problems) {
        QString line = fromUtf8(problem);
        if (line.startsWith(root)) {
            line.remove(0, root.size());
        }
        const auto colon = line.indexOf(QStringLiteral(": "));
        pages_->addTopLevelItem(new QTreeWidgetItem({line.left(colon), line.mid(colon + 2)}));
    }
    summary_->setText(
        QStringLiteral("%1 %2 in the pages; no page can be updated until they are "
                       "mended.")
            .arg(problems.size())
            .arg(problems.size() == 1 ? QStringLiteral("problem") : QStringLiteral("problems")));
    update_->setEnabled(false);
}

// Reads and plans but writes nothing. The settings are checked before the old list is cleared, so
// a refused address or folder leaves it standing. From there on Update is off and is enabled again
// only at the very end, so an exception, a problem or a folder without markers each leave it
// disabled.
void SiteDialog::checkPages() {
    Project project;
    if (!siteProject(project)) {
        return;
    }
    const std::vector<std::string> paths = sitePages();
    pages_->clear();
    update_->setEnabled(false);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    InjectionPlan plan;
    try {
        plan = PlanInjection(project, menuTemplate_, paths,
                             QFile::encodeName(folderPath()).toStdString());
    } catch (const Error& error) {
        ShowErrorReport(this, WithFieldWords(QString::fromUtf8(error.what())));
        return;
    }
    if (!plan.problems.empty()) {
        showProblems(plan.problems);
        return;
    }
    if (plan.pages.empty()) {
        summary_->setText(QStringLiteral("No page in the site folder holds larkspan markers."));
        return;
    }
    const QDir root(folderPath());
    int changing = 0;
    for (const PageUpdate& page : plan.pages) {
        changing += page.changed ? 1 : 0;
        const QString path = QFile::decodeName(page.path.c_str());
        auto* row = new QTreeWidgetItem(
            {root.relativeFilePath(path),
             page.changed ? QStringLiteral("will change") : QStringLiteral("up to date")});
        // The row shows the path relative to the site folder, while the full path is kept for the
        // preview.
        row->setData(0, Qt::UserRole, path);
        pages_->addTopLevelItem(row);
    }
    // With 5 pages of which 2 differ this reads "2 of 5 pages will change."; with none differing,
    // Update stays off.
    summary_->setText(
        QStringLiteral("%1 of %2 pages will change.").arg(changing).arg(plan.pages.size()));
    update_->setEnabled(changing > 0);
}

// Plans afresh, writes, then lists again. It returns 0 without writing when an update is already
// running, the settings are refused or the plan fails. The updating_ test matters because
// processEvents below can deliver a call into this method while the first one is still in its
// loop.
int SiteDialog::updatePages() {
    Project project;
    if (updating_ || !siteProject(project)) {
        return 0;
    }
    InjectionPlan plan;
    try {
        // Read and checked again: the pages may have changed since they were listed.
        plan = PlanInjection(project, menuTemplate_, sitePages(),
                             QFile::encodeName(folderPath()).toStdString());
    } catch (const Error& error) {
        ShowErrorReport(this, WithFieldWords(QString::fromUtf8(error.what())));
        return 0;
    }
    if (!plan.problems.empty()) {
        showProblems(plan.problems);
        return 0;
    }
    // Set only once the plan has passed, so the early returns above needn't restore any controls.
    // It also clears a cancel request left from before.
    setUpdating(true);
    progress_->setRange(0, static_cast<int>(plan.pages.size()));
    progress_->setValue(0);
    std::size_t written = 0;
    std::size_t done = 0;
    try {
        // The callback runs inside WriteInjection and reports how many pages are finished. done
        // keeps that number for the time after the loop, and a false result asks for a stop.
        written = WriteInjection(plan, [&](std::size_t finished, std::size_t) {
            done = finished;
            progress_->setValue(static_cast<int>(finished));
            // Lets Cancel be clicked between two pages; each page is already whole.
            QCoreApplication::processEvents();
            return !cancelled_;
        });
    } catch (const FileWriteError& error) {
        // The controls are restored before the message box opens. Checking again afterwards makes
        // the list show what is on disk now, as the write may have ended partway through.
        setUpdating(false);
        ShowErrorReport(this, WithFieldWords(QString::fromUtf8(error.what())));
        checkPages();
        return static_cast<int>(written);
    }
    // Has to be worked out before setUpdating clears cancelled_. With 5 pages, a cancel after the
    // second gives done 2 and counts as stopped; one that comes during the fifth gives done 5, so
    // nothing was left out and it isn't reported.
    const bool stopped = cancelled_ && done < plan.pages.size();
    setUpdating(false);
    checkPages();
    // checkPages has just reset the bar and written its own summary. The bar is set back to where
    // the write ended, and the count is put in front of that summary, as in "2 pages updated. 0 of
    // 5 pages will change."
    progress_->setRange(0, static_cast<int>(plan.pages.size()));
    progress_->setValue(static_cast<int>(done));
    const QString updated = written == 1 ? QStringLiteral("1 page updated")
                                         : QStringLiteral("%1 pages updated").arg(written);
    summary_->setText(updated +
                      (stopped ? QStringLiteral(", the others left as they were (cancelled). ")
                               : QStringLiteral(". ")) +
                      summary_->text());
    return static_cast<int>(written);
}

// Switches the controls between idle and writing. cancelled_ is cleared in both directions, so a
// request never carries over into another update. Leaving the writing state enables Update
// whatever the list says, and updatePages then calls checkPages to settle it.
void SiteDialog::setUpdating(bool updating) {
    updating_ = updating;
    cancelled_ = false;
    cancel_->setEnabled(updating);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* widget : {static_cast<QWidget*>(check_), static_cast<QWidget*>(update_),
                            static_cast<QWidget*>(close_), static_cast<QWidget*>(folder_),
                            static_cast<QWidget*>(baseUrl_)}) {
        widget->setEnabled(!updating);
    }
    showInPreview_->setEnabled(!updating && pages_->currentItem() != nullptr &&
                               !pages_->currentItem()->data(0, Qt::UserRole).toString().isEmpty());
    if (updating) {
        // The button that had the focus may just have been disabled; with the focus here, the
        // keyboard can stop the update.
        cancel_->setFocus();
    }
}

// The dialog must stay open during a write, as updatePages is still on the stack and uses its
// widgets. The first attempt to close therefore only asks for a stop, and a later one closes it.
void SiteDialog::reject() {
    if (updating_) {
        cancelled_ = true;
        return;
    }
    QDialog::reject();
}

} // namespace larkspan::ui
