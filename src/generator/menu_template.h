#pragma once

#include "generator/generated_code.h"
#include "model/menu_items.h"
#include "model/project.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace larkspan {

// What a field holds; it decides the control that edits it and how its value is checked.
enum class FieldKind {
    kColour,       // a CSS colour, picked with the colour dialog
    kLength,       // a CSS length
    kChoice,       // free text offered with a list of choices
    kText,         // free text
    kSelectedItem, // the 1-based index of the item marked as current, 0 for none
};

// A field's own check of a value: why the value cannot be used, or "" when it can.
using FieldCheck = std::string (*)(std::string_view value);

struct Field {
    std::string name;
    FieldKind kind;
    std::string defaultValue;
    // The entries offered for a kChoice field; empty for the other kinds.
    std::span<const std::string_view> choices;
    // nullptr when the field takes any single-line text.
    FieldCheck check = nullptr;
};

// Why value cannot be the field's value ("" when it can), by the field's own check: the reason
// to show the user. The project reader and --set refuse such a value; a generator given one
// anyway writes the field's default instead.
std::string ValidateFieldValue(const Field& field, std::string_view value);

// Throws Error (kBadInput) "<context>: field "<name>": <reason>" when ValidateFieldValue refuses
// value.
void RequireValidFieldValue(const Field& field, std::string_view value, const std::string& context);

// How a template writes captions, links and labels into the page.
enum class TextHandling {
    kVerbatim, // as typed: the author writes markup and character references
    kEscaped,  // HTML-escaped, a scripting link written as "#"
};

// The kind of page a template's page code is.
enum class PageKind {
    kXhtml10, // XHTML 1.0 Transitional
    kHtml5,
};

// Two colour fields the page shows one on the other, for the contrast check: the text (or the
// focus indicator) and what it stands on.
struct ColourPair {
    std::string_view foreground;
    std::string_view background;
    // "normal", "hover", "current" or "focus": when the page shows the pair.
    std::string_view state;
    // A focus indicator needs 3:1 against its background, text 4.5:1.
    bool focusIndicator = false;
    // Shown under prefers-color-scheme: dark only.
    bool dark = false;
};

// One field's value in a theme.
struct ThemeValue {
    std::string_view field;
    std::string_view value;
};

// A named look of a template: a preset of its look fields (its colours and cornerRadius). A look
// field the theme leaves out takes its default; the other fields keep their values.
struct MenuTheme {
    std::string_view name;
    std::span<const ThemeValue> values;
};

// What a template is, for the checks, the help texts and the tests that pick templates by it.
struct TemplateCapabilities {
    TextHandling texts = TextHandling::kVerbatim;
    PageKind page = PageKind::kXhtml10;
    // The deepest item level written nested under its parent; 0 writes every item flat.
    int maxDepth = 0;
    // Whether the selectedItem field marks an item as the current one.
    bool marksCurrentItem = false;
    // The lines of the page's script, the same text for every menu; empty when the page has no
    // such script.
    std::span<const std::string_view> script = {};
    // Whether the page's script reads links as text of its own code, where ' and \ change
    // what runs.
    bool linksInScript = false;
    // Every text/background pair the page shows.
    std::span<const ColourPair> colourPairs = {};
    // The template's named looks, the first its defaults; empty when it has none.
    std::span<const MenuTheme> themes = {};
    // One line for help texts and package metadata: what the menu is, e.g. "a horizontal bar of
    // links styled with CSS".
    std::string_view summary;
};

// The Content-Security-Policy source that allows the template's script ('sha256-…', computed
// over the script element's text as browsers parse it), or "" when it has none.
std::string ScriptHashSource(const TemplateCapabilities& capabilities);

// One menu template: its id (used by the command line and in project files), its title (the
// window's tab and menu entry), its fields in order, and the generator working on their values.
class MenuTemplate {
public:
    using Generator = std::function<GeneratedCode(MenuItems, const FieldValues&)>;

    MenuTemplate(std::string id, std::string title, std::vector<Field> fields, Generator generator,
                 TemplateCapabilities capabilities = {});

    const std::string& id() const { return id_; }
    const std::string& title() const { return title_; }
    const std::vector<Field>& fields() const { return fields_; }
    const TemplateCapabilities& capabilities() const { return capabilities_; }
    bool escapesTexts() const { return capabilities_.texts == TextHandling::kEscaped; }

    std::optional<std::size_t> fieldIndex(std::string_view name) const;
    // Every field's default, in order.
    FieldValues defaults() const;
    // values holds one text per field, in order; fields past its end take their default.
    GeneratedCode generate(MenuItems items, const FieldValues& values) const;

private:
    std::string id_;
    std::string title_;
    std::vector<Field> fields_;
    Generator generator_;
    TemplateCapabilities capabilities_;
};

// A field of a template whose generator takes a settings record: its name, its kind and the
// record member that holds it. Its default is the member's value in a default record.
template <class Settings> struct FieldBinding {
    std::string_view name;
    FieldKind kind;
    std::string Settings::*text = nullptr;
    SelectedItemIndex Settings::*index = nullptr;
    std::span<const std::string_view> choices = {};
    FieldCheck check = nullptr;
};

template <class Settings>
constexpr FieldBinding<Settings> TextField(std::string_view name, FieldKind kind,
                                           std::string Settings::*member,
                                           std::span<const std::string_view> choices = {}) {
    return {name, kind, member, nullptr, choices, nullptr};
}

// A text field whose values check must accept.
template <class Settings>
constexpr FieldBinding<Settings> CheckedTextField(std::string_view name, FieldKind kind,
                                                  std::string Settings::*member, FieldCheck check,
                                                  std::span<const std::string_view> choices = {}) {
    return {name, kind, member, nullptr, choices, check};
}

template <class Settings>
constexpr FieldBinding<Settings> SelectedItemField(std::string_view name,
                                                   SelectedItemIndex Settings::*member) {
    return {name, FieldKind::kSelectedItem, nullptr, member, {}, nullptr};
}

// settings with each checked text member that its check refuses set back to its default, so
// that a caller who skipped the checks still gets the code of valid values.
template <class Settings, std::size_t N>
Settings WithRefusedValuesReset(Settings settings,
                                const std::array<FieldBinding<Settings>, N>& bindings) {
    const Settings defaults{};
    for (const auto& binding : bindings) {
        if (binding.check != nullptr && binding.text != nullptr &&
            !binding.check(settings.*binding.text).empty()) {
            settings.*binding.text = defaults.*binding.text;
        }
    }
    return settings;
}

// The template of a generator that takes a settings record, its fields bound to the record.
template <class Settings, std::size_t N>
MenuTemplate MakeMenuTemplate(std::string id, std::string title,
                              const std::array<FieldBinding<Settings>, N>& bindings,
                              GeneratedCode (*generate)(MenuItems, const Settings&),
                              const TemplateCapabilities& capabilities) {
    const Settings defaults{};
    std::vector<Field> fields;
    fields.reserve(N);
    for (const auto& binding : bindings) {
        fields.push_back({std::string(binding.name), binding.kind,
                          binding.text != nullptr ? defaults.*binding.text
                                                  : std::to_string(defaults.*binding.index),
                          binding.choices, binding.check});
    }
    auto generator = [bindings, generate](MenuItems items, const FieldValues& values) {
        Settings settings;
        for (std::size_t i = 0; i < N && i < values.size(); ++i) {
            if (bindings[i].text != nullptr) {
                settings.*bindings[i].text = values[i];
            } else {
                settings.*bindings[i].index = SelectedItemFromText(values[i]);
            }
        }
        return generate(items, settings);
    };
    return MenuTemplate(std::move(id), std::move(title), std::move(fields), std::move(generator),
                        capabilities);
}

} // namespace larkspan
