#include "generator/modern_menu.h"

namespace larkspan::detail {

std::string CheckColourScheme(std::string_view value) {
    for (const std::string_view scheme : choices::kColourScheme) {
        if (value == scheme) {
            return {};
        }
    }
    return "must be \"light dark\" (the reader's preference picks the light or the dark colours) "
           "or \"light\" (the light colours only)";
}

void PushScript(Lines& body, std::span<const std::string_view> script) {
    body.push_back("<script>");
    for (const std::string_view line : script) {
        body.push_back(line);
    }
    body.push_back("</script>");
}

BodySize EstimateBody(const MenuItemList& items, std::size_t perItemBytes,
                      std::size_t perNestedBytes, std::size_t fixedBytes) {
    BodySize size{64, fixedBytes};
    for (const MenuItem& item : items.items()) {
        size.lineCount += item.level > 0 ? 4 : 1;
        size.byteCount += item.caption.size() + item.link.size() + perItemBytes +
                          (item.level > 0 ? perNestedBytes : 0);
    }
    return size;
}

} // namespace larkspan::detail
