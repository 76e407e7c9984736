#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace larkspan {
class MenuTemplate;
}

namespace larkspan::ui {

// The words of a camel-case field name in sentence case: "borderTopWidth" reads
// "Border top width".
QString FieldWords(std::string_view fieldName);

// The name a screen reader gives a field's control: its caption without the colon, blanks and
// hyphens, in sentence case, or the field's own words when the caption names only some of them
// (the border-width row's "top:" reads "Border top width").
QString AccessibleFieldName(const QString& caption, std::string_view fieldName);

// A message of the core, which names fields by their ids (field "textColor" ("#12") is ...;
// fields "textColor" (...) on "backgroundColor" (...)), with each such id in the words the
// settings pages use: Text color ("#12") is ...; Text color (...) on Background color (...).
QString WithFieldWords(const QString& message);

// "backgroundColor" gives "Choose background color".
QString ColourButtonName(std::string_view fieldName);

// What the settings page calls the template's field number index, as AccessibleFieldName
// gives it: "Font family", "Background".
QString FieldLabel(const MenuTemplate& menuTemplate, std::size_t index);

} // namespace larkspan::ui
