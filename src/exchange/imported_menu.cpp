/*
 * Holds what menu readers share: an error that carries a whole list of problems, the wording of
 * item names and limits, and the step that adds an item to a flat menu while keeping its count and
 * nesting depth in bounds.
 */
#include "exchange/imported_menu.h"

#include <utility>

namespace larkspan {

namespace {

std::string Summary(const std::vector<std::string>& problems) {
    if (problems.empty()) {
        return "the menu cannot be imported";
    }
    if (problems.size() == 1) {
        return problems.front();
    }
    // Three problems give the first one followed by "(and 2 more)".
    return problems.front() + " (and " + std::to_string(problems.size() - 1) + " more)";
}

} // namespace

// The base class is built before problems_, so Summary reads the list before it is moved away.
ImportErrors::ImportErrors(std::vector<std::string> problems)
    : Error(ExitStatus::kBadInput, Summary(problems)), problems_(std::move(problems)) {}

std::string TooManyItemsMessage() {
    return "the menu data holds more than " + std::to_string(kMostImportedItems) +
           " entries, more than a menu is imported with";
}

std::string ItemName(std::size_t position, const std::string& caption) {
    return "item " + std::to_string(position) + " " + Quoted(caption);
}

void AppendNestedItem(ImportedMenu& menu, MenuItem item, std::size_t depth) {
    if (menu.items.size() >= kMostImportedItems) {
        throw Error(ExitStatus::kBadInput, TooManyItemsMessage());
    }
    if (depth > static_cast<std::size_t>(kDeepestItemLevel)) {
        // The item is not in the list yet, hence the + 1, and its caption must be read before the
        // move below.
        menu.warnings.push_back(ItemName(menu.items.size() + 1, item.caption) +
                                " is nested at level " + std::to_string(depth) +
                                "; it goes to level " + std::to_string(kDeepestItemLevel) +
                                ", the deepest a menu holds");
        depth = kDeepestItemLevel;
    }
    item.level = static_cast<int>(depth);
    menu.items.push_back(std::move(item));
}

} // namespace larkspan
