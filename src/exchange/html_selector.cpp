/*
 * Parses a small subset of CSS selectors and tests nodes of a Gumbo parse tree against it. The
 * constructor splits the text at white space into compounds, kept in chain_ from outermost to
 * innermost, and throws an Error for text it can't read. A constructed selector therefore holds at
 * least one compound, which Matches relies on when it tests the last one on the element itself and
 * then climbs the parents for the others.
 */
#include "exchange/html_selector.h"

#include "model/error.h"

#include <algorithm>
#include <gumbo.h>

namespace larkspan {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Bytes from 0x80 up count as name characters so that UTF-8 names stay whole; the cast is needed
// because char may be signed.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Gumbo has no normalized name for a tag it doesn't know, so the name is cut out of the source
// text and lowercased: <My-Tag x="1"> gives my-tag.
std::string TagName(const GumboNode* element) {
    const GumboElement& e = element->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN) {
        return gumbo_normalized_tagname(e.tag);
    }
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name;
    for (std::size_t i = 0; i < piece.length; ++i) {
        name += Lower(piece.data[i]);
    }
    return name;
}

} // namespace

HtmlSelector::HtmlSelector(std::string_view text) {
    // This lambda always throws, so the code after a call to it can rely on the check having
    // passed.
    const auto refuse = [&](const std::string& why) {
        throw Error(ExitStatus::kBadInput,
                    "--import-selector " + Quoted(text) + ": " + why +
                        "; it takes tag names, #id and .class, joined by spaces (descendant)");
    };
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        // Without this stop, trailing white space would add an empty compound, which matches any
        // element.
        if (at == text.size()) {
            break;
        }
        Compound compound;
        bool any = false;
        if (text[at] == '*') {
            ++at;
            any = true;
        }
        while (at < text.size() && !IsSpace(text[at])) {
            const char kind = text[at];
            const bool named = kind == '#' || kind == '.';
            // A tag name can only open a compound, so "*div" is refused at the d, and "ul > li" at
            // the ">".
            if (!named && (any || !IsNameChar(kind))) {
                refuse(Quoted(text.substr(at, 1)) + " is not supported");
            }
            const std::size_t start = named ? at + 1 : at;
            std::size_t end = start;
            while (end < text.size() && IsNameChar(text[end])) {
                ++end;
            }
            if (end == start) {
                refuse(Quoted(text.substr(at, 1)) + " is not followed by a name");
            }
            std::string name(text.substr(start, end - start));
            if (kind == '#') {
                compound.id = std::move(name);
            } else if (kind == '.') {
                compound.classes.push_back(std::move(name));
            } else {
                // Tags are compared in lower case, as TagName returns them; ids and classes keep
                // their case and must match exactly.
                std::transform(name.begin(), name.end(), name.begin(), Lower);
                compound.tag = std::move(name);
            }
            any = true;
            at = end;
        }
        chain_.push_back(std::move(compound));
    }
    if (chain_.empty()) {
        refuse("it is empty");
    }
}

bool HtmlSelector::MatchesCompound(const GumboNode* element, const Compound& compound) {
    if (!compound.tag.empty() && TagName(element) != compound.tag) {
        return false;
    }
    const GumboVector* attributes = &element->v.element.attributes;
    if (!compound.id.empty()) {
        const GumboAttribute* id = gumbo_get_attribute(attributes, "id");
        if (id == nullptr || compound.id != id->value) {
            return false;
        }
    }
    if (compound.classes.empty()) {
        return true;
    }
    const GumboAttribute* classAttribute = gumbo_get_attribute(attributes, "class");
    if (classAttribute == nullptr) {
        return false;
    }
    // Classes are compared as whole words, so .menu doesn't match class="menu-item". The views
    // point into the attribute's own text.
    std::vector<std::string_view> classes;
    const std::string_view value = classAttribute->value;
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && IsSpace(value[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < value.size() && !IsSpace(value[end])) {
            ++end;
        }
        if (end > at) {
            classes.push_back(value.substr(at, end - at));
        }
        at = end;
    }
    return std::all_of(compound.classes.begin(), compound.classes.end(), [&](const auto& c) {
        return std::find(classes.begin(), classes.end(), c) != classes.end();
    });
}

bool HtmlSelector::Matches(const GumboNode* element) const {
    // The type is checked first because v is a union, and v.element is valid only for elements.
    if (element->type != GUMBO_NODE_ELEMENT || !MatchesCompound(element, chain_.back())) {
        return false;
    }
    // Each outer compound matches the nearest ancestor it can: for descendants only, taking
    // the nearest never misses a match.
    std::size_t next = chain_.size() - 1;
    for (const GumboNode* node = element->parent; node != nullptr && next > 0;
         node = node->parent) {
        // For "nav ul a", next starts at 2; a ul ancestor lowers it to 1 and a nav above that to
        // 0. The document node at the top is not an element and is passed over.
        if (node->type == GUMBO_NODE_ELEMENT && MatchesCompound(node, chain_[next - 1])) {
            --next;
        }
    }
    return next == 0;
}

} // namespace larkspan
