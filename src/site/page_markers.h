#pragma once

// The marker comments that show where a page takes the menu's head and body code:
//   <!-- larkspan:head --> ... <!-- /larkspan:head -->
//   <!-- larkspan:body --> ... <!-- /larkspan:body -->

#include <cstddef>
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
};

// A fault of a page, with the 1-based line it is on.
struct PageProblem {
    std::size_t line;
    std::string message;
};

struct PageMarkers {
    std::vector<MarkedRegion> regions; // in page order
    std::vector<PageProblem> problems; // none when the regions can be replaced
};

// Finds the marker pairs of a page. A marker is "<!--", optional blanks, an optional "/",
// "larkspan:", the part's name, optional blanks and "-->". A page must hold at least one pair
// and each pair at most once; pairs may not nest or overlap, and every opened pair must be
// closed. Every fault found is reported, not only the first.
PageMarkers FindMarkers(std::string_view page);

// Whether text holds a larkspan marker comment, well-formed or not.
bool HoldsMarker(std::string_view text);

// The 1-based line of the first byte that is not part of well-formed UTF-8, or 0 when the text
// is all UTF-8.
std::size_t FirstNonUtf8Line(std::string_view text);

// The page with each region's text replaced by a line break, the code of its part and the
// blanks that stood before the closing marker on its line, so that a closing marker keeps its
// indentation. The code comes with the page's own line ending (UsesCrLf, WithLfLineEnds), which
// also ends the line of each opening marker. Everything else stays byte for byte.
std::string InjectedPage(std::string_view page, const std::vector<MarkedRegion>& regions,
                         std::string_view headCode, std::string_view bodyCode);

// Whether the page ends its lines with CR LF (judged by its first line break).
bool UsesCrLf(std::string_view page);

// code (lines ended by CR LF) with LF line endings instead.
std::string WithLfLineEnds(std::string_view code);

} // namespace larkspan
