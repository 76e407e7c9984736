#pragma once

#include "exchange/imported_menu.h"
#include "exchange/menu_tree.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// The tree as JSON: a list of {"caption", "link", "children"}, children always a list,
// two-space indentation and a final line feed.
std::string WriteJsonMenu(const std::vector<MenuNode>& tree);

// Reads such a list back; keys other than those three are passed over. Throws Error
// (kBadInput) naming the entry that is not one.
std::vector<MenuNode> ReadJsonMenu(std::string_view json, const std::string& sourceName);

} // namespace larkspan
