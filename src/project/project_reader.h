#pragma once

#include "generator/menu_template.h"
#include "model/project.h"
#include "project/token_cursor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// Builds a Project from the events of nlohmann::json::sax_parse over one text. Every value is
// checked against the project layout as it arrives and then kept in the project or dropped, so
// no document tree is built: memory and time grow with the text alone. An array or object
// where the layout has none is refused at its opening bracket, so nesting never goes deeper
// than the layout's three levels. Every refusal throws Error (kBadInput) naming the source, the
// problem and the line and column.
class ProjectReader {
public:
    using Json = nlohmann::json;

    ProjectReader(std::string_view text, std::string source);

    // The project read, once sax_parse has returned true. Refuses anything after the JSON value:
    // the parser stops at a NUL as if the text ended there.
    Project Finish();

    // Whether a "format" key was read; its value then is in the project being built.
    bool formatRead() const { return topKeysSeen_[kFormatKey]; }

    // The event interface of nlohmann::json::sax_parse.
    bool null();
    bool boolean(bool value);
    bool number_integer(Json::number_integer_t value);
    bool number_unsigned(Json::number_unsigned_t value);
    bool number_float(Json::number_float_t value, const Json::string_t& text);
    bool string(Json::string_t& text);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(Json::string_t& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error);

private:
    // What the next value is read as.
    enum class Slot {
        kProject,  // the whole text
        kFormat,   // the value of "format"
        kTemplate, // the value of "template"
        kItems,    // the value of "items"
        kItem,     // an element of "items"
        kCaption,  // the values in an item
        kLink,
        kLevel,
        kSection, // the value of a template's key
        kField,   // a value in a template's section
        kKey,     // none: a key or the end of an object comes next
        kDone,    // none: the project has been read
    };
    enum class Container { kProject, kItems, kItem, kSection };

    // Keys of the top level before the template ids, which follow in registry order.
    static constexpr std::size_t kFormatKey = 0;
    static constexpr std::size_t kTemplateKey = 1;
    static constexpr std::size_t kItemsKey = 2;
    static constexpr std::size_t kFirstTemplateKey = 3;

    // Moves the cursor to the event's token; messages point at it.
    void At();
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void InvalidJson(std::size_t offset, const std::string& detail) const;
    // Refuses a value of this kind ("null", "array", a number's text...) in the current slot.
    [[noreturn]] void WrongValue(std::string_view kind) const;
    // The number's text as written, shortened for a message.
    std::string NumberText() const;
    void ReadInteger(std::int64_t value, bool fits);
    void ValueDone();

    std::string ItemContext() const;
    std::string SectionContext() const;

    void TopLevelKey(std::string_view name);
    void ItemKey(std::string_view name);
    void SectionKey(std::string_view name);
    void ReadTemplateId(const std::string& id);

    std::string_view text_;
    std::string source_;
    TokenCursor cursor_;
    std::size_t token_ = 0;

    Project project_;
    Slot slot_ = Slot::kProject;
    std::vector<Container> containers_;
    std::vector<bool> topKeysSeen_;

    std::vector<MenuItem> items_;
    MenuItem item_;
    std::array<bool, 3> itemKeysSeen_{};

    const MenuTemplate* section_ = nullptr;
    FieldValues* sectionValues_ = nullptr;
    std::vector<bool> fieldsSeen_;
    std::size_t field_ = 0;
};

} // namespace larkspan
