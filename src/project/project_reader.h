#pragma once

#include "generator/menu_template.h"
#include "model/menu_item_view_list.h"
#include "model/project.h"
#include "project/json_event_parser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// Builds a Project from the events of a JsonEventParser over one text. Every value is
// checked against the project layout as it arrives and then kept in the project or dropped, so
// no document tree is built: memory and time grow with the text alone. An array or object
// where the layout has none is refused at its opening bracket, so nesting never goes deeper
// than the layout's three levels. Every refusal throws Error (kBadInput) naming the source, the
// problem and the line and column.
class ProjectReader {
public:
    // With viewed, the items go there rather than into the project (whose list is then
    // empty): texts without escapes as views into text, which must outlive viewed, the others
    // copied into its arena.
    ProjectReader(std::string_view text, std::string source, MenuItemViewList* viewed = nullptr);

    // Parses the text and returns the project read. Refuses anything after the JSON value: the
    // parser stops at a NUL as if the text ended there.
    Project Read();

    // Whether a "format" key was read; its value then is in the project being built.
    bool formatRead() const { return topKeysSeen_[kFormatKey]; }

    // Refuses the text as coming from a newer version, as its "format" (declared, as written)
    // says, with the line and column of that number; or, when the text is no JSON at all, with
    // its first syntax error, since no version reads it. Throws Error (kBadInput).
    [[noreturn]] void RefuseNewerFormat(const std::string& declared) const;

    // The events of JsonEventParser, each with the offset where its token starts.
    void Null(std::size_t at);
    void Boolean(std::size_t at, bool value);
    void Number(std::size_t at, std::size_t end, JsonNumberKind kind, std::int64_t value);
    void String(std::size_t at, std::string_view text);
    void Key(std::size_t at, std::string_view name);
    void StartObject(std::size_t at);
    void EndObject(std::size_t at);
    void StartArray(std::size_t at);
    void EndArray(std::size_t at);
    [[noreturn]] void SyntaxError(std::size_t offset, const std::string& message);
    [[noreturn]] void NumberOutOfRange(std::size_t at, std::size_t end);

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
        kSection,   // the value of a template's key
        kField,     // a value in a template's section
        kSite,      // the value of "site"
        kSiteValue, // a value in the site section
        kMenus,     // the value of "menus"
        kMenu,      // an element of "menus"
        kMenuValue, // the "name", "template" or "itemsFrom" of a menu
        kKey,       // none: a key or the end of an object comes next
        kDone,      // none: the project has been read
    };
    enum class Container { kProject, kItems, kItem, kSection, kSite, kMenus, kMenu };

    // Keys of the top level before the template ids, which follow in registry order.
    static constexpr std::size_t kFormatKey = 0;
    static constexpr std::size_t kTemplateKey = 1;
    static constexpr std::size_t kItemsKey = 2;
    static constexpr std::size_t kFirstTemplateKey = 3;

    // Takes the event's token as the one messages point at.
    void At(std::size_t at, std::size_t end = 0);
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void InvalidJson(std::size_t offset, const std::string& detail) const;
    // What a syntax error of the parser at offset means, for InvalidJson.
    std::string SyntaxDetail(std::size_t offset, const std::string& message) const;
    // Refuses a value of this kind ("null", "array", a number's text...) in the current slot.
    [[noreturn]] void WrongValue(std::string_view kind) const;
    // The number's text as written, shortened for a message.
    std::string NumberText() const;
    void ReadInteger(std::int64_t value, bool fits);
    void ValueDone();

    std::string ItemContext() const;
    std::size_t itemCount() const {
        return viewed_ != nullptr && menu_ == nullptr ? viewed_->size() : items_.size();
    }
    // Whether text is a view into the project's text rather than a decoded copy.
    bool InText(std::string_view text) const;
    // text as the viewed list keeps it: the view itself when it lies in the project's text.
    std::string_view ViewOf(std::string_view text);
    std::string SectionContext() const;

    void TopLevelKey(std::string_view name);
    void ItemKey(std::string_view name);
    void SectionKey(std::string_view name);
    void SiteKey(std::string_view name);
    void MenuKey(std::string_view name);
    void ReadMenuValue(std::string_view text);
    void MenuDone();
    // "menu N: " while a menu of "menus" is read, else "".
    std::string MenuContext() const;
    // The indexes in topKeysSeen_ of "site" and "menus", which follow the template ids.
    std::size_t siteKeyIndex() const { return topKeysSeen_.size() - 2; }
    std::size_t menusKeyIndex() const { return topKeysSeen_.size() - 1; }
    // The template section key name opens, in the project or in the menu being read.
    void OpenSection(const MenuTemplate& found, FieldValues& values);
    void ReadTemplateId(std::string_view id);

    std::string_view text_;
    std::string source_;
    std::size_t token_ = 0;
    std::size_t tokenEnd_ = 0;

    Project project_;
    Slot slot_ = Slot::kProject;
    std::vector<Container> containers_;
    std::vector<bool> topKeysSeen_;

    std::vector<MenuItem> items_;
    MenuItem item_;
    MenuItemViewList* viewed_ = nullptr;
    MenuItemView itemView_;
    std::array<bool, 3> itemKeysSeen_{};

    const MenuTemplate* section_ = nullptr;
    FieldValues* sectionValues_ = nullptr;
    std::vector<bool> fieldsSeen_;
    std::size_t field_ = 0;

    std::array<bool, 2> siteKeysSeen_{};
    std::size_t siteKey_ = 0;

    // The menu of "menus" being read, or nullptr at the top level.
    NamedMenu* menu_ = nullptr;
    std::size_t menuStart_ = 0;
    std::size_t menusStart_ = 0;
    std::vector<bool> menuKeysSeen_;
    std::size_t menuKey_ = 0;
};

} // namespace larkspan
