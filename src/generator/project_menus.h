#pragma once

// The menus of a project: the main one (the project's own template, items and sections) and
// the named ones of its "menus", each put into pages between markers that name it.

#include "generator/menu_template.h"
#include "model/project.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

inline constexpr std::string_view kMainMenuName = "main";

// Why name cannot name a menu of "menus", or "" when it can: lower-case ASCII letters, digits
// and "-", not empty and not "main".
std::string CheckMenuName(std::string_view name);

// Why the project's menus cannot be kept together, or "": a bad or repeated name, an unknown
// template, an itemsFrom that names no menu, the menu itself or a menu that takes its items
// from another one.
std::string CheckMenuList(const Project& project);

// "main", then the name of each menu of "menus" in order.
std::vector<std::string> MenuNames(const Project& project);

// The project as the named menu sees it: that menu's template, items (or those of the menu it
// takes them from) and sections, and the project's site; the project itself for "main".
// Throws Error (kBadInput) when no menu has that name.
Project MenuProject(const Project& project, std::string_view name);

// One menu as it goes into a page: its name, template and field values.
struct MenuOnPage {
    std::string name;
    const MenuTemplate* menuTemplate = nullptr;
    FieldValues values;
};

// Every id and class name a template writes is its className or starts with it and "-".
// Throws Error (kBadInput) when two of menus would write the same one into a page.
void CheckMenusApart(const std::vector<MenuOnPage>& menus);

} // namespace larkspan
