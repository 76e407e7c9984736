// Feeds arbitrary bytes to ParseProject. A refusal must be an Error with one bounded line;
// anything else (a crash, a sanitizer report, another exception) is a finding. What is read must
// write, read back equal and write the same bytes again, and CheckMenu must take it.

#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Quoted texts and the parser's excerpt are bounded, and OneLine at most quadruples a byte.
constexpr std::size_t kMaxMessageBytes = 4096;

[[noreturn]] void Finding(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace larkspan;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Project project;
    try {
        project = ParseProject(text, "fuzz.json");
    } catch (const Error& error) {
        const std::string_view message = error.what();
        if (error.status() != ExitStatus::kBadInput) {
            Finding("refused with another status", message);
        }
        if (message.size() > kMaxMessageBytes || OneLine(message) != message) {
            Finding("message not one short line", message);
        }
        return 0;
    }
    const std::string json = ProjectToJson(project);
    const Project again = ParseProject(json, "written.json");
    if (!(again == project)) {
        Finding("read back differently", json);
    }
    if (ProjectToJson(again) != json) {
        Finding("written differently the second time", json);
    }
    for (const MenuTemplate& menuTemplate : Templates()) {
        CheckMenu(menuTemplate, project.items, SettingsFor(project, menuTemplate));
    }
    return 0;
}
