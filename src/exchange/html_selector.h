#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GumboInternalNode;

namespace larkspan {

// A small CSS selector that picks the element holding a page's menu: compound selectors of a
// tag name (or *), #id and .class, joined by white space (descendant). Other CSS is refused.
class HtmlSelector {
public:
    // Throws Error (kBadInput) naming the part that is not supported.
    explicit HtmlSelector(std::string_view text);

    bool Matches(const GumboInternalNode* element) const;

private:
    struct Compound {
        std::string tag; // lower case; empty for any
        std::string id;
        std::vector<std::string> classes;
    };

    static bool MatchesCompound(const GumboInternalNode* element, const Compound& compound);

    std::vector<Compound> chain_; // outermost first
};

} // namespace larkspan
