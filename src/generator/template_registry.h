#pragma once

#include "generator/menu_template.h"
#include "model/project.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// Every template, in the order the window and the command line show them.
const std::vector<MenuTemplate>& Templates();

// The template with this id, or nullptr.
const MenuTemplate* FindTemplate(std::string_view id);

// Every template id in registry order, as "a, b or c": the choices an error message offers.
std::string TemplateChoices();

// The start project: the start item list, every template's defaults and the first template.
Project DefaultProject();

// The template's values in project, or its defaults when the project holds none.
FieldValues SettingsFor(const Project& project, const MenuTemplate& menuTemplate);

} // namespace larkspan
