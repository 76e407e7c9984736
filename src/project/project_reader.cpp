/*
 * Turns the events of a JSON parser into a Project with a small state machine: slot_ says what the
 * next value means, and containers_ holds the objects and arrays still open. A key event picks the
 * slot according to the innermost container and marks the key as seen, a value event checks and
 * stores the value for that slot, and ValueDone derives the slot that follows. The handlers of
 * keys, values and brackets call At first, because Fail takes its position from token_. Rules that
 * need more than one value wait: required keys are checked when an item or menu closes, and the
 * menu list as a whole when "menus" closes.
 */
#include "project/project_reader.h"

#include "generator/huge_pages.h"
#include "generator/project_menus.h"
#include "generator/template_registry.h"
#include "project/project_file.h"
#include "project/text_position.h"
#include "site/site_address.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace larkspan {

namespace {

// The order ties three things together: the index constants below, the flags in itemKeysSeen_, and
// ItemKey, which takes whatever is neither caption nor link for "level". A new key needs a change
// in all of them.
constexpr std::string_view kItemKeys[] = {"caption", "link", "level"};
constexpr std::size_t kCaptionKey = 0;
constexpr std::size_t kLinkKey = 1;

// Only "baseUrl" has a named index, since String stores the value of the other key as the folder.
// A third key would need a case of its own there and a larger siteKeysSeen_.
constexpr std::string_view kSiteKeys[] = {"folder", "baseUrl"};
constexpr std::size_t kBaseUrlKey = 1;

// The keys of a menu of "menus" before its template sections.
constexpr std::string_view kMenuKeys[] = {"name", "template", "itemsFrom", "items"};
// These indexes follow the order of kMenuKeys and also index menuKeysSeen_, where the template ids
// come after them, from index 4 on.
constexpr std::size_t kMenuNameKey = 0;
constexpr std::size_t kMenuTemplateKey = 1;
constexpr std::size_t kMenuItemsFromKey = 2;
constexpr std::size_t kMenuItemsKey = 3;

// {"caption":"","link":""}
constexpr std::size_t kSmallestItemBytes = 24;

// How much of a token the parser's own messages quote.
constexpr std::size_t kQuotedTokenBytes = 60;

// Built from the registry, so a newly registered template shows up in the "unknown key" message by
// itself. The fixed names are spelled out here and must be kept in step with TopLevelKey.
std::string TopLevelKeys() {
    std::string keys = R"("format", "template", "items")";
    for (const MenuTemplate& menuTemplate : Templates()) {
        keys += ", " + Quoted(menuTemplate.id());
    }
    return keys + R"(, "site", "menus")";
}

std::string MenuKeys() {
    std::string keys = R"("name", "template", "itemsFrom", "items")";
    for (const MenuTemplate& menuTemplate : Templates()) {
        keys += ", " + Quoted(menuTemplate.id());
    }
    return keys;
}

// The parser's message with the text it quotes after "last read:" cut to its last bytes, where
// the fault is.
std::string Shortened(std::string_view message) {
    constexpr std::string_view kLastRead = "; last read: '";
    const auto quoteStart = message.find(kLastRead);
    if (quoteStart == std::string_view::npos || !message.ends_with('\'')) {
        return std::string(message);
    }
    // The extra 1 drops the closing quote, which is put back after the cut.
    const auto token = message.substr(quoteStart + kLastRead.size(),
                                      message.size() - quoteStart - kLastRead.size() - 1);
    if (token.size() <= kQuotedTokenBytes) {
        return std::string(message);
    }
    // Keeps the last 60 bytes: a token of 100 bytes is cut at 40. The loop then moves forward over
    // UTF-8 continuation bytes (10xxxxxx), so the kept part never starts in the middle of a
    // character and may be a few bytes shorter than 60.
    std::size_t cut = token.size() - kQuotedTokenBytes;
    while (cut < token.size() && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) {
        ++cut;
    }
    // The three escaped bytes are the UTF-8 form of the ellipsis character, which marks the text
    // left out.
    return std::string(message.substr(0, quoteStart + kLastRead.size())) + "\xE2\x80\xA6" +
           std::string(token.substr(cut)) + "'";
}

// Reads JSON text for its syntax alone and finds where the top level's "format" number is.
// Stops at the first syntax error (throwing SyntaxFault) or out-of-range number.
class FormatScan {
public:
    // Thrown rather than stored, so that the parse ends at the first fault; RefuseNewerFormat
    // catches it.
    struct SyntaxFault {
        std::size_t offset;
        std::string message;
    };
    struct Stop {};

    std::optional<std::pair<std::size_t, std::size_t>> format; // the number's first and end

    void Null(std::size_t) { atFormat_ = false; }
    void Boolean(std::size_t, bool) { atFormat_ = false; }
    void Number(std::size_t at, std::size_t end, JsonNumberKind, std::int64_t) {
        // The first number wins, so a repeated "format" does not move the reported position.
        if (atFormat_ && !format) {
            format.emplace(at, end);
        }
        atFormat_ = false;
    }
    void String(std::size_t, std::string_view) { atFormat_ = false; }
    // Depth 1 is the inside of the outermost object. In {"site":{"format":5},"format":9} the first
    // key is at depth 2 and is passed over, so 9 is found. The value events and Open clear the
    // flag again, so it holds for the one value right after the key.
    void Key(std::size_t, std::string_view name) { atFormat_ = depth_ == 1 && name == "format"; }
    void StartObject(std::size_t) { Open(); }
    void EndObject(std::size_t) { --depth_; }
    void StartArray(std::size_t) { Open(); }
    void EndArray(std::size_t) { --depth_; }
    [[noreturn]] void SyntaxError(std::size_t offset, const std::string& message) {
        throw SyntaxFault{offset, message};
    }
    // Ends the scan without an error; a format found before this point stays in the scan object,
    // which lives outside the try block.
    [[noreturn]] void NumberOutOfRange(std::size_t, std::size_t) { throw Stop{}; }

private:
    void Open() {
        atFormat_ = false;
        ++depth_;
    }

    std::size_t depth_ = 0;
    bool atFormat_ = false;
};

} // namespace

// Starting from DefaultProject gives keys missing from the text their default values. topKeysSeen_
// has 3 fixed keys, one flag per template, then "site" and "menus": with 4 templates it has 9
// flags, the last two at indexes 7 and 8. The default template id is cleared, so an empty
// templateId after reading means that the text named none.
ProjectReader::ProjectReader(std::string_view text, std::string source, MenuItemViewList* viewed)
    : text_(text), source_(std::move(source)), project_(DefaultProject()),
      topKeysSeen_(kFirstTemplateKey + Templates().size() + 2, false), viewed_(viewed) {
    project_.templateId.clear();
}

bool ProjectReader::InText(std::string_view text) const {
    // The parser hands over a view into the text unless the string held escapes.
    const std::less_equal<const char*> notAfter;
    // std::less_equal gives a total order even for pointers into unrelated buffers, which the
    // built-in <= does not promise. A decoded string lies in another buffer, so that case does
    // occur.
    return notAfter(text_.data(), text.data()) &&
           notAfter(text.data() + text.size(), text_.data() + text_.size());
}

// Needs viewed_ to be set, as it is dereferenced for a decoded string. Such a string has to be
// kept by the list, because the view the parser passes does not point into text_.
std::string_view ProjectReader::ViewOf(std::string_view text) {
    return InText(text) ? text : viewed_->Keep(text);
}

// For events other than numbers end is 0, so tokenEnd_ is meaningful only after a call that passes
// both offsets.
void ProjectReader::At(std::size_t at, std::size_t end) {
    token_ = at;
    tokenEnd_ = end;
}

void ProjectReader::Fail(const std::string& message) const {
    // Line and column are worked out from the offset only when something fails, so reading a good
    // text spends no time on counting lines.
    const TextPosition position = PositionOf(text_, token_);
    throw Error(ExitStatus::kBadInput, source_ + ": " + message + " (line " +
                                           std::to_string(position.line) + ", column " +
                                           std::to_string(position.column) + ")");
}

void ProjectReader::InvalidJson(std::size_t offset, const std::string& detail) const {
    const TextPosition position = PositionOf(text_, offset);
    throw Error(ExitStatus::kBadInput, source_ + ": invalid JSON at line " +
                                           std::to_string(position.line) + ", column " +
                                           std::to_string(position.column) + ": " + detail);
}

// Valid only after At was given an end offset, as Number and NumberOutOfRange do; with tokenEnd_
// at 0 the subtraction would wrap around.
std::string ProjectReader::NumberText() const {
    return Excerpt(text_.substr(token_, tokenEnd_ - token_), kQuotedBytes);
}

// The menu being read is already the last element of project_.menus, so the size is its number
// counted from 1: the second menu gives "menu 2: ".
std::string ProjectReader::MenuContext() const {
    return menu_ == nullptr ? std::string()
                            : "menu " + std::to_string(project_.menus.size()) + ": ";
}

// The current item is not stored until its object closes, hence the + 1: with two items stored,
// the message speaks of item 3.
std::string ProjectReader::ItemContext() const {
    return MenuContext() + "item " + std::to_string(itemCount() + 1);
}

std::string ProjectReader::SectionContext() const {
    return MenuContext() + Quoted(section_->id());
}

// Fail does not return, so the cases need no break. The kind may be a type name or the number as
// written: a level of 7 ends in "must be 0, 1 or 2, not 7".
void ProjectReader::WrongValue(std::string_view kind) const {
    const std::string notKind = ", not " + std::string(kind);
    switch (slot_) {
    case Slot::kProject:
        Fail("the project must be a JSON object" + notKind);
    case Slot::kFormat:
        Fail(R"("format" must be a whole number from 1)" + notKind);
    case Slot::kTemplate:
        Fail(R"("template" must be the id of a template as a string)" + notKind);
    case Slot::kItems:
        Fail(R"("items" must be an array)" + notKind);
    case Slot::kItem:
        Fail(ItemContext() + R"( must be an object with "caption" and "link")" + notKind);
    case Slot::kCaption:
    case Slot::kLink:
        Fail(ItemContext() + ": " + Quoted(kItemKeys[slot_ == Slot::kCaption ? 0 : 1]) +
             " must be a string" + notKind);
    case Slot::kLevel:
        Fail(ItemContext() + R"(: "level" must be 0, 1 or 2)" + notKind);
    case Slot::kSection:
        Fail(SectionContext() + " must be an object of fields" + notKind);
    case Slot::kField: {
        const Field& field = section_->fields()[field_];
        const std::string what = SectionContext() + ": field " + Quoted(field.name);
        if (field.kind == FieldKind::kSelectedItem) {
            Fail(what + " must be an integer from -2147483648 to 2147483647" + notKind);
        }
        Fail(what + " must be a string" + notKind);
    }
    case Slot::kSite:
        Fail(R"("site" must be an object with "folder" and "baseUrl")" + notKind);
    case Slot::kSiteValue:
        Fail(R"("site": )" + Quoted(kSiteKeys[siteKey_]) + " must be a string" + notKind);
    case Slot::kMenus:
        Fail(R"("menus" must be an array of menus)" + notKind);
    case Slot::kMenu:
        Fail(MenuContext() + R"(a menu must be an object with "name" and "template")" + notKind);
    case Slot::kMenuValue:
        // menuKey_ is within kMenuKeys here, because MenuKey gives template keys, whose indexes
        // lie beyond that array, the slot kSection instead.
        Fail(MenuContext() + Quoted(kMenuKeys[menuKey_]) + " must be a string" + notKind);
    case Slot::kKey:
    case Slot::kDone:
        break;
    }
    // The parser sends a value only where one belongs.
    Fail("unexpected " + std::string(kind));
}

// The innermost open container decides: inside an array another element may follow, inside an
// object a key. A closing bracket must therefore be popped from containers_ before this is called,
// or the end of "items" would leave the reader waiting for another item.
void ProjectReader::ValueDone() {
    slot_ = containers_.empty()                       ? Slot::kDone
            : containers_.back() == Container::kItems ? Slot::kItem
            : containers_.back() == Container::kMenus ? Slot::kMenu
                                                      : Slot::kKey;
}

// With fits false the integer lies outside the 64-bit range and value is a mere 0, so each case
// has to test fits before it relies on value.
void ProjectReader::ReadInteger(std::int64_t value, bool fits) {
    switch (slot_) {
    case Slot::kFormat:
        if (fits && value < 1) {
            WrongValue(NumberText());
        }
        if (!fits || value > kProjectFormat) {
            RefuseNewerFormat(NumberText());
        }
        break;
    case Slot::kLevel:
        if (!fits || value < 0 || value > kDeepestItemLevel) {
            WrongValue(NumberText());
        }
        // Both forms of the item get the level, since EndObject stores one or the other depending
        // on where the items go.
        item_.level = static_cast<int>(value);
        itemView_.level = item_.level;
        break;
    case Slot::kField:
        // Only a selected-item field takes a number; a text field refuses one even though values
        // are kept as strings. An accepted index is stored as decimal text beside the other fields
        // of the section.
        if (section_->fields()[field_].kind != FieldKind::kSelectedItem || !fits ||
            value < std::numeric_limits<SelectedItemIndex>::min() ||
            value > std::numeric_limits<SelectedItemIndex>::max()) {
            WrongValue(NumberText());
        }
        (*sectionValues_)[field_] = std::to_string(value);
        break;
    default:
        WrongValue("number");
    }
    ValueDone();
}

void ProjectReader::Null(std::size_t at) {
    At(at);
    WrongValue("null");
}

void ProjectReader::Boolean(std::size_t at, bool) {
    At(at);
    WrongValue("boolean");
}

void ProjectReader::Number(std::size_t at, std::size_t end, JsonNumberKind kind,
                           std::int64_t value) {
    At(at, end);
    switch (kind) {
    case JsonNumberKind::kInteger:
        ReadInteger(value, true);
        return;
    case JsonNumberKind::kBeyondInt64:
        ReadInteger(0, false);
        return;
    case JsonNumberKind::kFloating:
        break;
    }
    // Where an integer could have stood, the message quotes the number itself, as in "not 1.5";
    // elsewhere the type is the mistake, so it just says "number".
    switch (slot_) {
    case Slot::kFormat:
    case Slot::kLevel:
    case Slot::kField:
        WrongValue(NumberText());
    default:
        WrongValue("number");
    }
}

void ProjectReader::String(std::size_t at, std::string_view text) {
    At(at);
    switch (slot_) {
    case Slot::kTemplate:
        ReadTemplateId(text);
        break;
    case Slot::kCaption:
    case Slot::kLink: {
        // One branch serves both strings of an item; the key index selects the name in messages
        // and the member to fill.
        const std::size_t key = slot_ == Slot::kCaption ? kCaptionKey : kLinkKey;
        // A string without escapes cannot hold a line break or NUL: the parser refuses raw
        // control characters, so only a decoded one needs the check.
        if (!InText(text) && !IsSingleLine(text)) {
            Fail(ItemContext() + ": " + Quoted(kItemKeys[key]) + std::string(kNotSingleLine));
        }
        // Only the main menu's items go to the viewed list. itemCount and EndObject make the same
        // test, and the three must agree, or an item would be filled in one form and stored in the
        // other.
        if (viewed_ != nullptr && menu_ == nullptr) {
            (key == kCaptionKey ? itemView_.caption : itemView_.link) = ViewOf(text);
        } else {
            // A new string is as long as the text; assigning to the empty one would double its
            // small capacity, a third more heap for a short caption.
            (key == kCaptionKey ? item_.caption : item_.link) = std::string(text);
        }
        break;
    }
    case Slot::kField: {
        const Field& field = section_->fields()[field_];
        if (field.kind == FieldKind::kSelectedItem) {
            WrongValue("string");
        }
        if (!IsSingleLine(text)) {
            Fail(SectionContext() + ": field " + Quoted(field.name) + std::string(kNotSingleLine));
        }
        // A value the template's check refuses is kept as typed: the window saves work in
        // progress, and generating from it refuses it then, naming the field.
        (*sectionValues_)[field_] = text;
        break;
    }
    case Slot::kSiteValue: {
        const std::string what = R"("site": )" + Quoted(kSiteKeys[siteKey_]);
        if (!IsSingleLine(text)) {
            Fail(what + std::string(kNotSingleLine));
        }
        if (siteKey_ == kBaseUrlKey) {
            // An empty result means the address passed the check; otherwise the text returned
            // completes the message.
            if (const std::string problem = CheckBaseUrl(text); !problem.empty()) {
                Fail(what + " " + problem);
            }
            project_.site.baseUrl = text;
        } else {
            project_.site.folder = text;
        }
        break;
    }
    case Slot::kMenuValue:
        ReadMenuValue(text);
        break;
    default:
        WrongValue("string");
    }
    ValueDone();
}

void ProjectReader::ReadMenuValue(std::string_view text) {
    const std::string what = MenuContext() + Quoted(kMenuKeys[menuKey_]);
    if (!IsSingleLine(text)) {
        Fail(what + std::string(kNotSingleLine));
    }
    switch (menuKey_) {
    case kMenuNameKey:
        if (const std::string problem = CheckMenuName(text); !problem.empty()) {
            Fail(what + ": " + problem);
        }
        menu_->name = text;
        break;
    case kMenuTemplateKey:
        if (FindTemplate(text) == nullptr) {
            Fail(what + ": unknown template " + Quoted(text) + ": choose " + TemplateChoices());
        }
        menu_->templateId = text;
        break;
    // Only "itemsFrom" is left, since MenuKey sends "items" to kItems and template keys to
    // kSection. Whether such a menu exists cannot be told yet, as it may come further down.
    default:
        menu_->itemsFrom = text;
        break;
    }
}

// Key order in the text is free, so the rules that involve several keys wait for the closing
// brace. The messages should point at the menu's opening brace, so token_ is moved there for the
// checks and put back afterwards.
void ProjectReader::MenuDone() {
    const std::size_t end = token_;
    At(menuStart_);
    if (!menuKeysSeen_[kMenuNameKey]) {
        Fail(MenuContext() + R"(a menu needs a "name")");
    }
    if (!menuKeysSeen_[kMenuTemplateKey]) {
        Fail(MenuContext() + R"(a menu needs a "template")");
    }
    if (menuKeysSeen_[kMenuItemsKey] && menuKeysSeen_[kMenuItemsFromKey]) {
        Fail(MenuContext() + R"(a menu has "items" of its own or "itemsFrom" another menu, )"
                             R"(not both)");
    }
    // The bound m + 1 leaves out the last menu, which is the one just read: with three menus, only
    // indexes 0 and 1 are compared with it.
    for (std::size_t m = 0; m + 1 < project_.menus.size(); ++m) {
        if (project_.menus[m].name == menu_->name) {
            Fail(MenuContext() + "menu " + std::to_string(m + 1) + " is named " +
                 Quoted(menu_->name) + " already; names are unique");
        }
    }
    At(end);
    // While menu_ is set, items and message prefixes belong to that menu. Without this reset, an
    // "items" key after "menus" would fill the last menu instead of the project.
    menu_ = nullptr;
}

void ProjectReader::StartObject(std::size_t at) {
    At(at);
    switch (slot_) {
    case Slot::kProject:
        containers_.push_back(Container::kProject);
        break;
    case Slot::kItem:
        // Keeps the item count within int: with 2147483647 items stored, the next opening brace is
        // refused.
        if (itemCount() == static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            Fail("more than " + std::to_string(itemCount()) + " items");
        }
        containers_.push_back(Container::kItem);
        // "level" is optional, so without the reset an item that lacks it would take over the
        // level of the item before. It also gives item_ a known state after EndObject has moved
        // from it.
        item_ = MenuItem{};
        itemView_ = MenuItemView{};
        itemKeysSeen_ = {};
        break;
    case Slot::kSection:
        containers_.push_back(Container::kSection);
        fieldsSeen_.assign(section_->fields().size(), false);
        break;
    case Slot::kSite:
        containers_.push_back(Container::kSite);
        siteKeysSeen_ = {};
        break;
    case Slot::kMenu:
        containers_.push_back(Container::kMenu);
        // Adding a menu can move the vector's elements, so menu_ is taken afterwards. It stays
        // valid while the menu is read, because no other menu is added before this one closes.
        project_.menus.emplace_back();
        menu_ = &project_.menus.back();
        menuStart_ = at;
        menuKeysSeen_.assign(std::size(kMenuKeys) + Templates().size(), false);
        break;
    default:
        WrongValue("object");
    }
    slot_ = Slot::kKey;
}

void ProjectReader::TopLevelKey(std::string_view name) {
    std::size_t index = 0;
    Slot slot = Slot::kSection;
    if (name == "format") {
        index = kFormatKey;
        slot = Slot::kFormat;
    } else if (name == "template") {
        index = kTemplateKey;
        slot = Slot::kTemplate;
    } else if (name == "items") {
        index = kItemsKey;
        slot = Slot::kItems;
    } else if (name == "site") {
        index = siteKeyIndex();
        slot = Slot::kSite;
    } else if (name == "menus") {
        index = menusKeyIndex();
        slot = Slot::kMenus;
    } else {
        const MenuTemplate* found = FindTemplate(name);
        if (found == nullptr) {
            Fail("unknown key " + Quoted(name) + " (a project holds " + TopLevelKeys() + ")");
        }
        // The index operator creates the settings entry if the project has none yet, and
        // OpenSection then fills it.
        OpenSection(*found, project_.settings[found->id()]);
        // The offset of found within the registry gives the flag's place: the third template has
        // offset 2 and so index 5. This relies on FindTemplate returning a pointer into
        // Templates().
        index = kFirstTemplateKey + static_cast<std::size_t>(found - Templates().data());
    }
    if (topKeysSeen_[index]) {
        Fail("duplicate key " + Quoted(name));
    }
    topKeysSeen_[index] = true;
    slot_ = slot;
}

// Keeps pointers to the template and to the values, so both must stay in place until the section
// closes.
void ProjectReader::OpenSection(const MenuTemplate& found, FieldValues& values) {
    section_ = &found;
    sectionValues_ = &values;
    // A freshly created entry is empty and gets the template's defaults, so fields that the
    // section leaves out keep their default values. Afterwards values and fields have the same
    // length, which makes field_ a valid index into both.
    if (sectionValues_->size() != found.fields().size()) {
        *sectionValues_ = found.defaults();
    }
}

void ProjectReader::MenuKey(std::string_view name) {
    std::size_t index = 0;
    // An unmatched name leaves index at 4, the place of the first template's flag, so adding the
    // template's offset gives the final index: the second template gets 5.
    while (index < std::size(kMenuKeys) && kMenuKeys[index] != name) {
        ++index;
    }
    Slot slot = Slot::kMenuValue;
    if (index == kMenuItemsKey) {
        slot = Slot::kItems;
    } else if (index == std::size(kMenuKeys)) {
        const MenuTemplate* found = FindTemplate(name);
        if (found == nullptr) {
            Fail(MenuContext() + "unknown key " + Quoted(name) + " (a menu holds " + MenuKeys() +
                 ")");
        }
        OpenSection(*found, menu_->settings[found->id()]);
        index += static_cast<std::size_t>(found - Templates().data());
        slot = Slot::kSection;
    }
    if (menuKeysSeen_[index]) {
        Fail(MenuContext() + "duplicate key " + Quoted(name));
    }
    menuKeysSeen_[index] = true;
    menuKey_ = index;
    slot_ = slot;
}

void ProjectReader::ItemKey(std::string_view name) {
    std::size_t index = 0;
    while (index < std::size(kItemKeys) && kItemKeys[index] != name) {
        ++index;
    }
    if (index == std::size(kItemKeys)) {
        Fail(ItemContext() + ": unknown key " + Quoted(name) +
             R"( (an item holds "caption", "link" and "level"))");
    }
    if (itemKeysSeen_[index]) {
        Fail(ItemContext() + ": duplicate key " + Quoted(name));
    }
    itemKeysSeen_[index] = true;
    slot_ = index == kCaptionKey ? Slot::kCaption : index == kLinkKey ? Slot::kLink : Slot::kLevel;
}

void ProjectReader::SectionKey(std::string_view name) {
    const auto index = section_->fieldIndex(name);
    // The result is empty for an unknown name. Fail does not return, so the index can be
    // dereferenced below without another test.
    if (!index) {
        Fail(SectionContext() + ": unknown field " + Quoted(name) + " for template " +
             section_->id() + " (--list-fields lists them)");
    }
    if (fieldsSeen_[*index]) {
        Fail(SectionContext() + ": duplicate key " + Quoted(name));
    }
    fieldsSeen_[*index] = true;
    field_ = *index;
    slot_ = Slot::kField;
}

void ProjectReader::SiteKey(std::string_view name) {
    std::size_t index = 0;
    while (index < std::size(kSiteKeys) && kSiteKeys[index] != name) {
        ++index;
    }
    if (index == std::size(kSiteKeys)) {
        Fail(R"("site": unknown key )" + Quoted(name) +
             R"( (the site holds "folder" and "baseUrl"))");
    }
    if (siteKeysSeen_[index]) {
        Fail(R"("site": duplicate key )" + Quoted(name));
    }
    siteKeysSeen_[index] = true;
    siteKey_ = index;
    slot_ = Slot::kSiteValue;
}

void ProjectReader::Key(std::size_t at, std::string_view name) {
    At(at);
    // A key arrives only inside an object, so containers_ is not empty here.
    switch (containers_.back()) {
    case Container::kProject:
        TopLevelKey(name);
        break;
    case Container::kItem:
        ItemKey(name);
        break;
    case Container::kSection:
        SectionKey(name);
        break;
    case Container::kSite:
        SiteKey(name);
        break;
    case Container::kMenu:
        MenuKey(name);
        break;
    case Container::kItems:
    case Container::kMenus:
        break; // arrays have no keys
    }
}

void ProjectReader::ReadTemplateId(std::string_view id) {
    if (FindTemplate(id) == nullptr) {
        Fail(R"("template": unknown template )" + Quoted(id) + ": choose " + TemplateChoices());
    }
    project_.templateId = id;
}

void ProjectReader::EndObject(std::size_t at) {
    At(at);
    // The container is popped first, so that ValueDone at the end sees the one around it.
    const Container closed = containers_.back();
    containers_.pop_back();
    if (closed == Container::kItem) {
        // "level" is not in this list because an item without it keeps the level of a fresh
        // MenuItem. The check comes before the item is stored, since ItemContext counts the stored
        // items and adds one.
        for (const std::size_t key : {kCaptionKey, kLinkKey}) {
            if (!itemKeysSeen_[key]) {
                Fail(ItemContext() + " has no " + Quoted(kItemKeys[key]));
            }
        }
        if (viewed_ != nullptr && menu_ == nullptr) {
            viewed_->Append(itemView_);
        } else {
            items_.push_back(std::move(item_));
        }
    }
    if (closed == Container::kMenu) {
        MenuDone();
    }
    ValueDone();
}

void ProjectReader::StartArray(std::size_t at) {
    At(at);
    if (slot_ == Slot::kMenus) {
        containers_.push_back(Container::kMenus);
        // Remembered for EndArray, which reports a problem of the whole list at the opening
        // bracket.
        menusStart_ = at;
        slot_ = Slot::kMenu;
        return;
    }
    if (slot_ != Slot::kItems) {
        WrongValue("array");
    }
    containers_.push_back(Container::kItems);
    items_.clear();
    if (menu_ != nullptr) {
        // A named menu's items are copied: their number is small beside the main menu's.
        slot_ = Slot::kItem;
        return;
    }
    // Every item starts with a '{' and takes at least kSmallestItemBytes, so this is enough
    // for all of them: the list is built in place, never moved to a larger buffer.
    const std::string_view rest = text_.substr(at);
    if (viewed_ != nullptr) {
        // Only the touched part of the reserved memory is ever mapped, so the bound from the
        // text's size costs no more than an exact count, and spares a pass over the text.
        viewed_->Clear();
        // For 2400 bytes left this reserves 2400 / 24 + 1 = 101 items. The bytes after the list
        // are counted too, so the bound errs on the large side.
        viewed_->Reserve(rest.size() / kSmallestItemBytes + 1);
        AdviseHugePages(viewed_->data(), viewed_->capacity() * sizeof(MenuItemView));
        slot_ = Slot::kItem;
        return;
    }
    // Counts the opening braces up to the end of the text, including those in captions and later
    // sections, so it can be too high but never too low.
    std::size_t braces = 0;
    for (const char* found = rest.data();
         (found = static_cast<const char*>(std::memchr(
              found, '{', static_cast<std::size_t>(rest.data() + rest.size() - found)))) != nullptr;
         ++found) {
        ++braces;
    }
    // Both figures are upper bounds, so the smaller one will do: with 2400 bytes left and 30
    // braces, room for 30 items is reserved instead of 101.
    items_.reserve(std::min(braces, rest.size() / kSmallestItemBytes + 1));
    // Has to follow the reserve call, since it passes on the address and size of the buffer made
    // there.
    AdviseHugePages(items_.data(), items_.capacity() * sizeof(MenuItem));
    slot_ = Slot::kItem;
}

void ProjectReader::EndArray(std::size_t at) {
    At(at);
    const Container closed = containers_.back();
    containers_.pop_back();
    // The items collected so far go to the menu being read, or to the project at the top level.
    // With a viewed list the latter is empty, as the main items went to that list.
    if (closed == Container::kMenus) {
        // Names may be taken from menus further down, so they are checked once all are read.
        if (const std::string problem = CheckMenuList(project_); !problem.empty()) {
            At(menusStart_);
            Fail(R"("menus": )" + problem);
        }
    } else if (menu_ != nullptr) {
        menu_->items = MenuItemList(std::move(items_));
    } else {
        project_.items = MenuItemList(std::move(items_));
    }
    // A vector that was moved from has unspecified contents, so it is emptied explicitly before
    // itemCount or another list uses it.
    items_.clear();
    ValueDone();
}

// Replaces the parser's message in two cases where the cause is a character that cannot be seen;
// other messages are only shortened.
std::string ProjectReader::SyntaxDetail(std::size_t offset, const std::string& message) const {
    if (offset < text_.size() && text_[offset] == '\0') {
        // The parser takes a NUL for the end of the text.
        return "NUL character";
    }
    // The parser stops at the first byte of a byte order mark that is not the file's start,
    // which an editor does not show.
    if (offset < text_.size() && text_.substr(offset).starts_with(kByteOrderMark)) {
        return "a byte order mark (U+FEFF) that does not start the file; a file may begin with "
               "one only";
    }
    return Shortened(message);
}

void ProjectReader::SyntaxError(std::size_t offset, const std::string& message) {
    InvalidJson(offset, SyntaxDetail(offset, message));
}

// Parses the whole text a second time with FormatScan, because the reader may have stopped at the
// number with the rest still unread. A syntax error anywhere comes before the version message.
void ProjectReader::RefuseNewerFormat(const std::string& declared) const {
    FormatScan scan;
    try {
        JsonEventParser(text_, scan).Parse();
    } catch (const FormatScan::SyntaxFault& fault) {
        InvalidJson(fault.offset, SyntaxDetail(fault.offset, fault.message));
    } catch (const FormatScan::Stop&) {
    }
    // Falls back on the declared text, without line and column, if the scan stopped before it met
    // a top-level "format" number.
    std::string message =
        source_ + ": format " +
        (scan.format
             ? Excerpt(text_.substr(scan.format->first, scan.format->second - scan.format->first),
                       kQuotedBytes)
             : declared) +
        " is newer than this Larkspan reads (" + std::to_string(kProjectFormat) + ")";
    if (scan.format) {
        const TextPosition position = PositionOf(text_, scan.format->first);
        message += " (line " + std::to_string(position.line) + ", column " +
                   std::to_string(position.column) + ")";
    }
    throw Error(ExitStatus::kBadInput, message);
}

void ProjectReader::NumberOutOfRange(std::size_t at, std::size_t end) {
    // Both offsets are set because NumberText cuts the number out of the text between them.
    At(at, end);
    InvalidJson(token_, "number " + NumberText() + " is out of range");
}

Project ProjectReader::Read() {
    // Parse returns the offset where it stopped, so a value below the text's size shows that
    // something was left unread.
    const std::size_t end = JsonEventParser(text_, *this).Parse();
    if (end < text_.size()) {
        InvalidJson(end, "NUL character after the project (nothing may follow it)");
    }
    if (viewed_ != nullptr) {
        // A text without "items" leaves the viewed list untouched by StartArray, so the default
        // items are added here; an empty "items" array counts as seen and stays empty.
        if (!topKeysSeen_[kItemsKey]) {
            // The start list, whose strings live as long as the program.
            static const MenuItemList start;
            for (const MenuItemView item : MenuItems(start)) {
                viewed_->Append(item);
            }
        }
        // Drops the items that came with DefaultProject, so that a caller with a viewed list finds
        // the items in one place only.
        project_.items = MenuItemList(std::vector<MenuItem>{});
    }
    // project_ is a member, so a plain return would copy it. The move leaves the reader without
    // its project, and since its state is not reset either, one reader serves for one Read.
    return std::move(project_);
}

} // namespace larkspan
