#include "exchange/html_menu_reader.h"

#include "html/html_page_limits.h"
#include "exchange/html_selector.h"
#include "model/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gumbo.h>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace larkspan {

namespace {

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

bool IsElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT;
}

bool IsTag(const GumboNode* node, GumboTag tag) {
    return IsElement(node) && node->v.element.tag == tag &&
           node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

bool IsList(const GumboNode* node) {
    return IsTag(node, GUMBO_TAG_UL) || IsTag(node, GUMBO_TAG_OL);
}

bool IsLink(const GumboNode* node) {
    return IsTag(node, GUMBO_TAG_A);
}

std::optional<std::string_view> Attribute(const GumboNode* node, const char* name) {
    if (!IsElement(node)) {
        return std::nullopt;
    }
    if (const GumboAttribute* attribute = gumbo_get_attribute(&node->v.element.attributes, name)) {
        return std::string_view(attribute->value);
    }
    return std::nullopt;
}

std::vector<const GumboNode*> Children(const GumboNode* node) {
    std::vector<const GumboNode*> children;
    if (IsElement(node) || node->type == GUMBO_NODE_DOCUMENT) {
        const GumboVector& vector = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                      : node->v.element.children;
        for (unsigned i = 0; i < vector.length; ++i) {
            children.push_back(static_cast<const GumboNode*>(vector.data[i]));
        }
    }
    return children;
}

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::vector<std::string_view> ClassNames(const GumboNode* node) {
    std::vector<std::string_view> names;
    const std::string_view value = Attribute(node, "class").value_or("");
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && IsHtmlSpace(value[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < value.size() && !IsHtmlSpace(value[end])) {
            ++end;
        }
        if (end > at) {
            names.push_back(value.substr(at, end - at));
        }
        at = end;
    }
    return names;
}

// Elements that are no part of what the page shows or links to: scripts, styles, template
// contents (a separate node type, so never visited) and SVG or MathML drawings.
bool IsUnseen(const GumboNode* node) {
    if (!IsElement(node)) {
        return false;
    }
    const GumboElement& element = node->v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML) {
        return true;
    }
    switch (element.tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
        return true;
    default:
        return false;
    }
}

// How an element's text reaches the reader.
enum class TextShown {
    kShown,
    kScreenReaderOnly, // hidden from the eye, read by screen readers ("sr-only")
    kHidden,           // shown to no one
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// By the hidden attribute, aria-hidden, an inline display:none and the class names of the common
// CSS frameworks and site generators. A hiding class beside a responsive one ("hidden
// md:inline", "d-none d-lg-block") shows on some screens, so it counts as shown.
TextShown HowShown(const GumboNode* node) {
    if (!IsElement(node)) {
        return TextShown::kShown;
    }
    if (Attribute(node, "hidden") || Attribute(node, "aria-hidden") == "true") {
        return TextShown::kHidden;
    }
    std::string style;
    for (const char c : Attribute(node, "style").value_or("")) {
        if (!IsHtmlSpace(c)) {
            style += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    if (style.find("display:none") != std::string::npos ||
        style.find("visibility:hidden") != std::string::npos) {
        return TextShown::kHidden;
    }
    static constexpr std::array<std::string_view, 14> kScreenReaderOnly{"sr-only",
                                                                        "visually-hidden",
                                                                        "visuallyhidden",
                                                                        "screen-reader-text",
                                                                        "screen-reader-only",
                                                                        "show-for-sr",
                                                                        "element-invisible",
                                                                        "assistive-text",
                                                                        "a11y-hidden",
                                                                        "offscreen",
                                                                        "sr-text",
                                                                        "screenreader-only",
                                                                        "hidden-visually",
                                                                        "u-visually-hidden"};
    static constexpr std::array<std::string_view, 8> kHidden{
        "hidden", "d-none",    "is-hidden",    "u-hidden",
        "hide",   "invisible", "display-none", "uk-hidden"};
    const auto names = ClassNames(node);
    const bool responsive = std::any_of(names.begin(), names.end(), [](std::string_view name) {
        return name.find(':') != std::string_view::npos ||
               (name.starts_with("d-") && name != "d-none");
    });
    TextShown shown = TextShown::kShown;
    for (const std::string_view name : names) {
        if (std::find(kScreenReaderOnly.begin(), kScreenReaderOnly.end(), name) !=
                kScreenReaderOnly.end() ||
            EndsWith(name, "-visually-hidden") || EndsWith(name, "-sr-only") ||
            EndsWith(name, "__sr-only")) {
            shown = TextShown::kScreenReaderOnly;
        } else if (!responsive &&
                   std::find(kHidden.begin(), kHidden.end(), name) != kHidden.end()) {
            return TextShown::kHidden;
        }
    }
    return shown;
}

// Elements that break a line when shown, so words on either side stay apart.
bool BreaksLine(const GumboNode* node) {
    switch (node->v.element.tag) {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_P:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
        return true;
    default:
        return false;
    }
}

// Runs of HTML white space as one blank, none at either end, as a browser shows the text.
std::string CollapseSpace(std::string_view text) {
    std::string collapsed;
    bool pendingSpace = false;
    for (const char c : text) {
        if (IsHtmlSpace(c)) {
            pendingSpace = !collapsed.empty();
            continue;
        }
        if (pendingSpace) {
            collapsed += ' ';
            pendingSpace = false;
        }
        collapsed += c;
    }
    return collapsed;
}

// The length of the blank (an HTML space or a Unicode space such as U+00A0) at text's start,
// or at its end when atEnd is set; 0 when there is none.
std::size_t BlankLength(std::string_view text, bool atEnd) {
    if (text.empty()) {
        return 0;
    }
    if (IsHtmlSpace(atEnd ? text.back() : text.front())) {
        return 1;
    }
    static constexpr std::array<std::string_view, 18> kBlanks{
        "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200A", "\u200B", "\u202F", "\u205F", "\u3000", "\uFEFF"};
    for (const std::string_view blank : kBlanks) {
        if (atEnd ? EndsWith(text, blank) : text.starts_with(blank)) {
            return blank.size();
        }
    }
    return 0;
}

// The text as a caption: white space collapsed, blanks of any kind trimmed at both ends.
std::string CaptionText(std::string_view text) {
    std::string collapsed = CollapseSpace(text);
    std::string_view trimmed = collapsed;
    while (const std::size_t length = BlankLength(trimmed, false)) {
        trimmed.remove_prefix(length);
    }
    while (const std::size_t length = BlankLength(trimmed, true)) {
        trimmed.remove_suffix(length);
    }
    return std::string(trimmed);
}

// The text of node's subtree: what shows, or with screenReader set also what screen readers
// read; nested lists left out when skipLists is set.
std::string TextOf(const GumboNode* node, bool screenReader, bool skipLists = false) {
    std::string text;
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* current = stack.back();
        stack.pop_back();
        switch (current->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            text += current->v.text.text;
            break;
        case GUMBO_NODE_ELEMENT: {
            const TextShown shown = HowShown(current);
            if (IsUnseen(current) || shown == TextShown::kHidden ||
                (shown == TextShown::kScreenReaderOnly && !screenReader) ||
                (skipLists && current != node && IsList(current))) {
                break;
            }
            if (BreaksLine(current)) {
                text += ' ';
            }
            const auto children = Children(current);
            stack.insert(stack.end(), children.rbegin(), children.rend());
            break;
        }
        default:
            break;
        }
    }
    return text;
}

// Visits the elements below node in document order, unseen ones left out; visit returns
// whether to go inside the element it was given.
template <class Visit> void VisitElements(const GumboNode* node, Visit visit) {
    std::vector<const GumboNode*> stack;
    const auto children = Children(node);
    stack.assign(children.rbegin(), children.rend());
    while (!stack.empty()) {
        const GumboNode* current = stack.back();
        stack.pop_back();
        if (!IsElement(current) || IsUnseen(current) || !visit(current)) {
            continue;
        }
        const auto inner = Children(current);
        stack.insert(stack.end(), inner.rbegin(), inner.rend());
    }
}

// The alt texts of the images in node's subtree, for a link that is an image only.
std::string ImageText(const GumboNode* node) {
    std::string text;
    VisitElements(node, [&](const GumboNode* element) {
        if (HowShown(element) == TextShown::kHidden) {
            return false;
        }
        if (IsTag(element, GUMBO_TAG_IMG)) {
            text += ' ';
            text += Attribute(element, "alt").value_or("");
        }
        return true;
    });
    return CaptionText(text);
}

// Whether the link draws an icon: an i element, an image, an SVG drawing or an icon class.
bool HoldsIcon(const GumboNode* link) {
    bool icon = false;
    std::vector<const GumboNode*> stack{link};
    while (!stack.empty() && !icon) {
        const GumboNode* current = stack.back();
        stack.pop_back();
        if (!IsElement(current)) {
            continue;
        }
        if (current != link && (IsTag(current, GUMBO_TAG_I) || IsTag(current, GUMBO_TAG_IMG) ||
                                current->v.element.tag_namespace == GUMBO_NAMESPACE_SVG)) {
            icon = true;
        }
        for (const std::string_view name : ClassNames(current)) {
            if (current != link && (name.find("icon") != std::string_view::npos ||
                                    name.starts_with("fa-") || name.starts_with("bi-"))) {
                icon = true;
            }
        }
        const auto children = Children(current);
        stack.insert(stack.end(), children.begin(), children.end());
    }
    return icon;
}

bool HasWord(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               static_cast<unsigned char>(c) >= 0x80;
    });
}

struct LinkCaption {
    std::string text;
    // The link shows an icon with no word beside it (a count such as "3+") and has no name
    // of its own to take instead.
    bool iconWithoutName = false;
};

// What a reader takes as the link's name: the text it shows; for a link showing no words
// beside an icon its aria-label, screen-reader text, images' alt texts or title.
LinkCaption CaptionOf(const GumboNode* link) {
    LinkCaption caption{CaptionText(TextOf(link, false)), false};
    const bool icon = HoldsIcon(link);
    if (!caption.text.empty() && (HasWord(caption.text) || !icon)) {
        return caption;
    }
    for (std::string name :
         {CaptionText(Attribute(link, "aria-label").value_or("")), CaptionText(TextOf(link, true)),
          ImageText(link), CaptionText(Attribute(link, "title").value_or(""))}) {
        if (!name.empty() && (HasWord(name) || caption.text.empty())) {
            return {std::move(name), false};
        }
    }
    caption.iconWithoutName = icon && !caption.text.empty();
    return caption;
}

bool IsUrlSpace(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// The href as the browser's URL parser takes it before resolving: without leading and trailing
// C0 controls and spaces, and without any tab or line break inside.
std::string LinkTarget(std::string_view href) {
    while (!href.empty() && IsUrlSpace(href.front())) {
        href.remove_prefix(1);
    }
    while (!href.empty() && IsUrlSpace(href.back())) {
        href.remove_suffix(1);
    }
    std::string target;
    std::copy_if(href.begin(), href.end(), std::back_inserter(target),
                 [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    return target;
}

// How many links each element holds: in all, and outside the lists nested in it.
struct LinkCount {
    std::uint32_t all = 0;
    std::uint32_t outsideLists = 0;
    bool listOfLinks = false; // a ul or ol holding links is inside it
};

using LinkCounts = std::unordered_map<const GumboNode*, LinkCount>;

LinkCounts CountLinks(const GumboNode* root) {
    LinkCounts counts;
    // Children are counted before their parent: each element is seen on the way down and
    // again, marked done, on the way up.
    std::vector<std::pair<const GumboNode*, bool>> stack{{root, false}};
    while (!stack.empty()) {
        auto [node, done] = stack.back();
        stack.pop_back();
        if (!done) {
            stack.emplace_back(node, true);
            for (const GumboNode* child : Children(node)) {
                if (IsElement(child) && !IsUnseen(child)) {
                    stack.emplace_back(child, false);
                }
            }
            continue;
        }
        LinkCount count;
        for (const GumboNode* child : Children(node)) {
            const auto found = counts.find(child);
            if (found == counts.end()) {
                continue;
            }
            count.all += found->second.all;
            count.outsideLists += IsList(child) ? 0 : found->second.outsideLists;
            count.listOfLinks = count.listOfLinks || found->second.listOfLinks ||
                                (IsList(child) && found->second.all > 0);
        }
        if (IsLink(node)) {
            ++count.all;
            ++count.outsideLists;
        }
        counts[node] = count;
    }
    return counts;
}

bool IsControl(const GumboNode* node) {
    return IsTag(node, GUMBO_TAG_BUTTON) || IsTag(node, GUMBO_TAG_LABEL) ||
           IsTag(node, GUMBO_TAG_INPUT) || IsTag(node, GUMBO_TAG_SELECT) ||
           IsTag(node, GUMBO_TAG_TEXTAREA);
}

// Builds the menu from the element that holds it.
class MenuBuilder {
public:
    MenuBuilder(ImportedMenu& menu, const LinkCounts& counts, const PageAddress& page)
        : menu_(menu), counts_(counts), page_(page) {}

    std::size_t linkCount() const { return links_; }

    // The menu of container: its lists when it has a list of links (links outside them are
    // named in a warning), else its links and groups of links.
    void Read(const GumboNode* container) {
        if (IsList(container) || HoldsListOfLinks(container)) {
            std::vector<const GumboNode*> outside;
            if (IsList(container)) {
                List(container, 0);
            } else {
                VisitElements(container, [&](const GumboNode* e) {
                    if (IsList(e)) {
                        List(e, 0);
                        return false;
                    }
                    if (IsLink(e)) {
                        outside.push_back(e);
                        return false;
                    }
                    return true;
                });
            }
            WarnOutsideLists(outside);
        } else {
            Content(container, 0, nullptr);
        }
        WarnRelativeLinks();
    }

    bool HoldsListOfLinks(const GumboNode* container) const {
        return Count(container).listOfLinks;
    }

private:
    LinkCount Count(const GumboNode* node) const {
        const auto found = counts_.find(node);
        return found == counts_.end() ? LinkCount{} : found->second;
    }

    // The children of node after skip: links, lists, list items and groups; other elements
    // are looked through.
    void Content(const GumboNode* node, std::size_t depth, const GumboNode* skip) {
        for (const GumboNode* child : Children(node)) {
            if (!IsElement(child) || IsUnseen(child) || child == skip || Count(child).all == 0) {
                continue;
            }
            if (IsLink(child)) {
                Link(child, depth);
            } else if (IsList(child)) {
                List(child, depth);
            } else if (IsTag(child, GUMBO_TAG_LI)) {
                ListItem(child, depth);
            } else if (const std::string title = Title(child, false);
                       !title.empty() && Count(child).all >= 2) {
                Heading(title, depth);
                Content(child, depth + 1, nullptr);
            } else {
                Content(child, depth, nullptr);
            }
        }
    }

    // The li children of a list at depth; a list placed straight in a list (a common slip)
    // nests one level deeper, as browsers show it; other wrappers are looked through.
    void List(const GumboNode* list, std::size_t depth) {
        for (const GumboNode* child : Children(list)) {
            if (!IsElement(child) || IsUnseen(child)) {
                continue;
            }
            if (IsTag(child, GUMBO_TAG_LI)) {
                ListItem(child, depth);
            } else if (IsList(child)) {
                List(child, depth + 1);
            } else if (IsLink(child)) {
                Link(child, depth);
            } else {
                List(child, depth);
            }
        }
    }

    // The li's own link: its first link outside nested lists, unless that sits in a group of
    // links (a panel holding several), which then belong under the li's title.
    const GumboNode* OwnLink(const GumboNode* listItem) const {
        const GumboNode* link = nullptr;
        VisitElements(listItem, [&](const GumboNode* e) {
            if (link != nullptr || IsList(e)) {
                return false;
            }
            if (IsLink(e)) {
                link = e;
                return false;
            }
            return true;
        });
        if (link == nullptr) {
            return nullptr;
        }
        for (const GumboNode* up = link->parent; up != listItem; up = up->parent) {
            if (Count(up).outsideLists > 1) {
                return nullptr;
            }
        }
        return link;
    }

    void ListItem(const GumboNode* listItem, std::size_t depth) {
        if (const GumboNode* own = OwnLink(listItem)) {
            Link(own, depth);
            Content(listItem, depth + 1, own);
            return;
        }
        // A title over a submenu ("Products" on a button or in a span) still heads it.
        const std::string title = Title(listItem, true);
        if (title.empty()) {
            Content(listItem, depth, nullptr);
            return;
        }
        Heading(title, depth);
        Content(listItem, depth + 1, nullptr);
    }

    // The text node shows before its first link, when it is a group's title; the text of
    // buttons and other controls (a "Menu" toggle) counts only when withControls is set.
    std::string Title(const GumboNode* node, bool withControls) const {
        std::string text;
        for (const GumboNode* child : Children(node)) {
            if (IsElement(child) && Count(child).all > 0) {
                break;
            }
            if (IsElement(child) && (IsUnseen(child) || (IsControl(child) && !withControls))) {
                continue;
            }
            text += ' ';
            text += TextOf(child, false, true);
        }
        return CaptionText(text);
    }

    void Heading(const std::string& title, std::size_t depth) {
        menu_.warnings.push_back(ItemName(menu_.items.size() + 1, title) +
                                 " has no link (a); its link is left empty");
        AppendNestedItem(menu_, MenuItem{title, "", 0}, depth);
    }

    void Link(const GumboNode* link, std::size_t depth) {
        const auto href = Attribute(link, "href");
        LinkCaption caption = CaptionOf(link);
        std::string target = LinkTarget(href.value_or(""));
        if (IsPageRelative(target)) {
            std::string resolved = ResolveAgainstPage(target, page_);
            if (relativeLinks_++ == 0) {
                firstRelative_ = {target, resolved};
            }
            target = std::move(resolved);
        }
        const std::string name = ItemName(menu_.items.size() + 1, caption.text);
        if (!href) {
            menu_.warnings.push_back(name + " links nowhere: its a element has no href");
        }
        if (caption.text.empty()) {
            menu_.warnings.push_back(name + " has no text in its link");
        } else if (caption.iconWithoutName) {
            menu_.warnings.push_back(name + " is an icon with " + Quoted(caption.text) +
                                     " beside it and no aria-label or title to name it");
        }
        AppendNestedItem(menu_, MenuItem{std::move(caption.text), std::move(target), 0}, depth);
        ++links_;
    }

    void WarnOutsideLists(const std::vector<const GumboNode*>& links) {
        if (links.empty()) {
            return;
        }
        std::string named;
        for (const GumboNode* link : links) {
            named += named.empty() ? "" : ", ";
            named += Quoted(CaptionOf(link).text) + " (" +
                     LinkTarget(Attribute(link, "href").value_or("")) + ")";
        }
        menu_.warnings.push_back(std::to_string(links.size()) +
                                 (links.size() == 1 ? " link" : " links") +
                                 " beside the menu's lists, not in them, left out: " + named);
    }

    void WarnRelativeLinks() {
        if (relativeLinks_ == 0) {
            return;
        }
        menu_.warnings.push_back(std::to_string(relativeLinks_) +
                                 (relativeLinks_ == 1 ? " link relative to the page was"
                                                      : " links relative to the page were") +
                                 " resolved against its address " + page_.text() + " (" +
                                 Quoted(firstRelative_.first) + " is now " +
                                 Quoted(firstRelative_.second) +
                                 "); --import-base PATH says where the page lives in the site");
    }

    ImportedMenu& menu_;
    const LinkCounts& counts_;
    PageAddress page_;
    std::size_t links_ = 0;
    std::size_t relativeLinks_ = 0;
    std::pair<std::string, std::string> firstRelative_;
};

// Every element of the document in document order, template contents left out.
std::vector<const GumboNode*> Elements(const GumboNode* root) {
    std::vector<const GumboNode*> elements;
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* current = stack.back();
        stack.pop_back();
        if (IsElement(current)) {
            elements.push_back(current);
        }
        const auto children = Children(current);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return elements;
}

[[noreturn]] void NoMenu(const std::string& message) {
    throw Error(ExitStatus::kBadInput, message);
}

void RequireUtf8(std::string_view html, const std::string& sourceName) {
    for (std::size_t i = 0; i < html.size();) {
        const std::size_t length = Utf8SequenceLength(html, i);
        if (length == 0) {
            NoMenu(sourceName + ": the page is not UTF-8 text (byte " + std::to_string(i + 1) +
                   "); save it as UTF-8 and import it again");
        }
        i += length;
    }
}

// How a message names an element: its tag, id and classes.
std::string Describe(const GumboNode* node) {
    std::string text = "<";
    const GumboElement& e = node->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN) {
        text += gumbo_normalized_tagname(e.tag);
    }
    if (const auto id = Attribute(node, "id")) {
        text += " id=\"" + std::string(*id) + "\"";
    }
    if (const auto classes = Attribute(node, "class")) {
        text += " class=\"" + CollapseSpace(*classes) + "\"";
    }
    return Excerpt(text + ">", 120);
}

constexpr std::string_view kChoosing =
    "--import-selector CSS or --import-id ID picks the element that holds the menu";

} // namespace

ImportedMenu ReadHtmlMenu(std::string_view html, const HtmlImportOptions& options,
                          const std::string& sourceName) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (html.starts_with(kBom)) {
        html.remove_prefix(kBom.size());
    }
    CheckHtmlPageLimits(html, sourceName);
    RequireUtf8(html, sourceName);
    std::optional<HtmlSelector> selector;
    if (!options.selector.empty()) {
        selector.emplace(options.selector);
    }
    GumboOptions parserOptions = kGumboDefaultOptions;
    parserOptions.max_errors = 0; // the page's own mistakes are not ours to report
    const std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&parserOptions, html.data(), html.size()));
    const auto elements = Elements(output->document);
    const LinkCounts counts = CountLinks(output->document);
    const auto holdsLinks = [&](const GumboNode* node) {
        const auto found = counts.find(node);
        return found != counts.end() && found->second.all > 0;
    };

    PageAddress page = options.page;
    const auto base = std::find_if(elements.begin(), elements.end(), [](const GumboNode* e) {
        return IsTag(e, GUMBO_TAG_BASE) && Attribute(e, "href");
    });
    if (base != elements.end()) {
        page = WithBaseElement(page, LinkTarget(*Attribute(*base, "href")));
    }

    ImportedMenu menu;
    MenuBuilder builder(menu, counts, page);
    const auto readFrom = [&](const GumboNode* container, const std::string& whatWasChosen) {
        builder.Read(container);
        if (builder.linkCount() == 0) {
            NoMenu(sourceName + ": " + whatWasChosen + " holds no links (a)");
        }
        return menu;
    };

    if (!options.elementId.empty()) {
        const auto found = std::find_if(elements.begin(), elements.end(), [&](const auto* node) {
            return Attribute(node, "id") == options.elementId;
        });
        if (found == elements.end()) {
            NoMenu(sourceName + ": no element has the id " + Quoted(options.elementId));
        }
        return readFrom(*found, "the element with the id " + Quoted(options.elementId));
    }

    if (selector) {
        std::size_t matches = 0;
        for (const GumboNode* node : elements) {
            if (!selector->Matches(node)) {
                continue;
            }
            ++matches;
            if (holdsLinks(node)) {
                return readFrom(node, Describe(node));
            }
        }
        NoMenu(sourceName + ": " +
               (matches == 0 ? "no element matches"
                             : std::to_string(matches) +
                                   (matches == 1 ? " element matches" : " elements match")) +
               " --import-selector " + Quoted(options.selector) +
               (matches == 0 ? "" : ", and none holds links (a)"));
    }

    // Navigation first: a nav (or role="navigation") holding a list of links, else one holding
    // links; a page without such an element gives the first list of links it has.
    std::vector<const GumboNode*> navs;
    std::size_t navElements = 0;
    for (const GumboNode* node : elements) {
        const bool nav = IsTag(node, GUMBO_TAG_NAV);
        navElements += nav ? 1 : 0;
        if (nav || Attribute(node, "role") == "navigation") {
            navs.push_back(node);
        }
    }
    const GumboNode* chosen = nullptr;
    for (const GumboNode* nav : navs) {
        if (holdsLinks(nav) && builder.HoldsListOfLinks(nav)) {
            chosen = nav;
            break;
        }
    }
    if (chosen == nullptr) {
        const auto found = std::find_if(navs.begin(), navs.end(), holdsLinks);
        chosen = found == navs.end() ? nullptr : *found;
    }
    if (chosen == nullptr) {
        const auto list = std::find_if(elements.begin(), elements.end(), [&](const auto* node) {
            return IsList(node) && holdsLinks(node);
        });
        if (list == elements.end()) {
            NoMenu(sourceName + ": found no menu: no nav element or list (ul, ol) holds links " +
                   "(a); " + std::string(kChoosing));
        }
        builder.Read(*list);
        menu.warnings.insert(menu.warnings.begin(),
                             "the page has no nav element holding links; the menu is the first "
                             "list of links, " +
                                 Describe(*list) + " (" + std::string(kChoosing) + ")");
        return menu;
    }
    builder.Read(chosen);
    if (navElements > 1) {
        menu.warnings.insert(menu.warnings.begin(),
                             "the page has " + std::to_string(navElements) +
                                 " nav elements; the menu comes from the first that holds "
                                 "links, " +
                                 Describe(chosen) + " (" + std::string(kChoosing) + ")");
    }
    return menu;
}

ImportedMenu ReadHtmlMenu(std::string_view html, std::string_view elementId,
                          const std::string& sourceName) {
    HtmlImportOptions options;
    options.elementId = std::string(elementId);
    return ReadHtmlMenu(html, options, sourceName);
}

} // namespace larkspan
