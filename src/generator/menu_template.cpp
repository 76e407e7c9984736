#include "generator/menu_template.h"

namespace larkspan {

MenuTemplate::MenuTemplate(std::string id, std::string title, std::vector<Field> fields,
                           Generator generator)
    : id_(std::move(id)), title_(std::move(title)), fields_(std::move(fields)),
      generator_(std::move(generator)) {}

std::optional<std::size_t> MenuTemplate::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

FieldValues MenuTemplate::defaults() const {
    FieldValues values;
    values.reserve(fields_.size());
    for (const Field& field : fields_) {
        values.push_back(field.defaultValue);
    }
    return values;
}

GeneratedCode MenuTemplate::generate(const MenuItemList& items, const FieldValues& values) const {
    return generator_(items, values);
}

} // namespace larkspan
