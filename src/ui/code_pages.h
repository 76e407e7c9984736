#pragma once

// The "HTML/CSS Code" tab: the three code views with their Copy and Save buttons, and the
// shared save dialog.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QFileDialog;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace larkspan::ui {

struct CodePages {
    QGroupBox* GroupBox3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr; // head code
    QFrame* Panel5 = nullptr;
    QPushButton* BitBtn13 = nullptr; // Copy Memo1
    QPushButton* BitBtn14 = nullptr; // Save Memo1
    QGroupBox* GroupBox4 = nullptr;
    QPlainTextEdit* Memo2 = nullptr; // body code
    QFrame* Panel4 = nullptr;
    QPushButton* BitBtn16 = nullptr; // Copy Memo2
    QPushButton* BitBtn15 = nullptr; // Save Memo2
    QGroupBox* GroupBox5 = nullptr;
    QPlainTextEdit* Memo3 = nullptr; // the whole page
    QFrame* Panel6 = nullptr;
    QPushButton* BitBtn17 = nullptr; // Copy Memo3
    QPushButton* BitBtn18 = nullptr; // Save Memo3
};

// Builds the "Menu Code:" page into menuCodePage and the "XHTML File:" page into filePage.
CodePages BuildCodePages(QWidget* menuCodePage, QWidget* filePage);

// Puts text (lines each ending in CR LF) into a code view. The view then holds one line per
// line of the text, and ViewBytes gives text back unchanged until the user edits the view.
void SetViewText(QPlainTextEdit* view, const std::string& text);

// The bytes a Save writes: the view's lines as UTF-8, each line break as CR LF. A view that
// has not been edited since SetViewText gives exactly the text that was set.
std::string ViewBytes(const QPlainTextEdit* view);

// Selects the view's whole text and puts it on the clipboard with CR LF line ends, the same
// bytes a Save writes.
void CopyView(QPlainTextEdit* view);

// The save dialog's three filters, in Qt's syntax; the filter index counts from 1.
QStringList SaveFilters();

// The shared save dialog: saving, with the three filters, asking before replacing a file.
QFileDialog* CreateSaveDialog(QWidget* parent);

// Sets the dialog's filter (1-based index) and default suffix, shows it modally and returns the
// chosen path, or nothing on Cancel. The dialog keeps the chosen name for the next time.
std::optional<QString> ChooseSaveFile(QFileDialog* dialog, int filterIndex,
                                      const QString& defaultSuffix);

// Writes the view's bytes to path, whole or not at all; a failure shows the standard error
// report naming the file and the system's reason, and leaves an existing file as it was.
void SaveView(QWidget* parent, const QPlainTextEdit* view, const QString& path);

// Test seam: the next ChooseSaveFile answers with this name instead of showing the dialog, as
// if the user had typed it and pressed Save (the default suffix is added to a name without
// one); std::nullopt stands for Cancel. The answer is used once.
void setNextFileName(std::optional<QString> name);

} // namespace larkspan::ui
