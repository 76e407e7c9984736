/*
 * Turns option texts into checked values, stores them in the project, and builds the listings and
 * generated lines. Text that cannot be used ends in an Error with kBadInput. ApplySetting handles
 * one assignment at a time on the values stored under the template's id, so later assignments
 * build on earlier ones. RequireValidSettings and GeneratePart then read those values through
 * SettingsFor.
 */
#include "cli/template_options.h"

#include "generator/menu_theme.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "project/project_file.h"

#include <charconv>
#include <utility>

namespace larkspan::cli {

namespace {

// Being noreturn lets functions with a result, such as ParsePart, end in a call to it without a
// return statement.
[[noreturn]] void BadInput(const std::string& message) {
    throw Error(ExitStatus::kBadInput, message);
}

} // namespace

const MenuTemplate& ParseTemplate(std::string_view name) {
    if (const MenuTemplate* found = FindTemplate(name)) {
        return *found;
    }
    BadInput("unknown template " + Quoted(name) + ": choose " + TemplateChoices());
}

Part ParsePart(std::string_view name) {
    if (name == "head") {
        return Part::kHead;
    }
    if (name == "body") {
        return Part::kBody;
    }
    if (name == "page") {
        return Part::kPage;
    }
    BadInput("unknown part " + Quoted(name) + ": choose head, body or page");
}

SelectedItemIndex ParseSelectedItem(std::string_view text) {
    SelectedItemIndex value = 0;
    const auto* end = text.data() + text.size();
    // from_chars reports a number out of range through error, but it stops without an error at the
    // first character that is no digit. Hence the comparison with end: "12a" reads as 12, stops at
    // "a" and is refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // from_chars takes an optional "-" and digits only: no blanks, "+", point or exponent.
    if (text.empty() || error != std::errc{} || stop != end) {
        BadInput("selectedItem must be an integer from -2147483648 to 2147483647 in decimal "
                 "digits, not " +
                 Quoted(text));
    }
    return value;
}

void ApplySetting(Project& project, const MenuTemplate& menuTemplate, std::string_view assignment) {
    const std::string context = "--set " + Quoted(assignment);
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        BadInput(context + ": expected FIELD=VALUE");
    }
    // "x=a=b" gives the name "x" and the value "a=b"; "x=" gives an empty value, which is left to
    // the field's check.
    const auto name = assignment.substr(0, equals);
    const auto value = assignment.substr(equals + 1);
    // theme=NAME sets every look field to the theme's value, as choosing it in the window does.
    if (name == "theme" && !menuTemplate.fieldIndex(name) &&
        !menuTemplate.capabilities().themes.empty()) {
        // Reached only when the template has themes and no field of its own called "theme";
        // otherwise the name is looked up below like any other.
        const MenuTheme* theme = FindTheme(menuTemplate, value);
        if (theme == nullptr) {
            BadInput(context + ": unknown theme " + Quoted(value) + ": choose " +
                     ThemeChoices(menuTemplate));
        }
        project.settings[menuTemplate.id()] =
            WithTheme(menuTemplate, SettingsFor(project, menuTemplate), *theme);
        return;
    }
    const Field& field = RequireField(menuTemplate, name, context);
    std::string text(value);
    if (field.kind == FieldKind::kSelectedItem) {
        try {
            // Storing the parsed number gives one spelling for each value: "007" becomes "7" and
            // "-0" becomes "0".
            text = std::to_string(ParseSelectedItem(value));
        } catch (const Error& error) {
            BadInput(context + ": " + error.what());
        }
    } else {
        CheckSingleLine(value, context, "field " + Quoted(field.name));
        RequireValidFieldValue(field, value, context);
    }
    // The project is touched only from here on, after the value has passed its checks, so a
    // refused assignment leaves it unchanged. A new entry is empty and gets the defaults, so that
    // the other fields have values too.
    FieldValues& values = project.settings[menuTemplate.id()];
    if (values.size() != menuTemplate.fields().size()) {
        values = menuTemplate.defaults();
    }
    values[*menuTemplate.fieldIndex(name)] = std::move(text);
}

void RequireValidSettings(const Project& project, const MenuTemplate& menuTemplate,
                          const std::string& source) {
    const FieldValues values = SettingsFor(project, menuTemplate);
    const auto& fields = menuTemplate.fields();
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        // A selectedItem value is passed over, so this function does not refuse one.
        if (fields[i].kind != FieldKind::kSelectedItem) {
            RequireValidFieldValue(fields[i], values[i], source + ": " + Quoted(menuTemplate.id()));
        }
    }
}

// Each line has the form that --set takes.
std::string ListFields(const MenuTemplate& menuTemplate) {
    std::string listing;
    for (const Field& field : menuTemplate.fields()) {
        listing += field.name;
        listing += '=';
        listing += field.defaultValue;
        listing += '\n';
    }
    return listing;
}

std::string ListThemes(const MenuTemplate& menuTemplate) {
    std::string listing;
    for (const MenuTheme& theme : menuTemplate.capabilities().themes) {
        listing += theme.name;
        listing += '\n';
    }
    return listing;
}

std::string ListTemplates() {
    std::string listing;
    for (const MenuTemplate& menuTemplate : Templates()) {
        listing += menuTemplate.id();
        listing += '\n';
    }
    return listing;
}

Lines GeneratePart(const Project& project, MenuItems items, const MenuTemplate& menuTemplate,
                   Part part) {
    // All parts are generated, whichever is wanted. The explicit moves below are needed because a
    // member of a local object is not moved by a plain return.
    GeneratedCode code = menuTemplate.generate(items, SettingsFor(project, menuTemplate));
    switch (part) {
    case Part::kHead:
        return std::move(code.headCode);
    case Part::kBody:
        return std::move(code.bodyCode);
    case Part::kPage:
        break;
    }
    return std::move(code.page);
}

} // namespace larkspan::cli
