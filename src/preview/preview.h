#pragma once

#include <QByteArray>
#include <QString>

class QWebEngineView;

namespace larkspan::preview {

// The three ways the window drives the preview. None of them blocks or spins the event loop,
// and whichever was asked last is what the view ends up showing.

// Shows the local file at path (a plain file-system path), with the file's current content
// even when the path is the same as last time.
void ShowPreviewFile(QWebEngineView* view, const QString& path);

// Shows an HTML text handed over in memory (8-bit bytes): line breaks become CR LF, the text
// ends at its first NUL. Falls back to the blank page on failure.
void WBLoadHTML(QWebEngineView* view, const QByteArray& text);

// Shows the blank page "about:blank".
void clearlists(QWebEngineView* view);

} // namespace larkspan::preview
