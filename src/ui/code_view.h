#pragma once

#include <QPlainTextEdit>
#include <string>

namespace larkspan::ui {

// A view of one generated text: editable, unwrapped, Tab moves the focus on. It shows the text
// a rebuild hands it and gives back exactly those bytes until the user edits it.
class CodeView : public QPlainTextEdit {
public:
    explicit CodeView(QWidget* parent);

    // Shows text (lines each ending in CR LF): one line of the view per line of the text. A
    // view that still shows exactly this text is left as it is.
    void showCode(const std::string& text);

    // The bytes a Save writes: the view's lines as UTF-8, each line break as CR LF. A view that
    // has not been edited since showCode gives exactly the text that was shown.
    std::string bytes() const;

    // Selects the whole text and puts bytes() on the clipboard.
    void copyToClipboard();

private:
    // True while the view holds exactly the text showCode put there (false before the first).
    bool showsCode() const;

    std::string shownCode_;
    // The document revision right after showCode; any later change of the document, by the
    // user or by code, moves the revision on.
    int shownRevision_ = -1;
};

} // namespace larkspan::ui
