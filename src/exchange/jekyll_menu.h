#pragma once

#include "exchange/menu_tree.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// The tree as Jekyll's _data/navigation.yml holds it: a YAML list of entries with title, url
// and, when there are any, children. Every text is double-quoted, so that no caption is read
// as a number, a date, a boolean or null.
std::string WriteJekyllMenu(const std::vector<MenuNode>& tree);

// Reads such a list back; keys other than those three are passed over. Throws Error
// (kBadInput) for text that is not YAML or an entry that is not one.
std::vector<MenuNode> ReadJekyllMenu(std::string_view yaml, const std::string& sourceName);

} // namespace larkspan
