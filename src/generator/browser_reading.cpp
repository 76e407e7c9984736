/*
 * Decodes an attribute value by letting the Gumbo HTML parser read it inside a small anchor
 * element. Text without an ampersand is just cut at the first quote. Otherwise the anchor is found
 * in the parsed tree and its href read back, with an empty string when any step finds nothing.
 */
#include "generator/browser_reading.h"

#include <gumbo.h>
#include <memory>

namespace larkspan {

namespace {

// Depth-first search in document order; it must descend because Gumbo puts html and body elements
// around the fragment.
const GumboNode* FirstLink(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT) {
        return nullptr;
    }
    if (node->v.element.tag == GUMBO_TAG_A) {
        return node;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode* found = FirstLink(static_cast<const GumboNode*>(children.data[i]))) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::string AttributeValueAsParsed(std::string_view raw) {
    // Only a reference changes the text; most links hold none and skip the parser.
    if (raw.find('&') == std::string_view::npos) {
        return std::string(raw.substr(0, raw.find('"')));
    }
    const std::string markup = "<a href=\"" + std::string(raw) + "\"></a>";
    const auto destroy = [](GumboOutput* output) {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    };
    const std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, markup.data(), markup.size()), destroy);
    const GumboNode* link = output ? FirstLink(output->root) : nullptr;
    const GumboAttribute* href =
        link != nullptr ? gumbo_get_attribute(&link->v.element.attributes, "href") : nullptr;
    // Copied into a string because the parse tree owning the value is destroyed on return.
    return href != nullptr ? std::string(href->value) : std::string();
}

} // namespace larkspan
