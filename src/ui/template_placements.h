#pragma once

// Hand-made layouts of template settings pages: where each field's control stands, its caption
// and name, and the controls that serve a field without holding its text. A template without
// a placement gets an automatic form (see TemplatePage).

#include <QPoint>
#include <QRect>
#include <QSize>
#include <span>
#include <string_view>

namespace larkspan::ui {

enum class PlacedControl {
    // The control that holds the field's text, chosen by the field's kind: a line edit with its
    // caption to its left for a colour (with its colour button), length or text field, an
    // editable drop-down with a caption label of its own for a choice field.
    kField,
    // The hidden, disabled, read-only edit that holds a selected-item field's index; with no
    // field, an edit that holds "0" and serves nothing.
    kSelectedItemStore,
    // The drop-down that offers "[none]" and the item captions for a selected-item field.
    kSelectedItemSelector,
};

// One control of a placed page. Positions are inside the page's group box.
struct ControlPlacement {
    PlacedControl control;
    std::string_view field; // the field it edits or serves; empty for an unused store
    const char* name;
    QRect geometry;
    const char* caption = nullptr;
    // A caption label placed at labelPosition; nullptr for a caption left of the field, named
    // after it with "Label" added.
    const char* labelName = nullptr;
    QPoint labelPosition = {};
    // The entry an editable drop-down shows first; -1 for none.
    int itemIndex = -1;
    // A colour field's button, right of it.
    const char* colourButton = nullptr;
    QPoint colourButtonPosition = {};
};

// A "More to Come..." sheet beside a settings page.
struct MoreToComeSheet {
    const char* name;
    const char* firstLabel;
    const char* secondLabel;
    const char* homePageButton;
};

// A tab row inside the template's tab, holding its settings page and a "More to Come..." sheet.
struct NestedTabs {
    const char* tabName; // the template's tab, holding the row
    const char* rowName;
    const char* pageCaption;
    MoreToComeSheet moreToCome;
};

// The x inside a placed page's group box that parts its left column of colour fields from the
// right column.
constexpr int kPlacedColumnEdge = 240;

struct TemplatePlacement {
    std::string_view templateId;
    const char* menuEntry; // the File menu entry
    const char* pageName;
    const NestedTabs* nestedTabs; // nullptr: the settings page is the template's tab itself
    const char* banner;
    const char* bannerCaption;
    const char* groupBox;
    QSize groupSize;
    const char* refreshButton;
    // Keyboard order is reading order (see ReadingOrder), whatever the order here.
    std::span<const ControlPlacement> controls;
};

// The placement of the template with this id, or nullptr.
const TemplatePlacement* FindPlacement(std::string_view templateId);

} // namespace larkspan::ui
