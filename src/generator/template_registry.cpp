/*
 * Collects the menu templates into one list, which the lookup by id, the text of choices and the
 * start project's settings read. Templates() builds the list on its first call and keeps it, so a
 * pointer from FindTemplate stays valid for the rest of the run.
 */
#include "generator/template_registry.h"

namespace larkspan {

// Each template's entry, defined beside its generator.
MenuTemplate HorizontalMenuTemplate();
MenuTemplate VerticalMenuTemplate();
MenuTemplate ComboBoxMenuTemplate();
MenuTemplate NavbarTemplate();
MenuTemplate DropdownTemplate();
MenuTemplate MegaMenuTemplate();
MenuTemplate JumpMenuTemplate();

const std::vector<MenuTemplate>& Templates() {
    // clang-format off
    static const std::vector<MenuTemplate> registry{
        HorizontalMenuTemplate(),
        VerticalMenuTemplate(),
        ComboBoxMenuTemplate(),
        NavbarTemplate(),
        DropdownTemplate(),
        JumpMenuTemplate(),
        MegaMenuTemplate(),
    };
    // clang-format on
    return registry;
}

const MenuTemplate* FindTemplate(std::string_view id) {
    for (const MenuTemplate& menuTemplate : Templates()) {
        if (menuTemplate.id() == id) {
            return &menuTemplate;
        }
    }
    return nullptr;
}

std::string TemplateChoices() {
    std::string choices;
    const auto& templates = Templates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (i > 0) {
            // With three ids, i = 1 adds a comma and i = 2, the last index, adds " or ". A single
            // id gets no separator.
            choices += i + 1 == templates.size() ? " or " : ", ";
        }
        choices += templates[i].id();
    }
    return choices;
}

Project DefaultProject() {
    Project project;
    // The first registry entry decides the start template, so reordering the list changes it;
    // front() needs a list that is not empty.
    project.templateId = Templates().front().id();
    for (const MenuTemplate& menuTemplate : Templates()) {
        project.settings.emplace(menuTemplate.id(), menuTemplate.defaults());
    }
    return project;
}

FieldValues SettingsFor(const Project& project, const MenuTemplate& menuTemplate) {
    // Defaults replace only a set that is absent as a whole: a stored set is returned as it is,
    // without filling in single fields.
    const auto found = project.settings.find(menuTemplate.id());
    return found != project.settings.end() ? found->second : menuTemplate.defaults();
}

} // namespace larkspan
