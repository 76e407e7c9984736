#pragma once

#include "exchange/imported_menu.h"
#include "exchange/menu_tree.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// The tree as the menu part of a Hugo site configuration in TOML: one [[menus.main]] entry per
// item in order, with its name, url, weight (10, 20, ... in list order, room for entries added
// by hand), identifier ("item-1", ...) and, for a nested entry, the parent's identifier.
std::string WriteHugoMenu(const std::vector<MenuNode>& tree);

// Reads the main menu of a Hugo configuration in TOML back into a tree, ordered as Hugo orders
// it (by weight, entries without one last, then by name); url, or else pageRef, is the link.
// An entry whose parent is not there becomes a top entry, with a warning. Throws Error
// (kBadInput) for a file that is not TOML or has no main menu.
std::vector<MenuNode> ReadHugoMenu(std::string_view toml, const std::string& sourceName,
                                   std::vector<std::string>& warnings);

} // namespace larkspan
