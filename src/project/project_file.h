#pragma once

// Project files: the item list, the template last shown and every template's field values as
// UTF-8 JSON. The window and larkspan-gen read and write them through these functions only.

#include "generator/menu_template.h"
#include "model/error.h"
#include "model/menu_item_view_list.h"
#include "model/project.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace larkspan {

// The newest "format" this version reads, and writes for a project with "menus". Files without
// "format" are read as format 1, the layout they were written in; a project is written with
// the oldest format that holds it (1, 2 with a "site" section, 3 with "menus"), so older
// versions still open what they can read.
inline constexpr std::int64_t kProjectFormat = 3;
inline constexpr std::int64_t kSiteProjectFormat = 2;
inline constexpr std::int64_t kFirstProjectFormat = 1;

// LoadProject refuses a larger project, so an endless source cannot fill the memory.
inline constexpr std::size_t kMaxProjectBytes = std::size_t{1} << 30;

// Reads a project from UTF-8 JSON text. sourceName names the text in messages (a path or
// "<stdin>"). Every key is optional: absent items keep the start list, absent fields their
// defaults, an absent "template" leaves templateId empty. Unknown keys, duplicate keys, values
// of the wrong type or range, texts holding CR, LF or NUL, and anything after the JSON value
// are rejected, each with the line and column. Time and memory grow linearly with the text.
// Throws Error (kBadInput).
Project ParseProject(std::string_view json, std::string_view sourceName);

// Reads and parses the project file at path, or standard input when path is "-".
// Throws Error: kIoFailure when the file cannot be read, kBadInput when its content is bad or
// longer than maxBytes.
Project LoadProject(const std::string& path, std::size_t maxBytes = kMaxProjectBytes);

// A project read to generate from, its item texts without a heap block each: views into the
// file's text, which it keeps, or copies in one arena where a text held escapes.
class ProjectForGenerating {
public:
    // Every field as LoadProject reads it, except the item list, which is empty.
    Project project;

    MenuItems items() const { return items_.items(); }

private:
    friend ProjectForGenerating LoadProjectForGenerating(const std::string&, std::size_t);
    friend ProjectForGenerating ParseProjectForGenerating(std::string_view, std::string_view);

    std::unique_ptr<char[]> text_;
    MenuItemViewList items_;
};

// LoadProject, and ParseProject of a copy of json it keeps, read into a ProjectForGenerating: the
// same checks, refusals and messages, and the same items in items().
ProjectForGenerating LoadProjectForGenerating(const std::string& path,
                                              std::size_t maxBytes = kMaxProjectBytes);
ProjectForGenerating ParseProjectForGenerating(std::string_view json, std::string_view sourceName);

// The project as the JSON text ParseProject reads back into an equal project: keys in a fixed
// order ("format", "template", "items", "site" when it holds anything, "menus" when there are
// any, then every template of the registry with all of its fields in field order), two-space
// indentation, one item per line, a final line feed. Each menu of "menus" holds "name",
// "template", "itemsFrom" or "items", and the sections of its templates (its own template's
// always) in registry order.
// An item's "level" is written only when it is not 0, so projects of flat menus look as they
// did before levels existed. The current item is not stored. Fields missing from the project
// are written with their defaults; sections of ids that are not templates are left out.
// Throws Error (kBadInput) for what ParseProject would refuse: a text holding CR, LF or NUL or
// bytes that are not UTF-8, a level other than 0, 1 or 2, a template id not in the registry.
std::string ProjectToJson(const Project& project);

// Writes ProjectToJson(project) to path whole or not at all (WriteFileAtomically).
// Throws Error: kBadInput as ProjectToJson, kIoFailure when the file cannot be written.
void SaveProject(const std::string& path, const Project& project);

// The field of the template with this name. context starts the message of the Error
// (kBadInput) thrown when there is none, e.g. `project.json: "horizontal"`.
const Field& RequireField(const MenuTemplate& menuTemplate, std::string_view name,
                          const std::string& context);

// Whether value holds no CR, LF or NUL: every value is one line.
bool IsSingleLine(std::string_view value);
// What the message says of a value that is not.
inline constexpr std::string_view kNotSingleLine =
    " holds a line break or NUL character; values are single lines";

// Throws Error (kBadInput) when value holds a line break or a NUL: every value is one line.
void CheckSingleLine(std::string_view value, const std::string& context, std::string_view what);

} // namespace larkspan
