#include "ui/code_view.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

namespace larkspan::ui {

CodeView::CodeView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Code reads in columns: the desktop's fixed-pitch font, at its own size.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document's modified flag follows its undo stack: undoing every edit clears it again.
    connect(document(), &QTextDocument::modificationChanged, this, &CodeView::checkEditedByHand);
}

const std::string& CodeView::generatedCode() const {
    return hasPendingCode() ? *pendingCode_ : shownCode_;
}

bool CodeView::isEditedByHand() const {
    return !hasPendingCode() && shownRevision_ >= 0 && document()->isModified();
}

void CodeView::checkEditedByHand() {
    const bool edited = isEditedByHand();
    if (edited != editedByHand_) {
        editedByHand_ = edited;
        emit editedByHandChanged(edited);
    }
}

void CodeView::restoreGeneratedCode() {
    const std::string text = generatedCode();
    pendingCode_.reset();
    setCode(text);
}

void CodeView::offerCode(const std::string& text) {
    if (isEditedByHand() && shownCode_ == text) {
        return;
    }
    showCode(text);
}

bool CodeView::showsCode() const {
    return shownRevision_ >= 0 && shownRevision_ == document()->revision();
}

bool CodeView::hasPendingCode() const {
    return pendingCode_.has_value() && pendingRevision_ == document()->revision();
}

void CodeView::showCode(const std::string& text) {
    if (hasPendingCode() && *pendingCode_ == text) {
        return;
    }
    pendingCode_.reset();
    // Often only the head code changes.
    if (showsCode() && shownCode_ == text) {
        return;
    }
    if (isVisible()) {
        setCode(text);
        return;
    }
    pendingCode_ = text;
    pendingRevision_ = document()->revision();
    checkEditedByHand();
}

void CodeView::setCode(const std::string& text) {
    QString plain = QString::fromStdString(text);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // setPlainText keeps no undo history and repaints the view. Updates are left as they are:
    // a tab switch turns them off around the showing of this view, and turns them on again.
    setPlainText(plain);
    shownCode_ = text;
    shownRevision_ = document()->revision();
    document()->setModified(false);
    checkEditedByHand();
}

void CodeView::putPendingCode() {
    if (hasPendingCode()) {
        setCode(*pendingCode_);
    }
    pendingCode_.reset();
}

void CodeView::showEvent(QShowEvent* event) {
    putPendingCode();
    QPlainTextEdit::showEvent(event);
}

QString CodeView::text() {
    putPendingCode();
    return toPlainText();
}

std::string CodeView::bytes() const {
    if (hasPendingCode()) {
        return *pendingCode_;
    }
    if (showsCode()) {
        return shownCode_;
    }
    const QTextDocument* doc = document();
    std::string bytes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin()) {
            bytes += "\r\n";
        }
        bytes += block.text().toStdString();
    }
    return bytes;
}

void CodeView::copyToClipboard() {
    putPendingCode();
    selectAll();
    // The clipboard gets the same bytes a Save writes: CR LF after every line, as generated.
    QGuiApplication::clipboard()->setText(QString::fromStdString(bytes()));
}

} // namespace larkspan::ui
