/*
 * Builds the JSON text of a project by hand in one string, which fixes the order of the keys and
 * the layout. ProjectToJson drives it: the format number, the chosen template, the items, the site
 * and menus when there are any, and last a settings section for each registered template. The
 * helpers append to that same string, and every part before the sections leaves a comma behind it,
 * so a section has to come last to end the object. A value that cannot be written throws an Error,
 * which abandons the half-built text.
 */
#include "generator/project_menus.h"
#include "generator/template_registry.h"
#include "model/utf8.h"
#include "project/project_file.h"
#include "site/site_address.h"

namespace larkspan {

namespace {

// Does not return, so callers may rely on the checked condition in the lines after the call.
[[noreturn]] void Unsavable(const std::string& message) {
    throw Error(ExitStatus::kBadInput, "cannot save the project: " + message);
}

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& json, std::uint32_t codePoint) {
    json += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        json += kHex[(codePoint >> shift) & 0x0F];
    }
}

// Starts with a blank because AppendValue puts it straight after the name of the value.
constexpr std::string_view kNotUtf8 = " is not UTF-8 text";

// Appends text as a JSON string and returns "", or returns why it cannot be saved. Besides what
// JSON requires, characters that would not show as themselves in an editor or a diff (DEL, C1
// controls, separators, bidirectional controls) are escaped too.
std::string_view AppendString(std::string& json, std::string_view text) {
    // This refusal leaves json untouched, but the UTF-8 one below leaves an unfinished string in
    // it, so a caller must drop json after any non-empty result.
    if (!IsSingleLine(text)) {
        return kNotSingleLine;
    }
    json += '"';
    for (std::size_t i = 0; i < text.size();) {
        // Printable ASCII but the quote and the backslash is copied as it is, a run at a time.
        std::size_t plain = i;
        // Bytes from 0x80 up end the run whether char is signed or not: as negative numbers they
        // fail the first comparison, as large ones the second.
        while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F &&
               text[plain] != '"' && text[plain] != '\\') {
            ++plain;
        }
        if (plain > i) {
            json.append(text, i, plain - i);
            i = plain;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            return kNotUtf8;
        }
        const std::string_view sequence = text.substr(i, length);
        const std::uint32_t codePoint = Utf8CodePoint(sequence);
        i += length;
        if (codePoint == '"' || codePoint == '\\') {
            json += '\\';
            json += static_cast<char>(codePoint);
        } else if (codePoint == '\t') {
            json += "\\t";
        } else if (codePoint < 0x20 || codePoint == 0x7F || IsLineLayoutControl(codePoint)) {
            AppendUnicodeEscape(json, codePoint);
        } else {
            json += sequence;
        }
    }
    json += '"';
    return {};
}

// Appends text as a JSON string; context names it in the message when it cannot be saved.
template <class Context>
void AppendValue(std::string& json, std::string_view text, Context context) {
    // context is a callable and runs only on failure, so values that can be saved cost no message
    // text.
    if (const std::string_view problem = AppendString(json, text); !problem.empty()) {
        Unsavable(context() + std::string(problem));
    }
}

// Writes the "items" array with its trailing comma, so another key must follow. indent is that of
// the key itself; menuContext goes in front of the messages and stays empty for the project's own
// items.
void AppendItems(std::string& json, const MenuItemList& items, std::string_view indent = "  ",
                 const std::string& menuContext = {}) {
    json += indent;
    if (items.Count() == 0) {
        json += "\"items\": [],\n";
        return;
    }
    json += "\"items\": [\n";
    for (int p = 0; p < items.Count(); ++p) {
        const MenuItem& item = items.ItemAt(p);
        // Takes the key first and gives back the callable that AppendValue wants. Messages count
        // items from 1, so p = 1 reads as item 2. menuContext is held by reference, so these
        // callables must not outlive the call.
        const auto context = [p, &menuContext](std::string_view key) {
            return [p, key, &menuContext] {
                return menuContext + "item " + std::to_string(p + 1) + ": " + Quoted(key);
            };
        };
        json += indent;
        json += "  {\"caption\": ";
        AppendValue(json, item.caption, context("caption"));
        json += ", \"link\": ";
        AppendValue(json, item.link, context("link"));
        // Level 0 is left out of the file, so an item without the key stands for level 0. Any
        // other level is checked before it is written.
        if (item.level != 0) {
            if (item.level < 0 || item.level > kDeepestItemLevel) {
                Unsavable(context("level")() + " must be 0, 1 or 2, not " +
                          std::to_string(item.level));
            }
            json += ", \"level\": ";
            json += std::to_string(item.level);
        }
        json += p + 1 < items.Count() ? "},\n" : "}\n";
    }
    json += indent;
    json += "],\n";
}

// Writes one template's settings as an object under the template's id. last decides the comma
// after it, as JSON allows none before the closing brace of the enclosing object.
void AppendSection(std::string& json, const MenuTemplate& menuTemplate, const FieldValues& values,
                   bool last, std::string_view indent = "  ") {
    json += indent;
    AppendValue(json, menuTemplate.id(), [] { return std::string("template id"); });
    const auto& fields = menuTemplate.fields();
    json += fields.empty() ? ": {" : ": {\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        // values is matched to the fields by position; fields past its end get their defaults, so
        // a short or empty list still gives a full section.
        const std::string& value = i < values.size() ? values[i] : field.defaultValue;
        json += indent;
        json += "  ";
        AppendValue(json, field.name, [] { return std::string("field name"); });
        json += ": ";
        if (field.kind == FieldKind::kSelectedItem) {
            // Written as a bare number, without quotes, unlike the other kinds of field.
            json += std::to_string(SelectedItemFromText(value));
        } else {
            // Kept as typed even where the template's check refuses it: the reader takes it
            // back, and only generating refuses it.
            AppendValue(json, value, [&] {
                return Quoted(menuTemplate.id()) + ": field " + Quoted(field.name);
            });
        }
        json += i + 1 < fields.size() ? ",\n" : "\n";
    }
    // A template without fields closes on the same line, as {}, so it takes no indent here.
    if (!fields.empty()) {
        json += indent;
    }
    json += "}";
    json += last ? "\n" : ",\n";
}

// The "menus" key and its array, each menu an object on lines of its own.
void AppendMenus(std::string& json, const std::vector<NamedMenu>& menus) {
    json += "  \"menus\": [\n";
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const NamedMenu& menu = menus[m];
        const std::string context = "menu " + std::to_string(m + 1) + " " + Quoted(menu.name);
        // Looked up before anything of the menu is written, and needed again below to choose its
        // sections.
        const MenuTemplate* own = FindTemplate(menu.templateId);
        if (own == nullptr) {
            Unsavable(context + ": unknown template " + Quoted(menu.templateId));
        }
        json += "    {\n      \"name\": ";
        AppendValue(json, menu.name, [&] { return context + ": \"name\""; });
        json += ",\n      \"template\": ";
        AppendValue(json, menu.templateId, [&] { return context + ": \"template\""; });
        json += ",\n";
        // A menu that names a source in itemsFrom gets that key in place of an item list; its own
        // items are not written.
        if (!menu.itemsFrom.empty()) {
            json += "      \"itemsFrom\": ";
            AppendValue(json, menu.itemsFrom, [&] { return context + ": \"itemsFrom\""; });
            json += ",\n";
        } else {
            AppendItems(json, menu.items, "      ", context + ": ");
        }
        std::vector<const MenuTemplate*> sections;
        for (const MenuTemplate& menuTemplate : Templates()) {
            // The menu's own template always gets a section, others only when the menu holds
            // settings for them. Comparing addresses relies on FindTemplate pointing into
            // Templates(). The sections are collected first so that the last one is known and gets
            // no comma.
            if (&menuTemplate == own || menu.settings.contains(menuTemplate.id())) {
                sections.push_back(&menuTemplate);
            }
        }
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const auto found = menu.settings.find(sections[i]->id());
            // Settings whose count differs from the template's fields cannot be matched by
            // position, so the defaults replace the whole set.
            const FieldValues values =
                found != menu.settings.end() && found->second.size() == sections[i]->fields().size()
                    ? found->second
                    : sections[i]->defaults();
            AppendSection(json, *sections[i], values, i + 1 == sections.size(), "      ");
        }
        json += m + 1 < menus.size() ? "    },\n" : "    }\n";
    }
    json += "  ],\n";
}

} // namespace

std::string ProjectToJson(const Project& project) {
    // The item texts plus the keys and punctuation of every item line; settings are short.
    constexpr std::size_t kItemLineBytes = 32;
    // Only a first guess for reserve: site and menus are not counted, and the string grows if the
    // text is longer.
    constexpr std::size_t kSettingsBytes = 4096;
    std::size_t bytes = kSettingsBytes;
    for (const MenuItem& item : project.items.items()) {
        bytes += item.caption.size() + item.link.size() + kItemLineBytes;
    }
    std::string json;
    json.reserve(bytes);
    // A file without a site section keeps the first format, which older versions read.
    const std::int64_t format = !project.menus.empty()  ? kProjectFormat
                                : !project.site.empty() ? kSiteProjectFormat
                                                        : kFirstProjectFormat;
    json += "{\n  \"format\": " + std::to_string(format) + ",\n";
    if (!project.templateId.empty()) {
        // An empty template id just leaves the key out; one that is set must be registered.
        if (FindTemplate(project.templateId) == nullptr) {
            Unsavable("unknown template " + Quoted(project.templateId));
        }
        json += "  \"template\": ";
        AppendValue(json, project.templateId, [] { return std::string("template id"); });
        json += ",\n";
    }
    AppendItems(json, project.items);
    if (!project.site.empty()) {
        json += "  \"site\": {\"folder\": ";
        AppendValue(json, project.site.folder, [] { return std::string(R"("site": "folder")"); });
        json += ", \"baseUrl\": ";
        AppendValue(json, project.site.baseUrl, [] { return std::string(R"("site": "baseUrl")"); });
        if (const std::string problem = CheckBaseUrl(project.site.baseUrl); !problem.empty()) {
            Unsavable(R"("site": "baseUrl" )" + problem);
        }
        json += "},\n";
    }
    if (!project.menus.empty()) {
        // The list is checked as a whole before AppendMenus looks at single menus, so its problem
        // is the one reported.
        if (const std::string problem = CheckMenuList(project); !problem.empty()) {
            Unsavable(problem);
        }
        AppendMenus(json, project.menus);
    }
    const auto& templates = Templates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        // Every registered template gets a section here, chosen or not, and the last one ends the
        // run of commas.
        AppendSection(json, templates[i], SettingsFor(project, templates[i]),
                      i + 1 == templates.size());
    }
    json += "}\n";
    return json;
}

} // namespace larkspan
