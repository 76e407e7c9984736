/*
 * Finds a template's themes by name, lists them for messages and applies one to a set of field
 * values. FindTheme yields the theme that WithTheme takes, and IsLookField decides which fields a
 * theme change may reset.
 */
#include "generator/menu_theme.h"

#include "model/error.h"

namespace larkspan {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            // Only ASCII letters fold, whatever the locale: 'A' (65) becomes 'a' (97).
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsLookField(const Field& field) {
    return field.kind == FieldKind::kColour || field.name == "cornerRadius";
}

const MenuTheme* FindTheme(const MenuTemplate& menuTemplate, std::string_view name) {
    for (const MenuTheme& theme : menuTemplate.capabilities().themes) {
        if (SameIgnoringCase(theme.name, name)) {
            return &theme;
        }
    }
    return nullptr;
}

std::string ThemeChoices(const MenuTemplate& menuTemplate) {
    std::string choices;
    const auto& themes = menuTemplate.capabilities().themes;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        if (i > 0) {
            // The last separator differs: three themes give two joins, ", " at i = 1 and " or " at
            // i = 2.
            choices += i + 1 == themes.size() ? " or " : ", ";
        }
        choices += Quoted(themes[i].name);
    }
    return choices;
}

FieldValues WithTheme(const MenuTemplate& menuTemplate, FieldValues values,
                      const MenuTheme& theme) {
    const auto& fields = menuTemplate.fields();
    if (values.size() < fields.size()) {
        for (std::size_t i = values.size(); i < fields.size(); ++i) {
            values.push_back(fields[i].defaultValue);
        }
    }
    // Resetting before applying keeps the previous look from showing through: going from "Pills"
    // to "Dark bar", which lists no cornerRadius, replaces 999px with the default.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (IsLookField(fields[i])) {
            values[i] = fields[i].defaultValue;
        }
    }
    for (const ThemeValue& value : theme.values) {
        // A theme entry for a field the template lacks is skipped, so templates with different
        // fields can share one table.
        if (const auto index = menuTemplate.fieldIndex(value.field)) {
            values[*index] = std::string(value.value);
        }
    }
    return values;
}

} // namespace larkspan
