#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>

namespace larkspan::ui {

// A view of one generated text: editable, unwrapped, Tab moves the focus on. It shows the text
// a rebuild hands it and gives back exactly those bytes until the user edits it.
//
// Laying out a long document is the dearest part of a rebuild, and the views are mostly on a
// hidden tab, so a hidden view keeps the new text pending and puts it into the document only
// when it is shown or read through text(), bytes() or copyToClipboard(). A read of the
// QPlainTextEdit itself (toPlainText, document) skips that and may see the older text.
class CodeView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeView(QWidget* parent);

    // Shows text (lines each ending in CR LF): one line of the view per line of the text. A
    // view that still shows exactly this text is left as it is; edits by hand are replaced.
    void showCode(const std::string& text);
    // The same, except that a view edited by hand keeps its edits while the generated text it
    // was edited from is still text.
    void offerCode(const std::string& text);

    // True while the view's text differs from the generated text it was last given.
    bool isEditedByHand() const;
    // Puts the last generated text back, dropping the edits.
    void restoreGeneratedCode();

    // The view's text, line breaks as LF, with a pending text put in first.
    QString text();

    // The bytes a Save writes: the view's lines as UTF-8, each line break as CR LF. A view that
    // has not been edited since showCode gives exactly the text that was shown.
    std::string bytes() const;

    // Selects the whole text and puts bytes() on the clipboard.
    void copyToClipboard();

    // True while a text handed to showCode waits to be put into the document.
    bool hasPendingCode() const;

signals:
    // The view's text started or stopped differing from the generated text.
    void editedByHandChanged(bool edited);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Puts a pending text into the document, unless the document was changed since showCode,
    // in which case that later change stands.
    void putPendingCode();
    void setCode(const std::string& text);
    // True while the view holds exactly the text showCode put there (false before the first).
    bool showsCode() const;
    // The generated text the view shows or will show.
    const std::string& generatedCode() const;
    void checkEditedByHand();

    std::string shownCode_;
    // The document revision right after showCode; any later change of the document, by the
    // user or by code, moves the revision on.
    int shownRevision_ = -1;
    std::optional<std::string> pendingCode_;
    // The document revision when the pending text arrived.
    int pendingRevision_ = -1;
    bool editedByHand_ = false;
};

} // namespace larkspan::ui
