#pragma once

#include "model/error.h"
#include "model/menu_item_list.h"

#include <cstddef>
#include <string>
#include <vector>

namespace larkspan {

// Items read from menu data, and what the reader changed on the way (deeper nesting folded, an
// entry without a link): one message per item, for the user to check.
struct ImportedMenu {
    std::vector<MenuItem> items;
    std::vector<std::string> warnings;
};

// Every problem of a menu that cannot be imported, one message each (a CSV file's bad rows).
// what() is the first one and how many more there are; nothing was imported.
class ImportErrors : public Error {
public:
    explicit ImportErrors(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// The most items an import takes, as many as the largest menus the generators are built for:
// menu data that unfolds into more (a YAML file whose aliases repeat lists, say) is refused
// rather than filling the memory.
inline constexpr std::size_t kMostImportedItems = 1'000'000;

// What an import that reaches kMostImportedItems says.
std::string TooManyItemsMessage();

// Appends the item at the level its nesting depth asks for, folded into kDeepestItemLevel when it
// is deeper, with a warning that names it. Throws Error (kBadInput) for the item past
// kMostImportedItems.
void AppendNestedItem(ImportedMenu& menu, MenuItem item, std::size_t depth);

// The item as a message names it: its 1-based number and its caption.
std::string ItemName(std::size_t position, const std::string& caption);

} // namespace larkspan
