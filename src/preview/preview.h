#pragma once

#include <QByteArray>
#include <QString>

class QWebEngineView;

namespace larkspan::preview {

// The three ways the window drives the preview. None of them blocks or spins the event loop:
// each starts one navigation of the view and returns. A later navigation supersedes one still
// in progress, so whichever operation was asked last is what the view ends up showing.

// Shows the local file at path (a plain file-system path, blanks and all), with the file's
// current content even when the path is the same as last time.
void ShowPreviewFile(QWebEngineView* view, const QString& path);

// Shows an HTML text handed over in memory (8-bit bytes, read as UTF-8): line breaks become
// CR LF, the text ends at its first NUL. No file is written. Falls back to the blank page when
// the text cannot be handed to the view (larger than kMaxInMemoryHtml once normalised).
void WBLoadHTML(QWebEngineView* view, const QByteArray& text);

// Shows the blank page "about:blank".
void clearlists(QWebEngineView* view);

// The text as WBLoadHTML hands it to the view: cut at the first NUL, every CR, LF or CR LF
// turned into CR LF, and a final CR LF added when the text does not end in a line break. An
// empty text stays empty.
QByteArray NormaliseLineBreaks(const QByteArray& text);

// The largest text the view takes from memory (Qt WebEngine's limit for setContent).
inline constexpr qsizetype kMaxInMemoryHtml = 2 * 1024 * 1024 - 64;

} // namespace larkspan::preview
