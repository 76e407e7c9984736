/*
 * Holds a menu template at run time, hashes its script for a Content-Security-Policy and checks
 * field values. Values travel as a list whose positions match fields_, so fieldIndex turns a name
 * into a slot and defaults fills every slot. RequireValidFieldValue turns the reason from
 * ValidateFieldValue into an exception, whereas generate passes values on unchecked.
 */
#include "generator/menu_template.h"

#include "model/error.h"

#include <array>
#include <cstdint>
#include <nettle/base64.h>
#include <nettle/sha2.h>

namespace larkspan {

MenuTemplate::MenuTemplate(std::string id, std::string title, std::vector<Field> fields,
                           Generator generator, TemplateCapabilities capabilities)
    : id_(std::move(id)), title_(std::move(title)), fields_(std::move(fields)),
      generator_(std::move(generator)), capabilities_(capabilities) {}

std::string ScriptHashSource(const TemplateCapabilities& capabilities) {
    if (capabilities.script.empty()) {
        return {};
    }
    // The element's text: a line break after <script>, each line, a line break before
    // </script>; the page's CR LF reach the script as LF.
    std::string text = "\n";
    // The lines "a" and "b" hash as "\na\nb\n". PushScript has to write the same lines, because
    // one differing byte changes the hash and the browser then blocks the script.
    for (const std::string_view line : capabilities.script) {
        text += line;
        text += '\n';
    }
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    // The 32-byte digest becomes 44 characters, padding included. base64_encode_raw adds no
    // terminating NUL, so the string below is built with an explicit length.
    std::array<char, BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_SIZE)> encoded{};
    base64_encode_raw(encoded.data(), digest.size(), digest.data());
    return "'sha256-" + std::string(encoded.data(), encoded.size()) + "'";
}

std::optional<std::size_t> MenuTemplate::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // The comparison is case-sensitive, and the first of two equal names wins.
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

GeneratedCode MenuTemplate::generate(MenuItems items, const FieldValues& values) const {
    return generator_(items, values);
}

} // namespace larkspan
