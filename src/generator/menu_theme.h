#pragma once

#include "generator/menu_template.h"
#include "model/project.h"

#include <string>
#include <string_view>

namespace larkspan {

// Whether a theme sets the field: a colour field, or the corner radius.
bool IsLookField(const Field& field);

// The template's theme called name (letter case ignored), or nullptr.
const MenuTheme* FindTheme(const MenuTemplate& menuTemplate, std::string_view name);

// "a, b or c" of the template's theme names, quoted.
std::string ThemeChoices(const MenuTemplate& menuTemplate);

// values (in field order; missing fields take their default) with every look field set to the
// theme's value, or to its default where the theme names none. Other fields keep their values.
FieldValues WithTheme(const MenuTemplate& menuTemplate, FieldValues values, const MenuTheme& theme);

} // namespace larkspan
