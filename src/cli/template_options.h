#pragma once

// The pieces of larkspan-gen that do not depend on the command line parser: --set assignments,
// the field listing and the choice of output text.

#include "generator/generated_code.h"
#include "generator/menu_template.h"
#include "model/menu_items.h"
#include "model/project.h"

#include <string>
#include <string_view>

namespace larkspan::cli {

enum class Part { kHead, kBody, kPage };

// The template with this id; throws Error (kBadInput) naming the templates there are.
const MenuTemplate& ParseTemplate(std::string_view name);
// "head", "body" or "page"; throws Error (kBadInput) for anything else.
Part ParsePart(std::string_view name);

// Reads a selectedItem value given as text: an optional "-" and decimal digits, nothing else,
// within the signed 32-bit range. Throws Error (kBadInput).
SelectedItemIndex ParseSelectedItem(std::string_view text);

// Applies one "FIELD=VALUE" assignment (split at the first "=") to the template's values.
// Throws Error (kBadInput) for a missing "=", an unknown field or a bad value.
void ApplySetting(Project& project, const MenuTemplate& menuTemplate, std::string_view assignment);

// Refuses (Error, kBadInput) a value of the template's fields that its check refuses, naming
// source, the template and the field: a project file keeps such a value as it was typed, and
// only generating from it refuses it.
void RequireValidSettings(const Project& project, const MenuTemplate& menuTemplate,
                          const std::string& source);

// One "FIELD=DEFAULT" line (LF ended) per field of the template, in order.
std::string ListFields(const MenuTemplate& menuTemplate);

// One template id per line (LF ended), in registry order.
std::string ListTemplates();

// The name of each of the template's themes, one a line (none for a template without themes).
std::string ListThemes(const MenuTemplate& menuTemplate);

// The line list that --part names, generated from the project with the template.
Lines GeneratePart(const Project& project, MenuItems items, const MenuTemplate& menuTemplate,
                   Part part);

} // namespace larkspan::cli
