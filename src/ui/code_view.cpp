#include "ui/code_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

namespace larkspan::ui {

CodeView::CodeView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool CodeView::showsCode() const {
    return shownRevision_ >= 0 && shownRevision_ == document()->revision();
}

void CodeView::showCode(const std::string& text) {
    // Refilling a long document is the dearest part of a rebuild, and often only the head code
    // changes.
    if (showsCode() && shownCode_ == text) {
        return;
    }
    QString plain = QString::fromStdString(text);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Nothing is painted while the document is refilled; setPlainText keeps no undo history.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    setPlainText(plain);
    document()->setModified(false);
    setUpdatesEnabled(updates);
    shownCode_ = text;
    shownRevision_ = document()->revision();
}

std::string CodeView::bytes() const {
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
    selectAll();
    // The clipboard gets the same bytes a Save writes: CR LF after every line, as generated.
    QGuiApplication::clipboard()->setText(QString::fromStdString(bytes()));
}

} // namespace larkspan::ui
