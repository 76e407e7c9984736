/*
 * Scans the command line for the first help or version request, prints the answer and turns the
 * outcome of the write into an exit status; with no such request it yields no value. The help is
 * put together on demand from two fixed texts with one line per registered template between them.
 */
#include "app/help_and_version.h"

#include "generator/template_registry.h"
#include "larkspan_version.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace larkspan::app {

namespace {

// Laid out the way help2man reads it: the man page larkspan(1) is made from this text, the
// templates' lines from the registry.
constexpr const char* kHelpStart =
    R"(Usage: larkspan [OPTION]... [FILE]
Build navigation menus for web pages, with a live preview.

Keep an ordered list of menu items (caption and link), pick a template, set its
colors, fonts and sizes, and copy or save the generated head code, body code
or whole page.

Templates:
)";

// The line break right after the opening parenthesis is part of the text: it sets a blank line
// between the last template and this paragraph.
constexpr const char* kHelpEnd =
    R"(
FILE is a Larkspan project file to open.

Options:
  -h, --help     print this help and exit
      --version  print the version and exit

Qt's standard options, such as -platform offscreen, are accepted as well.
The window needs a display; larkspan-gen writes the same code without one.
)";

std::string HelpText() {
    std::string text = kHelpStart;
    for (const MenuTemplate& menuTemplate : Templates()) {
        const TemplateCapabilities& c = menuTemplate.capabilities();
        text += "  " + menuTemplate.title() + " (" + menuTemplate.id() +
                "): " + std::string(c.summary) + ", in an " +
                (c.page == PageKind::kHtml5 ? "HTML5" : "XHTML 1.0") + " page\n";
    }
    return text + kHelpEnd;
}

} // namespace

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv) {
    // The first match wins, so "--version --help" prints the version alone.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            break;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(HelpText().c_str(), stdout);
            // Output may still sit in stdio's buffer, so flushing here lets a failed write, such
            // as to a full disk, give status 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (argument == "--version") {
            std::fputs("larkspan " LARKSPAN_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    return std::nullopt;
}

} // namespace larkspan::app
