#pragma once

// The marker comments that show where a page takes a menu's head and body code:
//   <!-- larkspan:head --> ... <!-- /larkspan:head -->
//   <!-- larkspan:body --> ... <!-- /larkspan:body -->
// and for a named menu of the project:
//   <!-- larkspan:body footer --> ... <!-- /larkspan:body footer -->

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

enum class MarkedPart { kHead, kBody };

// The text between one pair of markers, as byte offsets into the page.
struct MarkedRegion {
    MarkedPart part;
    std::size_t begin; // just after the opening marker
    std::size_t end;   // at the closing marker
    std::string menu;  // the menu the markers name, "main" when they name none
    std::size_t line;  // of the opening marker, 1-based
};

// A fault of a page, with the 1-based line it is on.
struct PageProblem {
    std::size_t line;
    std::string message;
};

struct PageMarkers {
    std::vector<MarkedRegion> regions; // in page order
    std::vector<PageProblem> problems; // none when the regions can be replaced
    bool unmarked = false; // no marker at all; then problems holds only "no larkspan markers"
};

// Finds the marker pairs of a page (UTF-8). A marker is "<!--", optional blanks, an optional
// "/", "larkspan:", the part's name, optionally blanks and a menu's name, optional blanks and
// "-->", and counts only as a comment of the page's markup as a browser's HTML parser reads it:
// not inside a script, style, textarea, title, CDATA section or attribute value. A page must
// hold at least one pair and each pair (part and menu) at most once; pairs may not nest or
// overlap, and every opened pair must be closed by a marker naming the same menu. Every fault
// found is reported, not only the first. Whether a menu of that name exists is the caller's to
// check.
PageMarkers FindMarkers(std::string_view page);

// Whether text holds a larkspan marker comment, well-formed or not.
bool HoldsMarker(std::string_view text);

// The 1-based line of the first byte that is not part of well-formed UTF-8, or 0 when the text
// is all UTF-8.
std::size_t FirstNonUtf8Line(std::string_view text);

// How a page ends its lines, judged by its first line break (LF when it has none).
enum class LineEnding { kLf, kCrLf, kCr };
LineEnding LineEndingOf(std::string_view page);
std::string_view LineEndText(LineEnding ending);

// The name of the encoding of a page that is UTF-16 or UTF-32 rather than UTF-8 ("UTF-16BE",
// ...), by its byte order mark or, without one, by the NUL bytes of its first characters; ""
// for any other page.
std::string_view WideEncodingOf(std::string_view page);

// The page with each region's text replaced by a line break, the code codeOf gives for it and
// the blanks that stood before the closing marker on its line, so that a closing marker keeps
// its indentation. The code comes with the page's own line ending (LineEndingOf,
// WithLineEnds), which also ends the line of each opening marker. Everything else stays byte
// for byte.
std::string InjectedPage(std::string_view page, const std::vector<MarkedRegion>& regions,
                         const std::function<std::string_view(const MarkedRegion&)>& codeOf);

// InjectedPage with one menu's head and body code for every region.
std::string InjectedPage(std::string_view page, const std::vector<MarkedRegion>& regions,
                         std::string_view headCode, std::string_view bodyCode);

// code (lines ended by CR LF) with the given line endings instead.
std::string WithLineEnds(std::string_view code, LineEnding ending);

} // namespace larkspan
