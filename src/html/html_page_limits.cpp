#include "html/html_page_limits.h"

#include "model/error.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace larkspan {

namespace {

// Names are kept this long at most: enough for every HTML name, and a page of long made-up
// names cannot make the open elements take much memory.
constexpr std::size_t kNameBytes = 32;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsVoid(std::string_view name) {
    static constexpr std::array<std::string_view, 19> kVoid{
        "area",  "base",   "basefont", "bgsound", "br",     "col",  "embed",
        "frame", "hr",     "img",      "input",   "keygen", "link", "meta",
        "param", "source", "track",    "wbr",     "image"};
    return OneOf(name, kVoid);
}

// Elements whose content the tokenizer reads as text up to their end tag.
bool IsRawText(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kRaw{
        "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"};
    return OneOf(name, kRaw);
}

bool IsFormatting(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kFormatting{
        "a",    "b", "big",   "code",   "em",     "font", "i",
        "nobr", "s", "small", "strike", "strong", "tt",   "u"};
    return OneOf(name, kFormatting);
}

// Elements that stop the list of formatting elements being opened again inside them.
bool IsMarker(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kMarkers{
        "td", "th", "caption", "applet", "object", "marquee", "template"};
    return OneOf(name, kMarkers);
}

bool IsHeading(std::string_view name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Start tags that close an open p first.
bool ClosesParagraph(std::string_view name) {
    static constexpr std::array<std::string_view, 34> kClosers{
        "address", "article", "aside",   "blockquote", "center",     "details", "dialog",
        "dir",     "div",     "dl",      "fieldset",   "figcaption", "figure",  "footer",
        "header",  "hgroup",  "main",    "menu",       "nav",        "ol",      "p",
        "search",  "section", "summary", "ul",         "pre",        "listing", "form",
        "hr",      "xmp",     "table",   "li",         "dd",         "dt"};
    return OneOf(name, kClosers) || IsHeading(name);
}

// The parser's special elements: an end tag of another name does not close past them.
bool IsSpecial(std::string_view name) {
    static constexpr std::array<std::string_view, 74> kSpecial{
        "address",  "applet",     "area",     "article",    "aside",    "base",      "basefont",
        "bgsound",  "blockquote", "body",     "br",         "button",   "caption",   "center",
        "col",      "colgroup",   "dd",       "details",    "dir",      "div",       "dl",
        "dt",       "embed",      "fieldset", "figcaption", "figure",   "footer",    "form",
        "frame",    "frameset",   "head",     "header",     "hgroup",   "hr",        "html",
        "iframe",   "img",        "input",    "keygen",     "li",       "link",      "listing",
        "main",     "marquee",    "menu",     "meta",       "nav",      "noembed",   "noframes",
        "noscript", "object",     "ol",       "p",          "param",    "plaintext", "pre",
        "script",   "search",     "section",  "select",     "source",   "style",     "summary",
        "table",    "tbody",      "td",       "template",   "textarea", "tfoot",     "th",
        "thead",    "title",      "tr",       "ul"};
    return OneOf(name, kSpecial) || IsHeading(name);
}

// Where a search for an open element in scope stops.
bool EndsScope(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kScope{
        "applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"};
    return OneOf(name, kScope);
}

// HTML start tags that end foreign content (svg, math) and go back to HTML.
bool LeavesForeignContent(std::string_view name) {
    static constexpr std::array<std::string_view, 41> kLeaving{
        "b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
        "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
        "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
        "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
        "strike", "sub",  "sup",        "table", "ul"};
    return OneOf(name, kLeaving) || name == "tt" || name == "u" || name == "var";
}

// Names the parser's choice of insertion mode looks for without regard to SVG or MathML: such an
// element there makes libgumbo stop the program on an internal check, so those pages are refused.
bool TableOrSelectPart(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kParts{
        "select", "td",      "th",       "tr",       "tbody",   "thead",
        "tfoot",  "caption", "colgroup", "template", "frameset"};
    return OneOf(name, kParts);
}

// Start tags before which the parser opens again the formatting elements closed early: text-level
// ones, not blocks (the formatting then opens inside the block, at its text).
bool ReopensFormatting(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kSpecialButReopening{
        "applet", "marquee", "object", "area",  "br",     "embed",
        "img",    "keygen",  "wbr",    "input", "select", "button"};
    return !IsSpecial(name) || OneOf(name, kSpecialButReopening);
}

// What the searches for open elements need to know of one, worked out once when it opens.
enum ElementFlag : unsigned {
    kSpecial = 1,
    kEndsScope = 2,
    kMarker = 4,
    kEndsTableScope = 8,
    kEndsListItemSearch = 16, // special, but not address, div or p
    kEndsButtonScope = 32,
};

unsigned FlagsOf(std::string_view name) {
    unsigned flags = 0;
    if (IsSpecial(name)) {
        flags |= kSpecial;
        if (name != "address" && name != "div" && name != "p") {
            flags |= kEndsListItemSearch;
        }
    }
    if (EndsScope(name)) {
        flags |= kEndsScope | kEndsButtonScope;
    }
    if (name == "button") {
        flags |= kEndsButtonScope;
    }
    if (IsMarker(name)) {
        flags |= kMarker;
    }
    if (name == "table" || name == "html" || name == "template") {
        flags |= kEndsTableScope;
    }
    return flags;
}

struct OpenElement {
    std::string name;
    bool foreignContent; // its children are SVG or MathML
    bool formatting;
    unsigned flags;
    std::size_t key; // name and attributes, for formatting elements
};

// A formatting element closed before its end tag; no name marks a cell or other marker.
struct ClosedFormatting {
    std::string name;
    std::size_t key = 0;
};

bool IsMarkerEntry(const ClosedFormatting& entry) {
    return entry.name.empty();
}

struct Tag {
    std::string name;
    bool end = false;
    bool selfClosing = false;
    std::size_t attributes = 0;
    std::size_t key = 0; // name and attribute text: the same for the same element
};

class PageScan {
public:
    PageScan(std::string_view html, const std::string& sourceName)
        : html_(html), sourceName_(sourceName) {}

    void Run() {
        while (pos_ < html_.size()) {
            const std::size_t lt = html_.find('<', pos_);
            Text(html_.substr(pos_, std::min(lt, html_.size()) - pos_));
            if (lt == std::string_view::npos) {
                return;
            }
            pos_ = lt;
            if (!Markup()) {
                return;
            }
        }
    }

private:
    [[noreturn]] void Refuse(const std::string& what) const {
        const std::size_t line =
            1 +
            static_cast<std::size_t>(std::count(
                html_.begin(),
                html_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, html_.size())), '\n'));
        throw Error(ExitStatus::kBadInput, sourceName_ + ": " + what + " (line " +
                                               std::to_string(line) + "); such pages are not read");
    }

    bool InForeignContent() const { return !open_.empty() && open_.back().foreignContent; }

    void Text(std::string_view text) {
        if (!InForeignContent() &&
            std::any_of(text.begin(), text.end(), [](char c) { return !IsSpace(c); })) {
            Reopen();
        }
    }

    // Reads the markup at pos_ ('<'); false when the rest of the page is text.
    bool Markup() {
        const std::string_view rest = html_.substr(pos_);
        if (rest.starts_with("<!--")) {
            SkipComment();
            return true;
        }
        if (rest.starts_with("<!") || rest.starts_with("<?") ||
            (rest.starts_with("</") && (rest.size() < 3 || !IsAsciiLetter(rest[2])))) {
            SkipPast('>');
            return true;
        }
        if (rest.size() < 2 || (!IsAsciiLetter(rest[1]) && rest[1] != '/')) {
            ++pos_; // a '<' that is text
            return true;
        }
        std::optional<Tag> tag = ReadTag();
        if (!tag) {
            return false;
        }
        if (tag->end) {
            End(tag->name);
            return true;
        }
        return Start(*tag);
    }

    void SkipPast(char c) {
        const std::size_t at = html_.find(c, pos_);
        pos_ = at == std::string_view::npos ? html_.size() : at + 1;
    }

    // "<!-->", "<!--->" and "<!-- ... -->" or "--!>".
    void SkipComment() {
        std::size_t at = pos_ + 4;
        if (html_.substr(at).starts_with(">")) {
            pos_ = at + 1;
            return;
        }
        if (html_.substr(at).starts_with("->")) {
            pos_ = at + 2;
            return;
        }
        while ((at = html_.find("--", at)) != std::string_view::npos) {
            const std::string_view after = html_.substr(at + 2);
            if (after.starts_with(">")) {
                pos_ = at + 3;
                return;
            }
            if (after.starts_with("!>")) {
                pos_ = at + 4;
                return;
            }
            ++at;
        }
        pos_ = html_.size();
    }

    // The tag at pos_, attributes counted as the tokenizer splits them; nothing when the page
    // ends inside it (the tokenizer drops such a tag).
    std::optional<Tag> ReadTag() {
        Tag tag;
        std::size_t at = pos_ + 1;
        if (html_[at] == '/') {
            tag.end = true;
            ++at;
        }
        while (at < html_.size() && !IsSpace(html_[at]) && html_[at] != '/' && html_[at] != '>') {
            if (tag.name.size() < kNameBytes) {
                tag.name += Lower(html_[at]);
            }
            ++at;
        }
        while (at < html_.size()) {
            const char c = html_[at];
            if (IsSpace(c)) {
                ++at;
            } else if (c == '/') {
                ++at;
                tag.selfClosing = at < html_.size() && html_[at] == '>';
            } else if (c == '>') {
                tag.key = std::hash<std::string_view>{}(html_.substr(pos_, at - pos_));
                pos_ = at + 1;
                return tag;
            } else {
                if (!tag.end && ++attributes_ > kMaxHtmlPageAttributes) {
                    pos_ = at;
                    Refuse("the page has more than " + std::to_string(kMaxHtmlPageAttributes) +
                           " attributes");
                }
                if (++tag.attributes > kMaxHtmlAttributes && !tag.end) {
                    pos_ = at;
                    Refuse("an element has more than " + std::to_string(kMaxHtmlAttributes) +
                           " attributes");
                }
                at = SkipAttribute(at);
            }
        }
        pos_ = html_.size();
        return std::nullopt;
    }

    std::size_t SkipAttribute(std::size_t at) const {
        ++at; // the first character may be anything, '=' included
        while (at < html_.size() && !IsSpace(html_[at]) && html_[at] != '/' && html_[at] != '>' &&
               html_[at] != '=') {
            ++at;
        }
        std::size_t next = at;
        while (next < html_.size() && IsSpace(html_[next])) {
            ++next;
        }
        if (next >= html_.size() || html_[next] != '=') {
            return at;
        }
        ++next;
        while (next < html_.size() && IsSpace(html_[next])) {
            ++next;
        }
        if (next < html_.size() && (html_[next] == '"' || html_[next] == '\'')) {
            const std::size_t close = html_.find(html_[next], next + 1);
            return close == std::string_view::npos ? html_.size() : close + 1;
        }
        while (next < html_.size() && !IsSpace(html_[next]) && html_[next] != '>') {
            ++next;
        }
        return next;
    }

    // Past the text of a raw-text element, up to its end tag (left for Markup to read).
    void SkipRawText(const std::string& name) {
        std::size_t at = pos_;
        while ((at = html_.find("</", at)) != std::string_view::npos) {
            const std::size_t nameEnd = at + 2 + name.size();
            bool same = nameEnd <= html_.size();
            for (std::size_t i = 0; same && i < name.size(); ++i) {
                same = Lower(html_[at + 2 + i]) == name[i];
            }
            if (same && (nameEnd == html_.size() || IsSpace(html_[nameEnd]) ||
                         html_[nameEnd] == '/' || html_[nameEnd] == '>')) {
                pos_ = at;
                return;
            }
            at += 2;
        }
        pos_ = html_.size();
    }

    void Push(std::string name, bool foreignContent, std::size_t key = 0) {
        if (++elements_ > kMaxHtmlElements) {
            Refuse("the page has more than " + std::to_string(kMaxHtmlElements) + " elements");
        }
        const bool formatting = !foreignContent && IsFormatting(name);
        if (IsMarker(name)) {
            closed_.push_back({});
        }
        const unsigned flags = foreignContent ? 0 : FlagsOf(name);
        ++openNames_[name];
        open_.push_back({std::move(name), foreignContent, formatting, flags, key});
        if (open_.size() > kMaxHtmlNesting) {
            Refuse("elements nest more than " + std::to_string(kMaxHtmlNesting) + " deep");
        }
    }

    // Closes the open elements down to index; formatting elements closed without their end
    // tag are opened again by the next text or tag, as the parser does.
    void PopTo(std::size_t index, bool keepLastFormatting = false) {
        while (open_.size() > index) {
            OpenElement element = std::move(open_.back());
            open_.pop_back();
            --openNames_[element.name];
            if (IsMarker(element.name)) {
                const auto marker = std::find_if(closed_.rbegin(), closed_.rend(), IsMarkerEntry);
                if (marker != closed_.rend()) {
                    closed_.erase(std::prev(marker.base()), closed_.end());
                }
            } else if (element.formatting && !(keepLastFormatting && open_.size() == index)) {
                closed_.push_back({std::move(element.name), element.key});
            }
        }
    }

    // The index of the nearest open element for which match holds, searching down from the
    // current one until stop holds; nothing when stop comes first.
    // names are those match can take: when none is open there is nothing to search.
    template <class Match>
    std::optional<std::size_t> Find(std::initializer_list<std::string_view> names, Match match,
                                    unsigned stopFlags) {
        if (std::none_of(names.begin(), names.end(), [&](std::string_view name) {
                const auto found = openNames_.find(std::string(name));
                return found != openNames_.end() && found->second > 0;
            })) {
            return std::nullopt;
        }
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (match(open_[i].name)) {
                return i;
            }
            if ((open_[i].flags & stopFlags) != 0) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void CloseIfOpen(std::optional<std::size_t> index) {
        if (index) {
            PopTo(*index, true);
        }
    }

    void Reopen() {
        if (closed_.empty() || IsMarkerEntry(closed_.back())) {
            return;
        }
        const auto marker = std::find_if(closed_.rbegin(), closed_.rend(), IsMarkerEntry);
        const auto first = marker.base();
        std::vector<ClosedFormatting> entries(std::make_move_iterator(first),
                                              std::make_move_iterator(closed_.end()));
        closed_.erase(first, closed_.end());
        for (ClosedFormatting& entry : entries) {
            Push(std::move(entry.name), false, entry.key);
        }
    }

    void CloseImplied(const std::string& name) {
        const auto is = [](std::string_view wanted) {
            return [wanted](std::string_view n) { return n == wanted; };
        };
        if (name == "li") {
            CloseIfOpen(Find({"li"}, is("li"), kEndsListItemSearch));
        }
        if (name == "dd" || name == "dt") {
            CloseIfOpen(Find(
                {"dd", "dt"}, [](std::string_view n) { return n == "dd" || n == "dt"; },
                kEndsListItemSearch));
        }
        if (ClosesParagraph(name)) {
            CloseIfOpen(Find({"p"}, is("p"), kEndsButtonScope));
        }
        if (IsHeading(name) && !open_.empty() && IsHeading(open_.back().name)) {
            PopTo(open_.size() - 1);
        }
        if (name == "option" || name == "optgroup") {
            if (!open_.empty() && open_.back().name == "option") {
                PopTo(open_.size() - 1);
            }
            if (name == "optgroup" && !open_.empty() && open_.back().name == "optgroup") {
                PopTo(open_.size() - 1);
            }
        }
        if (name == "td" || name == "th") {
            CloseIfOpen(Find(
                {"td", "th"}, [](std::string_view n) { return n == "td" || n == "th"; },
                kEndsTableScope));
        }
        if (name == "tr") {
            CloseIfOpen(Find({"tr"}, is("tr"), kEndsTableScope));
        }
        if (name == "tbody" || name == "thead" || name == "tfoot") {
            CloseIfOpen(Find(
                {"tbody", "thead", "tfoot"},
                [](std::string_view n) { return n == "tbody" || n == "thead" || n == "tfoot"; },
                kEndsTableScope));
        }
        if (name == "a" || name == "nobr") {
            CloseIfOpen(Find({name}, is(name), kMarker));
        }
        if (name == "button") {
            CloseIfOpen(Find({"button"}, is("button"), kEndsScope));
        }
        // The rows and cells the parser adds to a table that lacks them.
        const auto currentIs = [&](std::string_view n) {
            return !open_.empty() && open_.back().name == n;
        };
        if ((name == "tr" || name == "td" || name == "th") && currentIs("table")) {
            Push("tbody", false);
        }
        if ((name == "td" || name == "th") &&
            (currentIs("tbody") || currentIs("thead") || currentIs("tfoot"))) {
            Push("tr", false);
        }
    }

    // false when the rest of the page is text (plaintext).
    bool Start(Tag& tag) {
        if (InForeignContent()) {
            if (TableOrSelectPart(tag.name)) {
                Refuse("a " + tag.name +
                       " element inside SVG or MathML, which the HTML parser in use cannot read "
                       "safely");
            }
            if (!LeavesForeignContent(tag.name)) {
                if (!tag.selfClosing) {
                    const bool htmlInside = tag.name == "foreignobject" || tag.name == "desc" ||
                                            tag.name == "title" || tag.name == "annotation-xml";
                    Push(std::move(tag.name), !htmlInside);
                } else if (++elements_ > kMaxHtmlElements) {
                    Refuse("the page has more than " + std::to_string(kMaxHtmlElements) +
                           " elements");
                }
                return true;
            }
            while (InForeignContent()) {
                PopTo(open_.size() - 1);
            }
        }
        if (tag.name == "html" || tag.name == "head" || tag.name == "body" ||
            tag.name == "frameset") {
            return true;
        }
        CloseImplied(tag.name);
        if (ReopensFormatting(tag.name)) {
            Reopen();
        }
        if (tag.name == "plaintext") {
            return false;
        }
        if (tag.name == "svg" || tag.name == "math") {
            if (!tag.selfClosing) {
                Push(std::move(tag.name), true);
            }
            return true;
        }
        if (IsVoid(tag.name) || IsRawText(tag.name)) {
            if (++elements_ > kMaxHtmlElements) {
                Refuse("the page has more than " + std::to_string(kMaxHtmlElements) + " elements");
            }
            if (IsRawText(tag.name)) {
                SkipRawText(tag.name);
            }
            return true;
        }
        if (IsFormatting(tag.name)) {
            KeepThreeAlike(tag.key);
        }
        Push(std::move(tag.name), false, tag.key);
        return true;
    }

    // The parser keeps at most three formatting elements alike (same name and attributes) since
    // the last marker; a fourth drops the earliest, which is then not opened again.
    void KeepThreeAlike(std::size_t key) {
        const auto marker = std::find_if(closed_.rbegin(), closed_.rend(), IsMarkerEntry);
        const auto first = marker.base();
        const auto alike = [&](const ClosedFormatting& entry) { return entry.key == key; };
        const std::size_t open = static_cast<std::size_t>(
            std::count_if(open_.begin(), open_.end(), [&](const OpenElement& element) {
                return element.formatting && element.key == key;
            }));
        if (open + static_cast<std::size_t>(std::count_if(first, closed_.end(), alike)) >= 3) {
            // The earliest may still be open: it stays, but is not opened again once closed.
            const auto earliestOpen =
                std::find_if(open_.begin(), open_.end(), [&](const OpenElement& element) {
                    return element.formatting && element.key == key;
                });
            if (earliestOpen != open_.end()) {
                earliestOpen->formatting = false;
            } else if (const auto earliest = std::find_if(first, closed_.end(), alike);
                       earliest != closed_.end()) {
                closed_.erase(earliest);
            }
        }
    }

    void End(const std::string& name) {
        if (name == "html" || name == "body" || name == "br" || name.empty()) {
            return;
        }
        const auto same = [&](std::string_view n) { return n == name; };
        std::optional<std::size_t> index;
        if (IsSpecial(name)) {
            index = Find({name}, same, kEndsScope);
        } else {
            index = Find({name}, same, kSpecial);
        }
        if (index) {
            PopTo(*index, true);
        } else if (IsFormatting(name)) {
            // One that was closed before its end tag is not opened again.
            const auto closed = std::find_if(closed_.rbegin(), closed_.rend(),
                                             [&](const auto& entry) { return entry.name == name; });
            if (closed != closed_.rend()) {
                closed_.erase(std::prev(closed.base()));
            }
        }
    }

    std::string_view html_;
    const std::string& sourceName_;
    std::size_t pos_ = 0;
    std::size_t elements_ = 0;
    std::size_t attributes_ = 0;
    std::vector<OpenElement> open_;
    std::unordered_map<std::string, std::size_t> openNames_; // how many of each name are open
    // Formatting elements closed before their end tag, which the parser opens again; "" marks
    // a cell or other marker element, inside which those before it are not opened again.
    std::vector<ClosedFormatting> closed_;
};

} // namespace

void CheckHtmlPageLimits(std::string_view html, const std::string& sourceName) {
    if (html.size() > kMaxHtmlPageBytes) {
        throw Error(ExitStatus::kBadInput, sourceName + ": the page is larger than " +
                                               std::to_string(kMaxHtmlPageBytes >> 20) +
                                               " MiB, the most HTML import reads");
    }
    CheckHtmlStructureLimits(html, sourceName);
}

void CheckHtmlStructureLimits(std::string_view html, const std::string& sourceName) {
    PageScan(html, sourceName).Run();
}

} // namespace larkspan
