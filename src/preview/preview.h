#pragma once

#include <QByteArray>
#include <QString>

class QWebEngineView;

namespace larkspan::preview {

// The three ways the window drives the preview. None of them blocks or spins the event loop:
// each starts one navigation of the view and returns. A later navigation supersedes one still
// in progress, so whichever operation was asked last is what the view ends up showing.

// Shows the local file at path (a plain file-system path, blanks and all), with the file's
// current content even when the path is the same as last time. A file larger than
// kMaxPreviewFileBytes is not handed to the view: a page saying so is shown instead.
void ShowPreviewFile(QWebEngineView* view, const QString& path);

// The largest page file the preview loads. Measured offscreen on two busy cores: a page of
// 50,000 items (2.9 MB) takes the renderer 10 to 40 s, one of 200,000 items (12 MB) more than
// 400 s, and one of 1,000,000 items (60 MB) ends it.
inline constexpr qint64 kMaxPreviewFileBytes = qint64{8} * 1024 * 1024;

// The page shown instead of a page of size bytes that is larger than limit.
QByteArray TooLargePage(qint64 size, qint64 limit = kMaxPreviewFileBytes);

// Shows an HTML text handed over in memory (8-bit bytes, read as UTF-8): line breaks become
// CR LF, the text ends at its first NUL. No file is written. Falls back to the blank page when
// the text cannot be handed to the view (larger than kMaxInMemoryHtml once normalised).
void WBLoadHTML(QWebEngineView* view, const QByteArray& text);

// Shows a page of the author's site as the window would write it (UTF-8 HTML in memory), read
// as if it were the file at pagePath, so that its own style sheets, pictures and scripts load
// by their relative addresses. A page larger than kMaxInMemoryHtml gets the too-large page.
void ShowSitePage(QWebEngineView* view, const QByteArray& html, const QString& pagePath);

// Shows the blank page "about:blank".
void clearlists(QWebEngineView* view);

// The text as WBLoadHTML hands it to the view: cut at the first NUL, every CR, LF or CR LF
// turned into CR LF, and a final CR LF added when the text does not end in a line break. An
// empty text stays empty.
QByteArray NormaliseLineBreaks(const QByteArray& text);

// The largest text the view takes from memory (Qt WebEngine's limit for setContent).
inline constexpr qsizetype kMaxInMemoryHtml = 2 * 1024 * 1024 - 64;

} // namespace larkspan::preview
