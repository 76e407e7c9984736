#pragma once

// Project files: the item list and every template's field values as UTF-8 JSON.

#include "generator/menu_template.h"
#include "model/error.h"
#include "model/project.h"

#include <string>
#include <string_view>

namespace larkspan {

// Reads a project from UTF-8 JSON text. sourceName names the text in messages (a path or
// "<stdin>"). Every key is optional: absent items keep the start list and absent fields their
// defaults. Unknown keys, duplicate keys, values of the wrong type and texts holding CR, LF or
// NUL are rejected. Throws Error (kBadInput).
Project ParseProject(std::string_view json, std::string_view sourceName);

// Reads and parses the project file at path, or standard input when path is "-".
// Throws Error: kIoFailure when the file cannot be read, kBadInput when its content is bad.
Project LoadProject(const std::string& path);

// The field of the template with this name. context starts the message of the Error
// (kBadInput) thrown when there is none, e.g. `project.json: "horizontal"`.
const Field& RequireField(const MenuTemplate& menuTemplate, std::string_view name,
                          const std::string& context);

// Throws Error (kBadInput) when value holds a line break or a NUL: every value is one line.
void CheckSingleLine(std::string_view value, const std::string& context, std::string_view what);

} // namespace larkspan
