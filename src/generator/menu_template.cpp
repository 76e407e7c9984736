#include "generator/menu_template.h"

#include "model/error.h"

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

std::string ValidateFieldValue(const Field& field, std::string_view value) {
    return field.check != nullptr ? field.check(value) : std::string();
}

void RequireValidFieldValue(const Field& field, std::string_view value,
                            const std::string& context) {
    const std::string reason = ValidateFieldValue(field, value);
    if (!reason.empty()) {
        throw Error(ExitStatus::kBadInput, context + ": field \"" + field.name + "\": " + reason);
    }
}

GeneratedCode MenuTemplate::generate(const MenuItemList& items, const FieldValues& values) const {
    return generator_(items, values);
}

} // namespace larkspan
