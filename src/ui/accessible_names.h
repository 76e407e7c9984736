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

// "backgroundColor" gives "Choose background colour".
QString ColourButtonName(std::string_view fieldName);

// What the settings page calls the template's field number index, as AccessibleFieldName
// gives it: "Font family", "Background".
QString FieldLabel(const MenuTemplate& menuTemplate, std::size_t index);

} // namespace larkspan::ui
