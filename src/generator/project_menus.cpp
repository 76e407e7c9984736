/*
 * Checks a project's list of named menus, builds the view of the project that one menu is
 * generated from, and refuses menus whose class names would clash in a page. CheckMenuName and
 * CheckMenuList return the problem as text, empty when there is none, while MenuProject and
 * CheckMenusApart throw Error. "main" stands for the project's own items, not for an entry of
 * project.menus, so it is dealt with before each search by name. Items are shared one step deep:
 * CheckMenuList turns down chains, and MenuProject copies the source menu's own items without
 * following it further.
 */
#include "generator/project_menus.h"

#include "generator/template_registry.h"
#include "model/error.h"

#include <algorithm>
#include <set>

namespace larkspan {

namespace {

// The result points into project.menus, so it holds only while that vector is unchanged. Null
// means no match, and the first match wins.
const NamedMenu* FindMenu(const Project& project, std::string_view name) {
    const auto found = std::find_if(project.menus.begin(), project.menus.end(),
                                    [&](const NamedMenu& menu) { return menu.name == name; });
    return found == project.menus.end() ? nullptr : &*found;
}

std::string NameList(const Project& project) {
    std::string list;
    for (const std::string& name : MenuNames(project)) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// The class name the template's "className" field holds, or "" when it has no such field.
std::string ClassNameOf(const MenuOnPage& menu) {
    const auto index = menu.menuTemplate->fieldIndex("className");
    // The size test keeps a values list shorter than the template's fields from being read past
    // its end.
    return index && *index < menu.values.size() ? menu.values[*index] : std::string();
}

// Whether one of the names is the other or starts the other's derived names ("nav" and
// "nav-list": the first menu writes "nav-list" too).
bool NamesCollide(std::string_view a, std::string_view b) {
    const auto starts = [](std::string_view whole, std::string_view start) {
        // The hyphen matters: "nav" collides with "nav-list" but not with "navbar". The strict
        // size test comes first and keeps the index in the last condition within whole.
        return whole.size() > start.size() && whole.starts_with(start) &&
               whole[start.size()] == '-';
    };
    return a == b || starts(a, b) || starts(b, a);
}

} // namespace

std::string CheckMenuName(std::string_view name) {
    if (name.empty()) {
        return "a menu needs a \"name\"";
    }
    if (name == kMainMenuName) {
        return "\"main\" is the project's own menu; give this one another name";
    }
    // Fixed ranges keep the answer independent of the locale and turn down upper case and
    // non-ASCII bytes.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!plain) {
        return "name " + Quoted(name) + " may hold lower-case letters a-z, digits and \"-\" only";
    }
    return {};
}

std::string CheckMenuList(const Project& project) {
    // Holds views of the names inside project.menus, which stays unchanged during the check.
    std::set<std::string_view> names;
    for (std::size_t m = 0; m < project.menus.size(); ++m) {
        const NamedMenu& menu = project.menus[m];
        const std::string context = "menu " + std::to_string(m + 1) + ": ";
        if (const std::string problem = CheckMenuName(menu.name); !problem.empty()) {
            return context + problem;
        }
        if (!names.insert(menu.name).second) {
            return context + "another menu is named " + Quoted(menu.name) +
                   " already; names are unique";
        }
        if (FindTemplate(menu.templateId) == nullptr) {
            return context + (menu.templateId.empty()
                                  ? std::string("a menu needs a \"template\"")
                                  : "unknown template " + Quoted(menu.templateId));
        }
    }
    // A second pass, because itemsFrom may name a menu further down the list. By now the names are
    // known to be unique, so FindMenu has one possible match.
    for (std::size_t m = 0; m < project.menus.size(); ++m) {
        const NamedMenu& menu = project.menus[m];
        if (menu.itemsFrom.empty() || menu.itemsFrom == kMainMenuName) {
            continue;
        }
        const std::string context = "menu " + Quoted(menu.name) + ": \"itemsFrom\" ";
        const NamedMenu* source = FindMenu(project, menu.itemsFrom);
        if (source == nullptr) {
            return context + Quoted(menu.itemsFrom) + " names no menu (the menus are " +
                   NameList(project) + ")";
        }
        if (source == &menu) {
            return context + "names the menu itself";
        }
        // Even a source that takes its items from "main" is refused, and the message tells the
        // user to name "main" directly. This also rules out circles of menus.
        if (!source->itemsFrom.empty()) {
            return context + Quoted(menu.itemsFrom) + " takes its items from " +
                   Quoted(source->itemsFrom) + "; name that menu instead";
        }
    }
    return {};
}

std::vector<std::string> MenuNames(const Project& project) {
    std::vector<std::string> names{std::string(kMainMenuName)};
    for (const NamedMenu& menu : project.menus) {
        names.push_back(menu.name);
    }
    return names;
}

Project MenuProject(const Project& project, std::string_view name) {
    if (name == kMainMenuName) {
        return project;
    }
    const NamedMenu* menu = FindMenu(project, name);
    if (menu == nullptr) {
        throw Error(ExitStatus::kBadInput, "no menu is named " + Quoted(name) +
                                               " (the project's menus are " + NameList(project) +
                                               ")");
    }
    Project view;
    view.templateId = menu->templateId;
    view.settings = menu->settings;
    view.site = project.site;
    if (menu->itemsFrom.empty()) {
        view.items = menu->items;
    } else if (menu->itemsFrom == kMainMenuName) {
        view.items = project.items;
    } else if (const NamedMenu* source = FindMenu(project, menu->itemsFrom)) {
        // A name that matches no menu leaves the items as a new Project has them; CheckMenuList
        // reports such a name.
        view.items = source->items;
    }
    return view;
}

void CheckMenusApart(const std::vector<MenuOnPage>& menus) {
    for (std::size_t a = 0; a < menus.size(); ++a) {
        for (std::size_t b = a + 1; b < menus.size(); ++b) {
            const std::string first = ClassNameOf(menus[a]);
            const std::string second = ClassNameOf(menus[b]);
            // Two empty names would compare as equal, so menus without a class name are left out
            // of the comparison.
            if (!first.empty() && !second.empty() && NamesCollide(first, second)) {
                throw Error(ExitStatus::kBadInput,
                            "menus " + Quoted(menus[a].name) + " and " + Quoted(menus[b].name) +
                                " would write the same ids and class names into a page (class "
                                "names " +
                                Quoted(first) + " and " + Quoted(second) +
                                "); give one of them another className");
            }
        }
    }
}

} // namespace larkspan
