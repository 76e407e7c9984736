#pragma once

#include "generator/generated_code.h"
#include "ui/save_dialog.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace larkspan::ui {

class CodeView;

// The "HTML/CSS Code" tab: the head code and the body code on the "Menu Code:" sheet, the
// whole page on the "XHTML File:" sheet, each view with its Copy and Save buttons.
class CodePage : public QWidget {
    Q_OBJECT

public:
    explicit CodePage(QWidget* parent = nullptr);

    // The three views take LinesToText of the head code, the body code and the page, replacing
    // any edits; the page names the template the code comes from by its title.
    void showCode(const GeneratedCode& code, const QString& templateTitle);
    // The same, except that a view edited by hand keeps its edits while the code it was edited
    // from is unchanged.
    void offerCode(const GeneratedCode& code, const QString& templateTitle);
    // Empties the views: no template is chosen.
    void showNoCode();

    // What the line above the views says: "<template title> code".
    QString shownTemplate() const;

    // Brings the "Menu Code:" sheet to the front of the page's own tab row.
    void showMenuCode();

public slots:
    void copyHeadCode();
    void saveHeadCode();
    void copyBodyCode();
    void saveBodyCode();
    void copyPage();
    void savePage();

private:
    // Asks for a file name and writes the view's bytes there, whole or not at all; a failure
    // shows the standard error report and leaves an existing file as it was.
    void save(const CodeView* view, SaveDialog::Filter filter, const QString& defaultSuffix);

    // A group box holding a code view.
    CodeView* addView(QWidget* sheet, const char* groupName, const char* title,
                      const char* viewName, QGroupBox*& group);
    // A bar with Copy and Save at its right-hand side, Copy left of Save, and at its left
    // the view's "Edited by hand" notice with the button that puts the generated code back.
    QFrame* addButtonBar(QWidget* sheet, CodeView* view, const char* barName, int height,
                         const char* copyName, const char* saveName, QPushButton*& copy,
                         QPushButton*& save);
    void nameTemplate(const QString& templateTitle);
    // The page sheet's tab and group say "HTML Page" for an HTML5 page, "XHTML File" otherwise.
    void namePageKind(bool html5);
    static bool IsHtml5Page(const GeneratedCode& code);

    QTabWidget* sheets_ = nullptr;
    QGroupBox* pageGroup_ = nullptr;
    QLabel* templateName_ = nullptr;
    QWidget* menuCodeSheet_ = nullptr;
    CodeView* headCode_ = nullptr;
    CodeView* bodyCode_ = nullptr;
    CodeView* page_ = nullptr;
    SaveDialog* saveDialog_ = nullptr;
};

} // namespace larkspan::ui
