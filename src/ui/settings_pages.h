#pragma once

// The three settings pages: one table of rows per page, built into its tab page, and read back
// into the template's settings record.

#include "generator/menu_settings.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QFocusEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace larkspan::ui {

// The entry lists of the editable drop-downs.
QStringList FontFamilyChoices();
QStringList FontStyleChoices();
QStringList FontSizeChoices();
QStringList FontWeightChoices();
QStringList BorderWidthChoices();

// An editable drop-down of a settings page. Its text is the value. Only choosing an entry from
// its list (or stepping through the entries with the arrow keys or the wheel) is a choice:
// QComboBox also reports an activation when Return is pressed in its field or the field loses
// the focus while its text equals an entry, and those are typing (see raisesNoChoice()).
class SettingsComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // True while a key press is being handled by the drop-down itself.
    bool handlingKey() const { return handlingKey_; }
    // True while Return or Enter or a change of focus is being handled: an activation raised
    // now is no choice.
    bool raisesNoChoice() const { return typing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool handlingKey_ = false;
    bool typing_ = false;
};

enum class ControlKind {
    LabelledEdit,     // QLineEdit with a caption label to its left
    ColourButton,     // small image button right of a colour field
    HiddenEdit,       // never visible, disabled, read-only; holds a selected-item index
    DropDownList,     // non-editable QComboBox: the selected-item selector
    EditableDropDown, // editable QComboBox: the text is the value
};

enum class ChoiceList { None, FontFamily, FontStyle, FontSize, FontWeight, BorderWidth };

QStringList Entries(ChoiceList list);

// One control of a page. Positions are inside the page's group box.
struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* caption;   // caption of a labelled edit, or the text of labelName
    const char* labelName; // a separate caption label, or nullptr
    int labelX;
    int labelY;
    int x;
    int y;
    int width;
    int height;
    const char* initialText;
    ChoiceList choices;
    int itemIndex;        // starting item index of a drop-down; -1 for none
    const char* colourOf; // the field a colour button writes, or nullptr
};

// A row and the settings field its text feeds (nullptr when it feeds none).
template <typename Settings> struct SettingsRow {
    ControlRow control;
    std::string Settings::*feeds = nullptr;
};

// The frame every settings page shares: banner, " Menu Settings: " group box, "Refresh" button.
struct PageFrame {
    const char* banner;
    const char* bannerCaption;
    const char* groupBox;
    int groupWidth;
    int groupHeight;
    const char* refreshButton;
    bool refreshFirstInKeyboardOrder;
};

// The controls of one built page that the window drives.
struct BuiltPage {
    QWidget* sheet = nullptr;
    QLabel* banner = nullptr;
    QGroupBox* group = nullptr;
    QPushButton* refresh = nullptr;
    QLineEdit* selectedStore = nullptr; // leSelected or le2Selected; nullptr on the vertical page
    QComboBox* selector = nullptr;      // ComboBox1 or ComboBox22; nullptr on the vertical page
    // The settings text fields that show the refresh notice when a key is pressed in them.
    std::vector<QWidget*> textFields;
    // The editable drop-downs, whose list choice rebuilds the page.
    std::vector<SettingsComboBox*> choiceLists;
    // Colour buttons with the field each one writes.
    std::vector<std::pair<QPushButton*, QLineEdit*>> colourButtons;
    // Every control by row, in keyboard order.
    std::vector<QWidget*> controls;
};

// The text a settings control holds: a line edit's text or an editable drop-down's field.
QString ControlText(const QWidget* control);

// Builds the frame and the rows' controls into sheet. Rows come in keyboard order.
BuiltPage BuildPage(QWidget* sheet, const PageFrame& frame, std::span<const ControlRow> rows);

template <typename Settings> struct SettingsPage : BuiltPage {
    std::vector<std::pair<QWidget*, std::string Settings::*>> fields;

    // Every text field's current text, unchanged, and selectedItem from the hidden store.
    Settings read() const {
        Settings settings;
        for (const auto& [control, field] : fields) {
            settings.*field = ControlText(control).toStdString();
        }
        if constexpr (requires { settings.selectedItem; }) {
            settings.selectedItem = storedIndex();
        }
        return settings;
    }

    // The hidden store's decimal text as a signed integer (0 when it holds no number).
    int storedIndex() const;
};

template <typename Settings>
SettingsPage<Settings> BuildSettingsPage(QWidget* sheet, const PageFrame& frame,
                                         std::span<const SettingsRow<Settings>> rows) {
    std::vector<ControlRow> controls;
    controls.reserve(rows.size());
    for (const auto& row : rows) {
        controls.push_back(row.control);
    }
    SettingsPage<Settings> page;
    static_cast<BuiltPage&>(page) = BuildPage(sheet, frame, controls);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].feeds != nullptr) {
            page.fields.emplace_back(page.controls[i], rows[i].feeds);
        }
    }
    return page;
}

int StoredIndex(const QLineEdit* store);

template <typename Settings> int SettingsPage<Settings>::storedIndex() const {
    return StoredIndex(selectedStore);
}

// The three pages' frames and tables.
const PageFrame& HorizontalPageFrame();
const PageFrame& VerticalPageFrame();
const PageFrame& ComboBoxPageFrame();
std::span<const SettingsRow<HorizontalMenuSettings>> HorizontalPageRows();
std::span<const SettingsRow<VerticalMenuSettings>> VerticalPageRows();
std::span<const SettingsRow<ComboBoxMenuSettings>> ComboBoxPageRows();

} // namespace larkspan::ui
