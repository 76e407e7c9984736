#pragma once

// The pieces of larkspan-gen that do not depend on the command line parser: the project file,
// the per-template field tables, --set assignments and the choice of output text.

#include "generator/generated_code.h"
#include "generator/menu_settings.h"
#include "model/menu_item_list.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace larkspan::cli {

// Process exit status of larkspan-gen.
enum class ExitStatus : int {
    kSuccess = 0,
    kIoFailure = 1, // a file or stream could not be read or written
    kBadInput = 2,  // bad usage, bad arguments or a bad project
};

// The message with every control character and every byte that is not well-formed UTF-8
// written as an escape (\n, \xFF), so that it prints as one line of text.
std::string OneLine(std::string_view message);

// A failure reported to the user as one line on standard error. The message is kept as
// OneLine(message), so a NUL or a line break from the user's input cannot cut or split it.
class CliError : public std::runtime_error {
public:
    CliError(ExitStatus status, std::string_view message)
        : std::runtime_error(OneLine(message)), status_(status) {}
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

enum class Template { kHorizontal, kVertical, kComboBox };
enum class Part { kHead, kBody, kPage };

// "horizontal", "vertical" or "combobox"; throws CliError (kBadInput) for anything else.
Template ParseTemplate(std::string_view name);
// "head", "body" or "page"; throws CliError (kBadInput) for anything else.
Part ParsePart(std::string_view name);

// Everything a run generates from: the item list and the settings of all three templates.
// A default Project holds the start list and every field at its default.
struct Project {
    MenuItemList items;
    HorizontalMenuSettings horizontal;
    VerticalMenuSettings vertical;
    ComboBoxMenuSettings combobox;
};

// Reads a project from UTF-8 JSON text. sourceName names the text in messages (a path or
// "<stdin>"). Every key is optional; unknown keys, duplicate keys, values of the wrong type
// and texts holding CR, LF or NUL are rejected. Throws CliError (kBadInput).
Project ParseProject(std::string_view json, std::string_view sourceName);

// Reads and parses the project file at path, or standard input when path is "-".
// Throws CliError: kIoFailure when the file cannot be read, kBadInput when its content is bad.
Project LoadProject(const std::string& path);

// Reads a selectedItem value given as text: an optional "-" and decimal digits, nothing else,
// within the signed 32-bit range. Throws CliError (kBadInput).
SelectedItemIndex ParseSelectedItem(std::string_view text);

// Applies one "FIELD=VALUE" assignment (split at the first "=") to the template's settings.
// Throws CliError (kBadInput) for a missing "=", an unknown field or a bad value.
void ApplySetting(Project& project, Template which, std::string_view assignment);

// One "FIELD=DEFAULT" line (LF ended) per field of the template, in the record's order.
std::string ListFields(Template which);

// The line list that --part names, generated from the project with the template.
Lines GeneratePart(const Project& project, Template which, Part part);

} // namespace larkspan::cli
