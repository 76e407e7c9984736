// Writes the AppStream metadata: the configured template of it with the line holding
// "<!-- TEMPLATE_LIST" replaced by the registry's templates, so that the description names exactly
// the templates the program has.
//
// Usage: larkspan-metainfo-writer IN OUT

#include "generator/template_registry.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string EscapeXml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string TemplateList() {
    const auto& templates = larkspan::Templates();
    std::string list = "    <p>The templates:</p>\n";
    list += "    <ul>\n";
    for (const larkspan::MenuTemplate& menuTemplate : templates) {
        const larkspan::TemplateCapabilities& c = menuTemplate.capabilities();
        list += "      <li>" + EscapeXml(c.summary) + ", in an " +
                (c.page == larkspan::PageKind::kHtml5 ? "HTML5" : "XHTML 1.0") + " page</li>\n";
    }
    return list + "    </ul>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: larkspan-metainfo-writer IN OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream source;
    source << in.rdbuf();
    std::string text = source.str();
    const auto at = text.find("    <!-- TEMPLATE_LIST");
    const auto end = text.find('\n', at);
    if (!in || at == std::string::npos || end == std::string::npos) {
        std::cerr << argv[1] << ": no TEMPLATE_LIST line\n";
        return 1;
    }
    text.replace(at, end + 1 - at, TemplateList());
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    return out.flush() ? 0 : 1;
}
