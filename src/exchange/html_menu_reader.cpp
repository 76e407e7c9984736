#include "exchange/html_menu_reader.h"

#include "model/utf8.h"

#include <algorithm>
#include <gumbo.h>
#include <memory>
#include <optional>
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

// Elements whose text a reader never sees: scripts, styles, template contents (a separate node
// type, so never visited), and icons drawn as SVG or MathML or hidden from view.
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
        break;
    }
    return Attribute(node, "hidden").has_value() || Attribute(node, "aria-hidden") == "true";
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

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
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

// The text of node's subtree that shows, without nested lists when skipLists is set.
void AppendText(const GumboNode* node, std::string& text, bool skipLists) {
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
            if (IsUnseen(current) || (skipLists && current != node && IsList(current))) {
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
}

// The alt texts of the images in node's subtree, for a link that is an image only.
std::string ImageText(const GumboNode* node) {
    std::string text;
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* current = stack.back();
        stack.pop_back();
        if (IsUnseen(current)) {
            continue;
        }
        if (IsTag(current, GUMBO_TAG_IMG)) {
            text += ' ';
            text += Attribute(current, "alt").value_or("");
        }
        const auto children = Children(current);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return CollapseSpace(text);
}

// What a reader or a screen reader takes as the link's name: its text, or for a link without
// text its aria-label, its images' alt texts or its title.
std::string LinkCaption(const GumboNode* link) {
    std::string text;
    AppendText(link, text, false);
    std::string caption = CollapseSpace(text);
    if (caption.empty()) {
        caption = CollapseSpace(Attribute(link, "aria-label").value_or(""));
    }
    if (caption.empty()) {
        caption = ImageText(link);
    }
    if (caption.empty()) {
        caption = CollapseSpace(Attribute(link, "title").value_or(""));
    }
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

// The li's own parts: its first link and the lists nested in it, outside of that link.
struct ListItemParts {
    const GumboNode* link = nullptr;
    std::vector<const GumboNode*> lists;
};

// Visits the visible elements below node in document order, without the call stack (pages
// nest as deep as they like); visit returns whether to go inside the element it was given.
template <class Visit> void VisitVisibleElements(const GumboNode* node, Visit visit) {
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

ListItemParts PartsOf(const GumboNode* listItem) {
    ListItemParts parts;
    VisitVisibleElements(listItem, [&](const GumboNode* element) {
        if (IsList(element)) {
            parts.lists.push_back(element);
            return false;
        }
        if (IsTag(element, GUMBO_TAG_A)) {
            if (parts.link == nullptr) {
                parts.link = element;
            }
            return false;
        }
        return true;
    });
    return parts;
}

// Walks the lists of a menu in document order. Lists nest as deep as the page has them, so
// the walk keeps its own stack rather than the call stack.
class MenuListWalk {
public:
    explicit MenuListWalk(ImportedMenu& menu) : menu_(menu) {}

    // How many items came from links: lists without any are no menu.
    std::size_t linkCount() const { return linkCount_; }

    void Walk(const GumboNode* list) {
        pending_.push_back({list, 0, Kind::kList});
        while (!pending_.empty()) {
            const Pending next = pending_.back();
            pending_.pop_back();
            if (next.kind == Kind::kList) {
                VisitList(next.node, next.depth);
            } else {
                VisitListItem(next.node, next.depth);
            }
        }
    }

private:
    enum class Kind { kList, kListItem };
    struct Pending {
        const GumboNode* node;
        std::size_t depth;
        Kind kind;
    };

    // Pushes in reverse so that the stack hands them back in document order.
    void Push(std::vector<Pending> work) {
        pending_.insert(pending_.end(), work.rbegin(), work.rend());
    }

    // The li children of a list; a list placed straight in a list (a common slip) nests one
    // level deeper, as browsers show it; other wrappers are looked through.
    void VisitList(const GumboNode* list, std::size_t depth) {
        std::vector<Pending> work;
        std::vector<const GumboNode*> stack;
        const auto children = Children(list);
        stack.assign(children.rbegin(), children.rend());
        while (!stack.empty()) {
            const GumboNode* current = stack.back();
            stack.pop_back();
            if (!IsElement(current) || IsUnseen(current)) {
                continue;
            }
            if (IsTag(current, GUMBO_TAG_LI)) {
                work.push_back({current, depth, Kind::kListItem});
            } else if (IsList(current)) {
                work.push_back({current, depth + 1, Kind::kList});
            } else {
                const auto inner = Children(current);
                stack.insert(stack.end(), inner.rbegin(), inner.rend());
            }
        }
        Push(std::move(work));
    }

    void VisitListItem(const GumboNode* listItem, std::size_t depth) {
        const ListItemParts parts = PartsOf(listItem);
        std::size_t childDepth = depth;
        if (parts.link != nullptr) {
            const auto href = Attribute(parts.link, "href");
            MenuItem item{LinkCaption(parts.link), LinkTarget(href.value_or("")), 0};
            const std::string name = ItemName(menu_.items.size() + 1, item.caption);
            if (!href) {
                menu_.warnings.push_back(name + " links nowhere: its a element has no href");
            }
            if (item.caption.empty()) {
                menu_.warnings.push_back(name + " has no text in its link");
            }
            AppendNestedItem(menu_, std::move(item), depth);
            childDepth = depth + 1;
            ++linkCount_;
        } else {
            // A heading over a submenu ("Products" in a span) still heads it.
            std::string text;
            AppendText(listItem, text, true);
            std::string caption = CollapseSpace(text);
            if (!caption.empty()) {
                menu_.warnings.push_back(ItemName(menu_.items.size() + 1, caption) +
                                         " has no link (a); its link is left empty");
                AppendNestedItem(menu_, MenuItem{std::move(caption), "", 0}, depth);
                childDepth = depth + 1;
            }
        }
        std::vector<Pending> work;
        for (const GumboNode* list : parts.lists) {
            work.push_back({list, childDepth, Kind::kList});
        }
        Push(std::move(work));
    }

    ImportedMenu& menu_;
    std::vector<Pending> pending_;
    std::size_t linkCount_ = 0;
};

// The element itself when it is a list, else the outermost lists inside it, in document order.
std::vector<const GumboNode*> OutermostLists(const GumboNode* container) {
    if (IsList(container)) {
        return {container};
    }
    std::vector<const GumboNode*> lists;
    VisitVisibleElements(container, [&](const GumboNode* element) {
        if (IsList(element)) {
            lists.push_back(element);
            return false;
        }
        return true;
    });
    return lists;
}

// The menu of the element's lists, or nothing when they hold no link.
std::optional<ImportedMenu> MenuIn(const GumboNode* container) {
    ImportedMenu menu;
    MenuListWalk walk(menu);
    for (const GumboNode* list : OutermostLists(container)) {
        walk.Walk(list);
    }
    if (walk.linkCount() == 0) {
        return std::nullopt;
    }
    return menu;
}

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

constexpr std::string_view kWhatALooksLike = "ul or ol list whose items (li) hold links (a)";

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

} // namespace

ImportedMenu ReadHtmlMenu(std::string_view html, std::string_view elementId,
                          const std::string& sourceName) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (html.starts_with(kBom)) {
        html.remove_prefix(kBom.size());
    }
    RequireUtf8(html, sourceName);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the page's own mistakes are not ours to report
    const std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&options, html.data(), html.size()));
    const auto elements = Elements(output->document);

    if (!elementId.empty()) {
        const auto found = std::find_if(elements.begin(), elements.end(), [&](const auto* node) {
            return Attribute(node, "id") == elementId;
        });
        if (found == elements.end()) {
            NoMenu(sourceName + ": no element has the id " + Quoted(elementId));
        }
        std::optional<ImportedMenu> menu = MenuIn(*found);
        if (!menu) {
            NoMenu(sourceName + ": the element with the id " + Quoted(elementId) + " holds no " +
                   std::string(kWhatALooksLike));
        }
        return std::move(*menu);
    }

    std::size_t navCount = 0;
    std::optional<ImportedMenu> chosen;
    for (const GumboNode* node : elements) {
        if (!IsTag(node, GUMBO_TAG_NAV)) {
            continue;
        }
        ++navCount;
        if (!chosen) {
            chosen = MenuIn(node);
        }
    }
    if (!chosen) {
        NoMenu(sourceName + ": found no nav element holding a " + std::string(kWhatALooksLike) +
               (navCount == 0 ? " (the page has no nav element)" : "") +
               "; --import-id ID reads the lists of the element with that id");
    }
    if (navCount > 1) {
        chosen->warnings.push_back(
            "the page has " + std::to_string(navCount) +
            " nav elements; the menu comes from the first that holds a list of links (another "
            "is read by its id: larkspan-gen --import-id)");
    }
    return std::move(*chosen);
}

} // namespace larkspan
