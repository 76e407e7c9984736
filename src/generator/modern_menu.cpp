#include "generator/modern_menu.h"

namespace larkspan::detail {

void PushScript(Lines& body, std::span<const std::string_view> script) {
    body.push_back("<script>");
    for (const std::string_view line : script) {
        body.push_back(line);
    }
    body.push_back("</script>");
}

} // namespace larkspan::detail
