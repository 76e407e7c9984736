#include "site/page_markers.h"

#include "model/utf8.h"

#include <algorithm>
#include <array>
#include <optional>

namespace larkspan {

namespace {

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kPrefix = "larkspan:";

constexpr std::array<std::string_view, 2> kPartNames = {"head", "body"};

std::string_view PartName(MarkedPart part) {
    return kPartNames[static_cast<std::size_t>(part)];
}

std::string Opening(MarkedPart part) {
    return "<!-- larkspan:" + std::string(PartName(part)) + " -->";
}

std::string Closing(MarkedPart part) {
    return "<!-- /larkspan:" + std::string(PartName(part)) + " -->";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Counts lines forward through the page as markers are found in order.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    std::size_t lineAt(std::size_t offset) {
        line_ += static_cast<std::size_t>(
            std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_),
                       text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted_ = offset;
        return line_;
    }

private:
    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

struct Marker {
    std::size_t start;
    std::size_t end;
    bool closing;
    std::string name;
    bool wellFormed; // ends in "-->" right after the name and blanks
};

// The larkspan marker whose comment starts at offset, if that comment is one.
std::optional<Marker> MarkerAt(std::string_view page, std::size_t offset) {
    std::size_t i = offset + kCommentStart.size();
    while (i < page.size() && IsBlank(page[i])) {
        ++i;
    }
    Marker marker{offset, 0, false, {}, false};
    if (i < page.size() && page[i] == '/') {
        marker.closing = true;
        ++i;
    }
    if (page.substr(i, kPrefix.size()) != kPrefix) {
        return std::nullopt;
    }
    i += kPrefix.size();
    const std::size_t nameStart = i;
    while (i < page.size() &&
           ((page[i] >= 'a' && page[i] <= 'z') || (page[i] >= 'A' && page[i] <= 'Z') ||
            page[i] == '-' || page[i] == '_' || (page[i] >= '0' && page[i] <= '9'))) {
        ++i;
    }
    marker.name = std::string(page.substr(nameStart, i - nameStart));
    while (i < page.size() && IsBlank(page[i])) {
        ++i;
    }
    marker.wellFormed = page.substr(i, kCommentEnd.size()) == kCommentEnd;
    marker.end = marker.wellFormed ? i + kCommentEnd.size() : i;
    return marker;
}

} // namespace

PageMarkers FindMarkers(std::string_view page) {
    PageMarkers found;
    LineCounter lines(page);
    // The pair opened last and not yet closed; line 0 when there is none.
    struct Open {
        MarkedPart part = MarkedPart::kHead;
        std::size_t begin = 0;
        std::size_t line = 0;
        explicit operator bool() const { return line != 0; }
        void reset() { line = 0; }
    };
    Open open;
    std::array<std::size_t, 2> pairLine{}; // line of each part's first opening, 0 when none yet
    const auto report = [&](std::size_t line, std::string message) {
        found.problems.push_back({line, std::move(message)});
    };

    for (std::size_t at = page.find(kCommentStart); at != std::string_view::npos;
         at = page.find(kCommentStart, at + 1)) {
        const auto marker = MarkerAt(page, at);
        if (!marker) {
            continue;
        }
        const std::size_t line = lines.lineAt(at);
        const std::string written = "<!-- " + std::string(marker->closing ? "/" : "") +
                                    std::string(kPrefix) + marker->name + " -->";
        const auto known = std::find(kPartNames.begin(), kPartNames.end(), marker->name);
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
        const std::size_t index = static_cast<std::size_t>(part);
        if (!marker->closing) {
            if (open) {
                report(line, open.part == part
                                 ? Opening(part) + " again before the one on line " +
                                       std::to_string(open.line) + " is closed"
                                 : Opening(part) + " nested inside the larkspan:" +
                                       std::string(PartName(open.part)) +
                                       " markers opened on line " + std::to_string(open.line));
                continue;
            }
            if (pairLine[index] != 0) {
                report(line, "repeated " + Opening(part) + " (the page already has one on line " +
                                 std::to_string(pairLine[index]) + ")");
            } else {
                pairLine[index] = line;
            }
            open = Open{part, marker->end, line};
            continue;
        }
        if (!open) {
            report(line, Closing(part) + " without " + Opening(part) + " before it");
        } else if (open.part != part) {
            report(line, Closing(part) +
                             " inside the larkspan:" + std::string(PartName(open.part)) +
                             " markers opened on line " + std::to_string(open.line));
        } else {
            if (pairLine[index] == open.line) {
                found.regions.push_back({part, open.begin, at});
            }
            open.reset();
        }
    }
    if (open) {
        report(open.line,
               Opening(open.part) + " is never closed (" + Closing(open.part) + " missing)");
    }
    if (found.regions.empty() && found.problems.empty()) {
        report(1, "no larkspan markers: put " + Opening(MarkedPart::kHead) + " " +
                      Closing(MarkedPart::kHead) + " in the head or " + Opening(MarkedPart::kBody) +
                      " " + Closing(MarkedPart::kBody) + " in the body");
    }
    if (!found.problems.empty()) {
        found.regions.clear();
    }
    return found;
}

bool HoldsMarker(std::string_view text) {
    for (std::size_t at = text.find(kCommentStart); at != std::string_view::npos;
         at = text.find(kCommentStart, at + 1)) {
        if (MarkerAt(text, at)) {
            return true;
        }
    }
    return false;
}

std::size_t FirstNonUtf8Line(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            return static_cast<std::size_t>(std::count(
                       text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), '\n')) +
                   1;
        }
        i += length;
    }
    return 0;
}

bool UsesCrLf(std::string_view page) {
    const auto lineFeed = page.find('\n');
    return lineFeed != std::string_view::npos && lineFeed > 0 && page[lineFeed - 1] == '\r';
}

std::string WithLfLineEnds(std::string_view code) {
    std::string lf;
    lf.reserve(code.size());
    for (std::size_t i = 0; i < code.size();) {
        const auto cr = code.find("\r\n", i);
        if (cr == std::string_view::npos) {
            lf.append(code.substr(i));
            break;
        }
        lf.append(code.substr(i, cr - i));
        lf += '\n';
        i = cr + 2;
    }
    return lf;
}

std::string InjectedPage(std::string_view page, const std::vector<MarkedRegion>& regions,
                         std::string_view headCode, std::string_view bodyCode) {
    const std::string_view lineEnd = UsesCrLf(page) ? "\r\n" : "\n";
    std::string result;
    result.reserve(page.size() + headCode.size() + bodyCode.size());
    std::size_t copied = 0;
    for (const MarkedRegion& region : regions) {
        result.append(page.substr(copied, region.begin - copied));
        // The blanks before the closing marker, when nothing else stands before it on its line.
        std::size_t indent = region.end;
        while (indent > region.begin && (page[indent - 1] == ' ' || page[indent - 1] == '\t')) {
            --indent;
        }
        const bool ownLine = indent > region.begin && page[indent - 1] == '\n';
        result.append(lineEnd);
        result.append(region.part == MarkedPart::kHead ? headCode : bodyCode);
        if (ownLine) {
            result.append(page.substr(indent, region.end - indent));
        }
        copied = region.end;
    }
    result.append(page.substr(copied));
    return result;
}

} // namespace larkspan
