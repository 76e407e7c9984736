#pragma once

#include <QObject>
#include <QString>

class QMenu;

namespace larkspan::ui {

class EditHistory;
class MainWindow;

// The project file the window edits: its path, the title with the modified mark, New, Open,
// Save and Save As, the recent-files list, and the question that guards unsaved changes.
// Nothing is lost silently: whatever would drop unsaved changes asks Save, Discard or Cancel
// first, and Cancel (or a failed save) leaves everything as it was.
class ProjectSession : public QObject {
    Q_OBJECT

public:
    ProjectSession(MainWindow* window, EditHistory* history);

    // The open file's path; empty before the first save.
    const QString& filePath() const { return filePath_; }
    // The open file's name, or "Untitled".
    QString documentName() const;

    // Each returns true when it was done; false after Cancel or a failure, which was reported.
    bool newProject();
    bool open();
    bool openFile(const QString& path);
    bool save();
    bool saveAs();

    // True when nothing unsaved would be lost: nothing was changed, or the user saved or
    // discarded the changes when asked.
    bool maySwitchProject();

    // Refills menu with the recent files, then a separator and Clear.
    void fillRecentMenu(QMenu* menu);

private:
    bool load(const QString& path);
    bool writeTo(const QString& path);
    void adoptPath(const QString& path);
    void showTitle();

    MainWindow* window_;
    EditHistory* history_;
    QString filePath_;
};

} // namespace larkspan::ui
