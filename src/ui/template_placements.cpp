/*
 * Holds hand-placed layouts for the horizontal, vertical and combo-box settings pages as constant
 * tables and looks one up by template id. Row makers turn short argument lists into
 * ControlPlacement records, filling the slots a kind of control does not use. The rows form one
 * array per template, and kPlacements ties each array to its tab, banner, group box and refresh
 * button. The lookup hands out pointers into these tables, which in turn point at each other and
 * at string literals, so everything here must keep static storage and stay unchanged.
 */
#include "ui/template_placements.h"

#include <array>

namespace larkspan::ui {

namespace {

constexpr int kFieldHeight = 21;
constexpr int kColourFieldWidth = 81;
constexpr int kSelectorWidth = 205;
constexpr int kStoreWidth = 23;
// Equals the default of ControlPlacement::itemIndex, so a row that leaves the index out and one
// that passes kNoEntry mean the same. An index of 0 is a real choice, the first entry.
constexpr int kNoEntry = -1;

// Row makers, so that each table reads like the layout it describes.
constexpr ControlPlacement edit(std::string_view field, const char* name, const char* caption,
                                int x, int y, int width) {
    // The slots after the caption keep their defaults. With labelName null the caption goes left
    // of the field and its label is named after the control, so "LabeledEdit19" gets
    // "LabeledEdit19Label".
    return {PlacedControl::kField, field, name, QRect(x, y, width, kFieldHeight), caption};
}

// The button position is given in full, not worked out from the field. A field at x 116 is 81 wide
// and ends before x 197, so a button at 203 leaves a gap of 6 and still starts left of
// kPlacedColumnEdge (240).
constexpr ControlPlacement colour(std::string_view field, const char* name, const char* caption,
                                  int x, int y, const char* button, int buttonX, int buttonY) {
    // The initialisers are matched by position. The null label name, empty label position and
    // kNoEntry only fill the slots in between, so that button and its point reach colourButton and
    // colourButtonPosition; a member added to the struct before those two shifts them.
    return {PlacedControl::kField,
            field,
            name,
            QRect(x, y, kColourFieldWidth, kFieldHeight),
            caption,
            nullptr,
            {},
            kNoEntry,
            button,
            QPoint(buttonX, buttonY)};
}

// Two positions are passed: first the caption label's, then the drop-down's. "fontSize" on the
// horizontal page has its label at (455, 91) and its drop-down at (507, 86), 58 wide.
constexpr ControlPlacement choice(std::string_view field, const char* name, const char* label,
                                  const char* caption, int labelX, int labelY, int x, int y,
                                  int width, int itemIndex) {
    return {
        PlacedControl::kField,  field,    name, QRect(x, y, width, kFieldHeight), caption, label,
        QPoint(labelX, labelY), itemIndex};
}

// Caption and label stay null, since the control is hidden. A selected-item field needs this row
// and a selector row with the same field name, one to hold the index and one to show it.
constexpr ControlPlacement store(std::string_view field, const char* name, int x, int y) {
    return {PlacedControl::kSelectedItemStore, field, name, QRect(x, y, kStoreWidth, kFieldHeight)};
}

// No itemIndex is passed, so it stays -1: the entry shown comes from the index in the store, not
// from the layout.
constexpr ControlPlacement selector(std::string_view field, const char* name, const char* label,
                                    const char* caption, int labelX, int labelY, int x, int y) {
    return {PlacedControl::kSelectedItemSelector,
            field,
            name,
            QRect(x, y, kSelectorWidth, kFieldHeight),
            caption,
            label,
            QPoint(labelX, labelY)};
}

// clang-format off
const std::array kHorizontalControls{
    colour("backgroundColor", "LabeledEdit1", "Background:", 116, 22, "BitBtn6", 203, 20),
    store("selectedItem", "leSelected", 242, 22),
    selector("selectedItem", "ComboBox1", "Label1", "Selected Item:", 278, 25, 360, 22),
    colour("textColor", "LabeledEdit2", "Text Color:", 116, 55, "BitBtn8", 203, 51),
    colour("activeBackgroundColor", "LabeledEdit3", "Active Background:", 116, 88, "BitBtn9", 203, 86),
    colour("activeTextColor", "LabeledEdit4", "Active Text Color:", 116, 121, "BitBtn10", 203, 119),
    choice("fontFamily", "ComboBox2", "Label2", "Font-family:", 290, 59, 360, 54, 205, 0),
    choice("fontStyle", "ComboBox3", "Label3", "font-style:", 297, 91, 360, 86, 83, 0),
    choice("fontSize", "ComboBox4", "Label4", "font-size:", 455, 91, 507, 86, 58, kNoEntry),
    choice("fontWeight", "ComboBox5", "Label5", "font-weight:", 297, 121, 360, 116, 83, kNoEntry),
    colour("borderColor", "LabeledEdit5", "Border Color:", 116, 153, "BitBtn11", 203, 151),
    choice("borderTopWidth", "ComboBox6", "Label6", "top:", 253, 159, 279, 154, 47, kNoEntry),
    choice("borderLeftWidth", "ComboBox7", "Label7", "left:", 333, 159, 359, 154, 47, kNoEntry),
    choice("borderBottomWidth", "ComboBox8", "Label8", "bottom:", 411, 159, 455, 154, 47, kNoEntry),
    choice("borderRightWidth", "ComboBox9", "Label9", "right:", 508, 158, 543, 153, 47, kNoEntry),
    colour("separatorColor", "LabeledEdit6", "Separator Color:", 116, 185, "BitBtn12", 203, 183),
    edit("className", "LabeledEdit19", "class: ", 360, 185, 81),
};

// Follows the horizontal table's grid but has no selected-item field: its store names no field,
// there is no selector row, and "width" and "padding" take the selector's place at y 22.
const std::array kVerticalControls{
    colour("backgroundColor", "LabeledEdit7", "Background:", 116, 22, "BitBtn23", 203, 20),
    store("", "Edit1", 242, 22),
    colour("textColor", "LabeledEdit8", "Text Color:", 116, 55, "BitBtn24", 203, 51),
    colour("activeBackgroundColor", "LabeledEdit9", "Active Background:", 116, 88, "BitBtn25", 203, 86),
    colour("activeTextColor", "LabeledEdit10", "Active Text Color:", 116, 121, "BitBtn26", 203, 119),
    choice("fontFamily", "ComboBox11", "Label14", "Font-family:", 296, 57, 360, 54, 205, 0),
    choice("fontStyle", "ComboBox12", "Label15", "font-style:", 302, 91, 360, 86, 83, 0),
    choice("fontSize", "ComboBox13", "Label16", "font-size:", 455, 91, 507, 86, 58, kNoEntry),
    choice("fontWeight", "ComboBox14", "Label17", "font-weight:", 294, 121, 360, 116, 83, kNoEntry),
    colour("borderColor", "LabeledEdit11", "Border Color:", 116, 153, "BitBtn27", 203, 151),
    choice("borderTopWidth", "ComboBox15", "Label18", "top:", 253, 159, 279, 154, 47, kNoEntry),
    choice("borderLeftWidth", "ComboBox16", "Label19", "left:", 333, 159, 359, 154, 47, 1),
    choice("borderBottomWidth", "ComboBox17", "Label20", "bottom:", 411, 159, 455, 154, 47, kNoEntry),
    choice("borderRightWidth", "ComboBox18", "Label21", "right:", 508, 158, 543, 153, 47, 1),
    colour("separatorColor", "LabeledEdit12", "Separator Color:", 116, 182, "BitBtn28", 203, 180),
    edit("width", "LabeledEdit13", "Width: ", 359, 22, 50),
    edit("padding", "LabeledEdit14", "padding: ", 507, 22, 58),
    edit("className", "LabeledEdit18", "class: ", 360, 185, 81),
};

// The right column starts at x 362 here, against 360 in the other tables, and "width" stands in
// the left column, below the text colour. Store and selector both name "selectedItem" though their
// rows are far apart.
const std::array kComboBoxControls{
    colour("backgroundColor", "LabeledEdit15", "Background:", 116, 22, "BitBtn32", 203, 20),
    store("selectedItem", "le2Selected", 242, 22),
    colour("textColor", "LabeledEdit16", "Text Color:", 116, 55, "BitBtn33", 203, 53),
    choice("fontFamily", "ComboBox10", "Label13", "Font-family:", 298, 59, 362, 56, 205, 0),
    choice("fontStyle", "ComboBox19", "Label24", "font-style:", 304, 93, 362, 88, 83, 0),
    choice("fontSize", "ComboBox20", "Label25", "font-size:", 457, 93, 509, 88, 58, kNoEntry),
    choice("fontWeight", "ComboBox21", "Label26", "font-weight:", 296, 123, 362, 118, 83, kNoEntry),
    edit("width", "LabeledEdit21", "Width: ", 116, 89, 50),
    selector("selectedItem", "ComboBox22", "Label27", "Selected Item:", 280, 27, 362, 24),
    edit("className", "LabeledEdit17", "class: ", 362, 165, 81),
};

// These names repeat the object names TForm1 gives the same tabs, labels and buttons, so a rename
// has to be made in both places.
const NestedTabs kHorizontalTabs{"TabSheet2", "PageControl2", "Standard Top-Menu",
                                 {"TabSheet3", "Label10", "Label11", "BitBtn19"}};
const NestedTabs kVerticalTabs{"TabSheet8", "PageControl4", "Standard Top-Menu",
                               {"TabSheet10", "Label22", "Label23", "BitBtn30"}};

// Each entry keeps only a span over its control table and a pointer to its tab row, so those are
// defined above it. The combo-box entry has no nested tabs: its page, "TabSheet11", is itself a
// tab of the main row.
const std::array kPlacements{
    TemplatePlacement{"horizontal", "MenuSettings1", "TabSheet4", &kHorizontalTabs,
                      "Panel3", "HORIZONTAL CSS MENU", "GroupBox2", QSize(607, 214), "BitBtn7",
                      kHorizontalControls},
    TemplatePlacement{"vertical", "VerticalMenu1", "TabSheet9", &kVerticalTabs,
                      "Panel7", "VERTICAL CSS MENU", "GroupBox6", QSize(607, 214), "BitBtn29",
                      kVerticalControls},
    TemplatePlacement{"combobox", "ComboBoxMenu1", "TabSheet11", nullptr,
                      "Panel8", "Combo-box menu", "GroupBox7", QSize(615, 204), "BitBtn31",
                      kComboBoxControls},
};
// clang-format on

} // namespace

// Compares ids exactly, including case, in table order; "vertical" fails on the first entry and
// returns the address of the second. An unknown id gives nullptr, which means the automatic form.
// The caller does not own the result, which stays valid as long as the program runs.
const TemplatePlacement* FindPlacement(std::string_view templateId) {
    // The loop variable has to be a reference: with a copy, the address returned would be that of
    // a local that is gone after the return.
    for (const TemplatePlacement& placement : kPlacements) {
        if (placement.templateId == templateId) {
            return &placement;
        }
    }
    return nullptr;
}

} // namespace larkspan::ui
