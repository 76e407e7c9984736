/*
 * Finds the larkspan comment markers in an HTML page and puts generated code between them.
 * FindMarkers lets gumbo tell which comments are real, reads each with MarkerAt and pairs openings
 * with closings, giving either regions or problems with their lines. InjectedPage then copies the
 * page and replaces what stands in each region; the regions are byte offsets, so they must come
 * from the same unchanged page. The remaining functions tell a page's line ends and encoding, and
 * convert code to those line ends.
 */
#include "site/page_markers.h"

#include "html/html_page_limits.h"
#include "model/error.h"
#include "model/utf8.h"

#include <algorithm>
#include <array>
#include <gumbo.h>
#include <map>
#include <memory>
#include <optional>

namespace larkspan {

namespace {

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kPrefix = "larkspan:";

// Indexed by the value of MarkedPart, and FindMarkers casts the index back, so the order here must
// match the enum.
constexpr std::array<std::string_view, 2> kPartNames = {"head", "body"};

std::string_view PartName(MarkedPart part) {
    return kPartNames[static_cast<std::size_t>(part)];
}

constexpr std::string_view kMainMenu = "main";

// The marker as written for a menu: the main menu's markers name none.
std::string Opening(MarkedPart part, std::string_view menu = kMainMenu) {
    return "<!-- larkspan:" + std::string(PartName(part)) +
           (menu == kMainMenu ? "" : " " + std::string(menu)) + " -->";
}

// "larkspan:body" or "larkspan:body footer", as messages name a pair.
std::string PairName(MarkedPart part, std::string_view menu) {
    return "larkspan:" + std::string(PartName(part)) +
           (menu == kMainMenu ? "" : " " + std::string(menu));
}

std::string Closing(MarkedPart part, std::string_view menu = kMainMenu) {
    return "<!-- /larkspan:" + std::string(PartName(part)) +
           (menu == kMainMenu ? "" : " " + std::string(menu)) + " -->";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The line breaks in text: LF, CR LF, or a CR alone.
std::size_t LineBreaks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR before an LF is skipped and the LF counted, so "a\r\nb\rc" has 2 breaks. A CR at
        // the very end counts at once.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

// Counts lines forward through the page as markers are found in order.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    // Counts only the text since the last call, so a page is read once however many markers it
    // has. Offsets must not decrease, and must not fall between a CR and its LF, which would count
    // that break twice.
    std::size_t lineAt(std::size_t offset) {
        line_ += LineBreaks(text_.substr(counted_, offset - counted_));
        counted_ = offset;
        return line_;
    }

private:
    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The offsets of the page's comments as an HTML parser reads the page, in page order. Text
// that only looks like a comment (in a script, style, textarea or title, a CDATA section or
// an attribute value) is none.
std::vector<std::size_t> CommentOffsets(std::string_view page) {
    // The parse tree points into page instead of copying it, so page must outlive output. The
    // deleter passes the same options that the parse used.
    const std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size()),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    std::vector<std::size_t> offsets;
    // Depth first without recursion: a page may nest elements very deeply.
    std::vector<const GumboNode*> pending{output->document};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            children = &node->v.document.children;
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            // Gumbo keeps the children of a template in the same union member as those of an
            // element.
            children = &node->v.element.children;
            break;
        case GUMBO_NODE_COMMENT: {
            const char* start = node->v.text.original_text.data;
            // Only a pointer into page can be turned into an offset.
            if (start >= page.data() && start < page.data() + page.size()) {
                offsets.push_back(static_cast<std::size_t>(start - page.data()));
            }
            break;
        }
        default:
            break;
        }
        if (children != nullptr) {
            for (unsigned i = 0; i < children->length; ++i) {
                pending.push_back(static_cast<const GumboNode*>(children->data[i]));
            }
        }
    }
    // The parser moves some nodes (out of tables, after the body); the page's order counts.
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

struct Marker {
    std::size_t start;
    // Just past "-->" when wellFormed, otherwise where reading stopped.
    std::size_t end;
    bool closing;
    std::string name;
    std::string menu; // "main" when the marker names none
    bool wellFormed;  // ends in "-->" right after the names and blanks
};

// The larkspan marker whose comment starts at offset, if that comment is one.
std::optional<Marker> MarkerAt(std::string_view page, std::size_t offset) {
    // The caller must have seen "<!--" at offset. That also keeps i within the page, as substr
    // throws for a start past the end. In "<!--larkspan:head-->" at offset 0, i is 4, the name
    // runs from 13 to 17 and end is 20.
    std::size_t i = offset + kCommentStart.size();
    while (i < page.size() && IsBlank(page[i])) {
        ++i;
    }
    Marker marker{offset, 0, false, {}, std::string(kMainMenu), false};
    // The slash must touch the prefix: with a blank between them the comment is no marker and is
    // ignored.
    if (i < page.size() && page[i] == '/') {
        marker.closing = true;
        ++i;
    }
    if (page.substr(i, kPrefix.size()) != kPrefix) {
        return std::nullopt;
    }
    i += kPrefix.size();
    const std::size_t nameStart = i;
    // "-->" ends the name too, so that blanks before it are optional.
    while (i < page.size() && IsNameCharacter(page[i]) &&
           page.substr(i, kCommentEnd.size()) != kCommentEnd) {
        ++i;
    }
    marker.name = std::string(page.substr(nameStart, i - nameStart));
    while (i < page.size() && IsBlank(page[i])) {
        ++i;
    }
    // A menu's name starts with a letter or digit; "--" there is the comment's end, mistyped.
    if (i > nameStart + marker.name.size() && i < page.size() && IsNameCharacter(page[i]) &&
        page[i] != '-' && page[i] != '_') {
        const std::size_t menuStart = i;
        while (i < page.size() && IsNameCharacter(page[i]) &&
               page.substr(i, kCommentEnd.size()) != kCommentEnd) {
            ++i;
        }
        marker.menu = std::string(page.substr(menuStart, i - menuStart));
        while (i < page.size() && IsBlank(page[i])) {
            ++i;
        }
    }
    // Anything left before "-->", such as a third word, makes the marker malformed. It is still
    // returned, so that FindMarkers can report it.
    marker.wellFormed = page.substr(i, kCommentEnd.size()) == kCommentEnd;
    marker.end = marker.wellFormed ? i + kCommentEnd.size() : i;
    return marker;
}

} // namespace

// Goes through the comments in page order with at most one pair open at a time. Problems do not
// stop the search, so one call reports as many as it can, but any problem empties regions in the
// end.
PageMarkers FindMarkers(std::string_view page) {
    PageMarkers found;
    LineCounter lines(page);
    // The pair opened last and not yet closed; line 0 when there is none.
    struct Open {
        MarkedPart part = MarkedPart::kHead;
        std::string menu;
        std::size_t begin = 0;
        std::size_t line = 0;
        explicit operator bool() const { return line != 0; }
        void reset() { line = 0; }
    };
    Open open;
    // The line of each pair's first opening.
    std::map<std::pair<MarkedPart, std::string>, std::size_t> pairLine;
    const auto report = [&](std::size_t line, std::string message) {
        found.problems.push_back({line, std::move(message)});
    };

    // The parser's time grows faster than the page past these limits, and libgumbo stops the
    // program on some malformed pages that they refuse.
    try {
        CheckHtmlStructureLimits(page, "the page");
    } catch (const Error& error) {
        report(1, error.what());
        return found;
    }
    for (const std::size_t at : CommentOffsets(page)) {
        if (page.substr(at, kCommentStart.size()) != kCommentStart) {
            continue; // "<!>" or "<?...>", which the parser also takes as comments
        }
        const auto marker = MarkerAt(page, at);
        // Ordinary comments are passed over without a word.
        if (!marker) {
            continue;
        }
        const std::size_t line = lines.lineAt(at);
        const std::string written = "<!-- " + std::string(marker->closing ? "/" : "") +
                                    std::string(kPrefix) + marker->name +
                                    (marker->menu == kMainMenu ? "" : " " + marker->menu) + " -->";
        const auto known = std::find(kPartNames.begin(), kPartNames.end(), marker->name);
        // Tested before the missing "-->", so a marker with both faults is reported once, for its
        // name.
        if (known == kPartNames.end()) {
            report(line, "unknown marker \"larkspan:" + marker->name +
                             "\" (markers are larkspan:head and larkspan:body)");
            continue;
        }
        if (!marker->wellFormed) {
            report(line, "marker " + written + " is not closed by \"-->\"");
            continue;
        }
        const auto part = static_cast<MarkedPart>(known - kPartNames.begin());
        const std::string& menu = marker->menu;
        // Markers naming "main" are the unnamed ones.
        const auto pair = std::make_pair(part, menu);
        if (!marker->closing) {
            // The pair already open stays open and the new one is dropped, so the outer closing
            // marker still finds its match.
            if (open) {
                report(line, open.part == part && open.menu == menu
                                 ? Opening(part, menu) + " again before the one on line " +
                                       std::to_string(open.line) + " is closed"
                                 : Opening(part, menu) + " nested inside the " +
                                       PairName(open.part, open.menu) + " markers opened on line " +
                                       std::to_string(open.line));
                continue;
            }
            if (const auto seen = pairLine.find(pair); seen != pairLine.end()) {
                report(line, "repeated " + Opening(part, menu) +
                                 " (the page already has one on line " +
                                 std::to_string(seen->second) + ")");
            } else {
                pairLine.emplace(pair, line);
            }
            // A repeated pair is opened too, or its closing marker would be reported as a second
            // problem. The region starts right after the "-->" of the opening marker.
            open = Open{part, menu, marker->end, line};
            continue;
        }
        if (!open) {
            // A closing marker that does not fit leaves the open pair as it is, waiting for its
            // own.
            report(line, Closing(part, menu) + " without " + Opening(part, menu) + " before it");
        } else if (open.part != part || open.menu != menu) {
            report(line, Closing(part, menu) + " inside the " + PairName(open.part, open.menu) +
                             " markers opened on line " + std::to_string(open.line));
        } else {
            // A repeat on a later line than the first opening adds no region. The region ends
            // where the closing marker starts: "<!-- larkspan:body -->", 22 bytes at offset 0, and
            // one byte of content give begin 22 and end 23.
            if (pairLine[pair] == open.line) {
                found.regions.push_back({part, open.begin, at, menu, open.line});
            }
            open.reset();
        }
    }
    if (open) {
        report(open.line, Opening(open.part, open.menu) + " is never closed (" +
                              Closing(open.part, open.menu) + " missing)");
    }
    // Every marker read above led to a region or a problem, so both being empty means the page has
    // none. The flag lets a caller tell this case from markers that are wrong.
    if (found.regions.empty() && found.problems.empty()) {
        found.unmarked = true;
        report(1, "no larkspan markers: put " + Opening(MarkedPart::kHead) + " " +
                      Closing(MarkedPart::kHead) + " in the head or " + Opening(MarkedPart::kBody) +
                      " " + Closing(MarkedPart::kBody) + " in the body");
    }
    // One problem voids all regions, so a page is never filled in part.
    if (!found.problems.empty()) {
        found.regions.clear();
    }
    return found;
}

// Searches the plain text without an HTML parse, so it also finds markers inside scripts or
// attribute values, and those that are malformed or have unknown names.
bool HoldsMarker(std::string_view text) {
    for (std::size_t at = text.find(kCommentStart); at != std::string_view::npos;
         at = text.find(kCommentStart, at + 1)) {
        if (MarkerAt(text, at)) {
            return true;
        }
    }
    return false;
}

// Returns the line, from 1, of the first byte that starts no valid UTF-8 sequence, or 0 when there
// is none. Lines are counted only once such a byte is found.
std::size_t FirstNonUtf8Line(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            return LineBreaks(text.substr(0, i)) + 1;
        }
        i += length;
    }
    return 0;
}

// The first line break decides for the whole page, even if later ones differ; a page without any
// counts as LF.
LineEnding LineEndingOf(std::string_view page) {
    const auto lineBreak = page.find_first_of("\r\n");
    if (lineBreak == std::string_view::npos || page[lineBreak] == '\n') {
        return LineEnding::kLf;
    }
    return lineBreak + 1 < page.size() && page[lineBreak + 1] == '\n' ? LineEnding::kCrLf
                                                                      : LineEnding::kCr;
}

std::string_view LineEndText(LineEnding ending) {
    switch (ending) {
    case LineEnding::kCrLf:
        return "\r\n";
    case LineEnding::kCr:
        return "\r";
    case LineEnding::kLf:
        break;
    }
    return "\n";
}

// Looks at no more than the first four bytes, for a byte order mark first and then for the NUL
// pattern of ASCII text. An empty result means no sign of UTF-16 or UTF-32.
std::string_view WideEncodingOf(std::string_view page) {
    const auto byte = [&](std::size_t i) {
        // 0x100 equals no byte and is not below 0x80, so a page shorter than four bytes fails the
        // tests that need the missing ones.
        return i < page.size() ? static_cast<unsigned char>(page[i]) : 0x100u;
    };
    if (byte(0) == 0x00 && byte(1) == 0x00 && byte(2) == 0xFE && byte(3) == 0xFF) {
        return "UTF-32BE";
    }
    // Must come before the UTF-16LE test, as FF FE 00 00 also starts with that mark.
    if (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0x00 && byte(3) == 0x00) {
        return "UTF-32LE";
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        return "UTF-16BE";
    }
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        return "UTF-16LE";
    }
    // A page starts with ASCII ("<", a blank): in UTF-16 every other byte of it is NUL.
    if (byte(0) == 0x00 && byte(1) == 0x00 && byte(2) == 0x00 && byte(3) != 0x00 &&
        byte(3) < 0x80) {
        return "UTF-32BE";
    }
    // Likewise before UTF-16LE: "<" is 3C 00 00 00 here, and its first two bytes fit that pattern
    // too.
    if (byte(0) != 0x00 && byte(0) < 0x80 && byte(1) == 0x00 && byte(2) == 0x00 &&
        byte(3) == 0x00) {
        return "UTF-32LE";
    }
    if (byte(0) == 0x00 && byte(1) != 0x00 && byte(1) < 0x80) {
        return "UTF-16BE";
    }
    if (byte(0) != 0x00 && byte(0) < 0x80 && byte(1) == 0x00) {
        return "UTF-16LE";
    }
    return {};
}

// Expects code with CR LF line ends; a CR or LF standing alone is kept as it is. The result is
// never longer than code, so the one reserve is enough.
std::string WithLineEnds(std::string_view code, LineEnding ending) {
    if (ending == LineEnding::kCrLf) {
        return std::string(code);
    }
    const std::string_view lineEnd = LineEndText(ending);
    std::string converted;
    converted.reserve(code.size());
    for (std::size_t i = 0; i < code.size();) {
        const auto cr = code.find("\r\n", i);
        if (cr == std::string_view::npos) {
            converted.append(code.substr(i));
            break;
        }
        converted.append(code.substr(i, cr - i));
        converted += lineEnd;
        i = cr + 2;
    }
    return converted;
}

// Gives every head region the same code and every body region the same code, whatever menu the
// region names.
std::string InjectedPage(std::string_view page, const std::vector<MarkedRegion>& regions,
                         std::string_view headCode, std::string_view bodyCode) {
    return InjectedPage(page, regions, [&](const MarkedRegion& region) {
        return region.part == MarkedPart::kHead ? headCode : bodyCode;
    });
}

// Regions must be in page order and must not overlap, because the page is copied forward once.
// What stood between the markers is dropped; the markers themselves stay, so the result can be
// filled again.
std::string InjectedPage(std::string_view page, const std::vector<MarkedRegion>& regions,
                         const std::function<std::string_view(const MarkedRegion&)>& codeOf) {
    const std::string_view lineEnd = LineEndText(LineEndingOf(page));
    std::vector<std::string_view> codes;
    codes.reserve(regions.size());
    std::size_t codeBytes = 0;
    for (const MarkedRegion& region : regions) {
        // All codes are fetched before any is written, so the text behind each view must last
        // until this function returns.
        codes.push_back(codeOf(region));
        codeBytes += codes.back().size();
    }
    std::string result;
    result.reserve(page.size() + codeBytes);
    std::size_t copied = 0;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const MarkedRegion& region = regions[r];
        result.append(page.substr(copied, region.begin - copied));
        // The blanks before the closing marker, when nothing else stands before it on its line.
        std::size_t indent = region.end;
        while (indent > region.begin && (page[indent - 1] == ' ' || page[indent - 1] == '\t')) {
            --indent;
        }
        const bool ownLine =
            indent > region.begin && (page[indent - 1] == '\n' || page[indent - 1] == '\r');
        // Puts the code on a new line after the opening marker. The code goes in unchanged, so
        // WithLineEnds has to be applied beforehand, and the code must end with a line break if
        // the closing marker is to start a line.
        result.append(lineEnd);
        result.append(codes[r]);
        // Keeps the closing marker's indent: a region ending in a line break and four blanks gets
        // those four blanks back after the code.
        if (ownLine) {
            result.append(page.substr(indent, region.end - indent));
        }
        copied = region.end;
    }
    // Copies the rest from the last closing marker on, or the whole page when there are no
    // regions.
    result.append(page.substr(copied));
    return result;
}

} // namespace larkspan
