/*
 * Describes three menu settings pages as constant tables of rows and turns such a table into live
 * widgets on a tab sheet. BuildPage() makes the banner, group box and "Refresh" button, then runs
 * each row through buildControl(), which creates the widget and files it in the BuiltPage list
 * that suits its kind. Row order matters throughout: it sets the keyboard order, lets a colour
 * button find the field built before it, and keeps controls in step with the rows. ControlText()
 * and StoredIndex() later read the values back out of the widgets.
 */
#include "ui/settings_pages.h"

#include "ui/color_picking.h"
#include "ui/layout_support.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <array>

namespace larkspan::ui {

namespace {

// Returns the widget it was given, so creating and naming fit in one expression. The object name
// is more than a label: colour buttons find their field by it.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

constexpr int kFieldHeight = 21;
constexpr int kColourButtonWidth = 35;
constexpr int kColourButtonHeight = 25;
constexpr int kBannerHeight = 23;
// Gap between a labelled edit's caption and its field.
constexpr int kCaptionGap = 3;

// Row makers, so that each page table reads like the layout it describes.
template <typename S>
constexpr SettingsRow<S> edit(const char* name, const char* caption, int x, int y, int width,
                              const char* text, std::string S::*feeds) {
    // The values follow the member order of ControlRow. There is no label name or label position,
    // because labelledEditCaption() derives both from the field.
    return {{name, ControlKind::LabelledEdit, caption, nullptr, 0, 0, x, y, width, kFieldHeight,
             text, ChoiceList::None, -1, nullptr},
            feeds};
}

// The button feeds no setting itself; the text of the edit called field carries the value. Its row
// must come after that edit's row, since the edit is looked up while the button is being built.
template <typename S>
constexpr SettingsRow<S> colour(const char* name, int x, int y, const char* field) {
    return {{name, ControlKind::ColourButton, nullptr, nullptr, 0, 0, x, y, kColourButtonWidth,
             kColourButtonHeight, nullptr, ChoiceList::None, -1, field},
            nullptr};
}

// The starting text "0" is what StoredIndex() reads as index 0 until something else is written.
template <typename S> constexpr SettingsRow<S> hidden(const char* name, int x, int y) {
    return {{name, ControlKind::HiddenEdit, nullptr, nullptr, 0, 0, x, y, 23, kFieldHeight, "0",
             ChoiceList::None, -1, nullptr},
            nullptr};
}

template <typename S>
constexpr SettingsRow<S> selector(const char* name, const char* label, const char* caption,
                                  int labelX, int labelY, int x, int y) {
    // The list starts with "[none]" as its one entry, and item index 0 selects it.
    return {{name, ControlKind::DropDownList, caption, label, labelX, labelY, x, y, 205,
             kFieldHeight, "[none]", ChoiceList::None, 0, nullptr},
            nullptr};
}

template <typename S>
constexpr SettingsRow<S> drop(const char* name, const char* label, const char* caption, int labelX,
                              int labelY, int x, int y, int width, const char* text,
                              ChoiceList choices, int itemIndex, std::string S::*feeds) {
    // The text and itemIndex are separate on purpose: the field can show a text while no list
    // entry is current.
    return {{name, ControlKind::EditableDropDown, caption, label, labelX, labelY, x, y, width,
             kFieldHeight, text, choices, itemIndex, nullptr},
            feeds};
}

constexpr ChoiceList kFamily = ChoiceList::FontFamily;
constexpr ChoiceList kStyle = ChoiceList::FontStyle;
constexpr ChoiceList kSize = ChoiceList::FontSize;
constexpr ChoiceList kWeight = ChoiceList::FontWeight;
constexpr ChoiceList kBorder = ChoiceList::BorderWidth;
// Starts a drop-down with no current entry, although its field still shows the row's text.
constexpr int kNone = -1;
// Same text as entry 0 of FontFamilyChoices(), which is why the font family rows pair it with item
// index 0; change the two together.
constexpr const char* kFamilyText = "Arial, Helvetica, sans-serif";

using H = HorizontalMenuSettings;
using V = VerticalMenuSettings;
using C = ComboBoxMenuSettings;

// clang-format off
const std::array<SettingsRow<H>, 23> kHorizontalRows{{
    edit<H>("LabeledEdit1", "Background:", 116, 22, 81, "#000000", &H::backgroundColor),
    colour<H>("BitBtn6", 203, 20, "LabeledEdit1"),
    hidden<H>("leSelected", 242, 22),
    selector<H>("ComboBox1", "Label1", "Selected Item:", 278, 25, 360, 22),
    edit<H>("LabeledEdit2", "Text Color:", 116, 55, 81, "#FFFFFF", &H::textColor),
    colour<H>("BitBtn8", 203, 51, "LabeledEdit2"),
    edit<H>("LabeledEdit3", "Active Background:", 116, 88, 81, "#008000", &H::activeBackgroundColor),
    colour<H>("BitBtn9", 203, 86, "LabeledEdit3"),
    edit<H>("LabeledEdit4", "Active Text Color:", 116, 121, 81, "#FFFF00", &H::activeTextColor),
    colour<H>("BitBtn10", 203, 119, "LabeledEdit4"),
    drop<H>("ComboBox2", "Label2", "Font-family:", 290, 59, 360, 54, 205, kFamilyText, kFamily, 0, &H::fontFamily),
    drop<H>("ComboBox3", "Label3", "font-style:", 297, 91, 360, 86, 83, "normal", kStyle, 0, &H::fontStyle),
    drop<H>("ComboBox4", "Label4", "font-size:", 455, 91, 507, 86, 58, "12px", kSize, kNone, &H::fontSize),
    drop<H>("ComboBox5", "Label5", "font-weight:", 297, 121, 360, 116, 83, "bold", kWeight, kNone, &H::fontWeight),
    edit<H>("LabeledEdit5", "Border Color:", 116, 153, 81, "#000000", &H::borderColor),
    colour<H>("BitBtn11", 203, 151, "LabeledEdit5"),
    drop<H>("ComboBox6", "Label6", "top:", 253, 159, 279, 154, 47, "1px", kBorder, kNone, &H::borderTopWidth),
    drop<H>("ComboBox7", "Label7", "left:", 333, 159, 359, 154, 47, "0", kBorder, kNone, &H::borderLeftWidth),
    drop<H>("ComboBox8", "Label8", "bottom:", 411, 159, 455, 154, 47, "1px", kBorder, kNone, &H::borderBottomWidth),
    drop<H>("ComboBox9", "Label9", "right:", 508, 158, 543, 153, 47, "0", kBorder, kNone, &H::borderRightWidth),
    edit<H>("LabeledEdit6", "Separator Color:", 116, 185, 81, "#000000", &H::separatorColor),
    colour<H>("BitBtn12", 203, 183, "LabeledEdit6"),
    edit<H>("LabeledEdit19", "class: ", 360, 185, 81, "h_mnu_01", &H::className),
}};

// The array size must equal the number of rows. With too few rows the rest would be filled with
// null names and still be built, while too many do not compile. All four border widths show "1px",
// but only left and right start on entry 1 of the list; top and bottom start on none.
const std::array<SettingsRow<V>, 24> kVerticalRows{{
    edit<V>("LabeledEdit7", "Background:", 116, 22, 81, "#000000", &V::backgroundColor),
    colour<V>("BitBtn23", 203, 20, "LabeledEdit7"),
    hidden<V>("Edit1", 242, 22),
    edit<V>("LabeledEdit8", "Text Color:", 116, 55, 81, "#FFFFFF", &V::textColor),
    colour<V>("BitBtn24", 203, 51, "LabeledEdit8"),
    edit<V>("LabeledEdit9", "Active Background:", 116, 88, 81, "#008000", &V::activeBackgroundColor),
    colour<V>("BitBtn25", 203, 86, "LabeledEdit9"),
    edit<V>("LabeledEdit10", "Active Text Color:", 116, 121, 81, "#FFFF00", &V::activeTextColor),
    colour<V>("BitBtn26", 203, 119, "LabeledEdit10"),
    drop<V>("ComboBox11", "Label14", "Font-family:", 296, 57, 360, 54, 205, kFamilyText, kFamily, 0, &V::fontFamily),
    drop<V>("ComboBox12", "Label15", "font-style:", 302, 91, 360, 86, 83, "normal", kStyle, 0, &V::fontStyle),
    drop<V>("ComboBox13", "Label16", "font-size:", 455, 91, 507, 86, 58, "12px", kSize, kNone, &V::fontSize),
    drop<V>("ComboBox14", "Label17", "font-weight:", 294, 121, 360, 116, 83, "bold", kWeight, kNone, &V::fontWeight),
    edit<V>("LabeledEdit11", "Border Color:", 116, 153, 81, "#FF0000", &V::borderColor),
    colour<V>("BitBtn27", 203, 151, "LabeledEdit11"),
    drop<V>("ComboBox15", "Label18", "top:", 253, 159, 279, 154, 47, "1px", kBorder, kNone, &V::borderTopWidth),
    drop<V>("ComboBox16", "Label19", "left:", 333, 159, 359, 154, 47, "1px", kBorder, 1, &V::borderLeftWidth),
    drop<V>("ComboBox17", "Label20", "bottom:", 411, 159, 455, 154, 47, "1px", kBorder, kNone, &V::borderBottomWidth),
    drop<V>("ComboBox18", "Label21", "right:", 508, 158, 543, 153, 47, "1px", kBorder, 1, &V::borderRightWidth),
    edit<V>("LabeledEdit12", "Separator Color:", 116, 182, 81, "#FF0000", &V::separatorColor),
    colour<V>("BitBtn28", 203, 180, "LabeledEdit12"),
    edit<V>("LabeledEdit13", "Width: ", 359, 22, 50, "200px", &V::width),
    edit<V>("LabeledEdit14", "padding: ", 507, 22, 58, "3px", &V::padding),
    edit<V>("LabeledEdit18", "class: ", 360, 185, 81, "v_mnu_01", &V::className),
}};

// The selector stands next to last here, so the keyboard reaches it after the fonts and the width,
// whereas the horizontal table has it fourth.
const std::array<SettingsRow<C>, 12> kComboBoxRows{{
    edit<C>("LabeledEdit15", "Background:", 116, 22, 81, "#000000", &C::backgroundColor),
    colour<C>("BitBtn32", 203, 20, "LabeledEdit15"),
    hidden<C>("le2Selected", 242, 22),
    edit<C>("LabeledEdit16", "Text Color:", 116, 55, 81, "#FFFFFF", &C::textColor),
    colour<C>("BitBtn33", 203, 53, "LabeledEdit16"),
    drop<C>("ComboBox10", "Label13", "Font-family:", 298, 59, 362, 56, 205, kFamilyText, kFamily, 0, &C::fontFamily),
    drop<C>("ComboBox19", "Label24", "font-style:", 304, 93, 362, 88, 83, "normal", kStyle, 0, &C::fontStyle),
    drop<C>("ComboBox20", "Label25", "font-size:", 457, 93, 509, 88, 58, "12px", kSize, kNone, &C::fontSize),
    drop<C>("ComboBox21", "Label26", "font-weight:", 296, 123, 362, 118, 83, "bold", kWeight, kNone, &C::fontWeight),
    edit<C>("LabeledEdit21", "Width: ", 116, 89, 50, "200px", &C::width),
    selector<C>("ComboBox22", "Label27", "Selected Item:", 280, 27, 362, 24),
    edit<C>("LabeledEdit17", "class: ", 362, 165, 81, "cb_mnu_01", &C::className),
}};

// The last value decides where "Refresh" comes in the keyboard order: after the controls on the
// first two pages, before them on the combo-box page.
const PageFrame kHorizontalFrame{"Panel3", "HORIZONTAL CSS MENU", "GroupBox2", 607, 214, "BitBtn7", false};
const PageFrame kVerticalFrame{"Panel7", "VERTICAL CSS MENU", "GroupBox6", 607, 214, "BitBtn29", false};
const PageFrame kComboBoxFrame{"Panel8", "Combo-box menu", "GroupBox7", 615, 204, "BitBtn31", true};
// clang-format on

QLabel* buildBanner(QWidget* sheet, const PageFrame& frame) {
    auto* banner = named(new QLabel(QLatin1String(frame.bannerCaption), sheet), frame.banner);
    banner->setGeometry(0, 0, frame.groupWidth, kBannerHeight);
    banner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    banner->setLineWidth(1);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFont(windowFont(8, true));
    // A child label normally lets its parent show through; without this the black Window colour
    // set below would not be painted.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::yellow);
    banner->setPalette(palette);
    return banner;
}

// A caption label placed by its own position, sized to its text.
QLabel* captionLabel(QWidget* group, const ControlRow& row, QWidget* field) {
    auto* label = named(new QLabel(QLatin1String(row.caption), group), row.labelName);
    // The table gives no size for the label, so it takes the size its text needs in the current
    // font.
    label->adjustSize();
    label->move(row.labelX, row.labelY);
    label->setBuddy(field);
    return label;
}

// The caption of a labelled edit: right edge kCaptionGap left of the field, centred on it.
QLabel* labelledEditCaption(QWidget* group, const ControlRow& row, QLineEdit* field) {
    // The name is the field's own with "Label" added, such as "LabeledEdit1Label". It is kept in a
    // local variable so that the pointer from constData() stays valid during the call below.
    const QByteArray name = QByteArray(row.name) + "Label";
    auto* label = named(new QLabel(QLatin1String(row.caption), group), name.constData());
    label->adjustSize();
    // Needs the adjusted size from the line above. For a field at x 116, y 22 and height 21, a
    // caption 60 wide and 13 high goes to x = 116 - 3 - 60 = 53 and y = 22 + 8 / 2 = 26.
    label->move(row.x - kCaptionGap - label->width(), row.y + (row.height - label->height()) / 2);
    label->setBuddy(field);
    return label;
}

// Builds the widget for one row as a child of group and also registers it in page by its role. The
// widget is returned so that BuildPage() can add exactly one entry per row; BuildSettingsPage()
// relies on controls[i] belonging to rows[i] when it links fields to settings.
QWidget* buildControl(QGroupBox* group, const ControlRow& row, BuiltPage& page) {
    const QRect geometry(row.x, row.y, row.width, row.height);
    switch (row.kind) {
    case ControlKind::LabelledEdit: {
        auto* field = named(new QLineEdit(QLatin1String(row.initialText), group), row.name);
        field->setGeometry(geometry);
        labelledEditCaption(group, row, field);
        page.textFields.push_back(field);
        return field;
    }
    case ControlKind::ColourButton: {
        auto* button = named(new QPushButton(group), row.name);
        button->setGeometry(geometry);
        button->setIcon(ColourButtonIcon());
        button->setIconSize(QSize(17, 17));
        // Finds only what is already built: BitBtn6 gets LabeledEdit1 because that row comes
        // first. The search stays inside this group, so the names of the other pages play no part.
        auto* field = group->findChild<QLineEdit*>(QLatin1String(row.colourOf));
        Q_ASSERT(field != nullptr);
        page.colourButtons.emplace_back(button, field);
        return button;
    }
    case ControlKind::HiddenEdit: {
        auto* store = named(new QLineEdit(QLatin1String(row.initialText), group), row.name);
        store->setGeometry(geometry);
        store->setReadOnly(true);
        store->setEnabled(false);
        // Hidden explicitly, so that showing the sheet later does not bring it into view along
        // with its siblings.
        store->setVisible(false);
        page.selectedStore = store;
        return store;
    }
    case ControlKind::DropDownList: {
        auto* list = named(new QComboBox(group), row.name);
        list->setGeometry(geometry);
        // The entry has to exist before index 0 can be made current.
        list->addItem(QLatin1String(row.initialText));
        list->setCurrentIndex(row.itemIndex);
        captionLabel(group, row, list);
        page.selector = list;
        return list;
    }
    case ControlKind::EditableDropDown: {
        auto* box = named(new SettingsComboBox(group), row.name);
        box->setGeometry(geometry);
        // Must come before the completer and the edit text are set, since both act on the line
        // edit that this call creates.
        box->setEditable(true);
        // The field takes any text: nothing is completed, and Return adds no entry.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        box->addItems(Entries(row.choices));
        // Filling an empty combo box makes its first entry current, so a row with -1 has to reset
        // the index after the entries are added.
        box->setCurrentIndex(row.itemIndex);
        // Comes last because changing the current index rewrites the field. A font size row has
        // index -1, which clears the text, and "12px" is then put in with no entry current.
        box->setEditText(QLatin1String(row.initialText));
        captionLabel(group, row, box);
        page.textFields.push_back(box);
        page.choiceLists.push_back(box);
        return box;
    }
    }
    return nullptr;
}

} // namespace

// The flags describe only the time inside the base class call, during which the activation signal
// is raised; the rollbacks restore the old values on every way out. For Down, handlingKey() is
// true and raisesNoChoice() false, so stepping to an entry counts as a choice. For Return both are
// true.
void SettingsComboBox::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback handling(handlingKey_, true);
    // Keeps a value of true set by an outer handler, so that a nested key press cannot turn it
    // off.
    const QScopedValueRollback typing(typing_, typing_ || event->key() == Qt::Key_Return ||
                                                   event->key() == Qt::Key_Enter);
    QComboBox::keyPressEvent(event);
}

// The base class may raise an activation when the text equals an entry; a slot that runs during
// this call can tell from raisesNoChoice() that nobody picked from the list.
void SettingsComboBox::focusOutEvent(QFocusEvent* event) {
    const QScopedValueRollback typing(typing_, true);
    QComboBox::focusOutEvent(event);
}

QStringList FontFamilyChoices() {
    return {QStringLiteral("Arial, Helvetica, sans-serif"),
            QStringLiteral("Verdana, Arial, Helvetica, sans-serif"),
            QStringLiteral("Times New Roman, Times, serif"),
            QStringLiteral("Times, Times New Roman, serif"),
            QStringLiteral("Courier New, Courier, monospace"),
            QStringLiteral("Georgia, Times New Roman, serif")};
}

// The tables start on index 0, so "normal" has to stay first.
QStringList FontStyleChoices() {
    return {QStringLiteral("normal"), QStringLiteral("italic"), QStringLiteral("oblique")};
}

QStringList FontSizeChoices() {
    return {QStringLiteral("8px"),     QStringLiteral("10px"),     QStringLiteral("12px"),
            QStringLiteral("14px"),    QStringLiteral("16px"),     QStringLiteral("18px"),
            QStringLiteral("24px"),    QStringLiteral("36px"),     QStringLiteral("smaller"),
            QStringLiteral("larger"),  QStringLiteral("xx-small"), QStringLiteral("x-small"),
            QStringLiteral("small"),   QStringLiteral("medium"),   QStringLiteral("large"),
            QStringLiteral("x-large"), QStringLiteral("xx-large")};
}

QStringList FontWeightChoices() {
    return {QStringLiteral("normal"), QStringLiteral("bold"), QStringLiteral("bolder"),
            QStringLiteral("lighter")};
}

// The vertical page refers to "1px" as index 1, so a new entry put before it would shift that
// row's starting choice.
QStringList BorderWidthChoices() {
    return {QStringLiteral("0"), QStringLiteral("1px"), QStringLiteral("2px")};
}

// None yields an empty list and belongs to the row kinds that do not fill themselves from a choice
// list.
QStringList Entries(ChoiceList list) {
    switch (list) {
    case ChoiceList::None:
        return {};
    case ChoiceList::FontFamily:
        return FontFamilyChoices();
    case ChoiceList::FontStyle:
        return FontStyleChoices();
    case ChoiceList::FontSize:
        return FontSizeChoices();
    case ChoiceList::FontWeight:
        return FontWeightChoices();
    case ChoiceList::BorderWidth:
        return BorderWidthChoices();
    }
    return {};
}

// A null control, or one that is neither a line edit nor a combo box, gives an empty string. For
// an editable drop-down the result is what stands in the field, whether or not it matches an
// entry.
QString ControlText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        return box->currentText();
    }
    return {};
}

// Never fails: a null store, an empty text, a word or a number too large for int all give 0.
// Negative numbers pass through, so "-1" gives -1. The base is fixed at 10, so "010" is ten and
// "0x10" is no number.
int StoredIndex(const QLineEdit* store) {
    if (store == nullptr) {
        return 0;
    }
    bool ok = false;
    const int value = store->text().toInt(&ok, 10);
    return ok ? value : 0;
}

// The widgets belong to sheet through their parents, and the returned BuiltPage only points at
// them, so it must not be used after the sheet is gone. Each name in rows should be unique within
// the page, as lookups go by name.
BuiltPage BuildPage(QWidget* sheet, const PageFrame& frame, std::span<const ControlRow> rows) {
    BuiltPage page;
    page.sheet = sheet;
    page.banner = buildBanner(sheet, frame);

    page.group = named(new QGroupBox(QStringLiteral(" Menu Settings: "), sheet), frame.groupBox);
    page.group->setGeometry(0, kBannerHeight, frame.groupWidth, frame.groupHeight);

    page.refresh = named(new QPushButton(sheet->style()->standardIcon(QStyle::SP_BrowserReload),
                                         QStringLiteral("Refresh"), sheet),
                         frame.refreshButton);
    page.refresh->setIconSize(QSize(16, 16));
    // Placed on the sheet, not in the group: the taller groups end at 23 + 214 = 237, one pixel
    // above the button.
    page.refresh->setGeometry(8, 238, 88, 25);

    // One entry is added per row, in row order; skipping a row here would shift the links between
    // controls and settings.
    for (const ControlRow& row : rows) {
        page.controls.push_back(buildControl(page.group, row, page));
    }

    // A hidden edit stores a selected item only on a page with a selector; the vertical page's
    // Edit1 is read by nothing.
    if (page.selector == nullptr) {
        page.selectedStore = nullptr;
    }

    // Banner and group box span the page's width whatever the window's size.
    auto* anchors = new RightAnchors(sheet, frame.groupWidth);
    anchors->stretch(page.banner);
    anchors->stretch(page.group);

    // Keyboard order: the group's controls in row order, and the "Refresh" button before or
    // after them; the banner takes no focus.
    std::vector<QWidget*> order;
    if (frame.refreshFirstInKeyboardOrder) {
        order.push_back(page.refresh);
    }
    order.insert(order.end(), page.controls.begin(), page.controls.end());
    if (!frame.refreshFirstInKeyboardOrder) {
        order.push_back(page.refresh);
    }
    // Links neighbours pairwise from front to back, so A, B, C becomes A to B, then B to C. The
    // hidden edit is part of the chain but is passed over when tabbing, since it is neither
    // visible nor enabled.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    return page;
}

const PageFrame& HorizontalPageFrame() {
    return kHorizontalFrame;
}
const PageFrame& VerticalPageFrame() {
    return kVerticalFrame;
}
const PageFrame& ComboBoxPageFrame() {
    return kComboBoxFrame;
}
// The span views the static table without copying it, so it stays valid for as long as the program
// runs. Its element type names the settings record, which is how BuildSettingsPage() gets a page
// whose read() returns that record.
std::span<const SettingsRow<HorizontalMenuSettings>> HorizontalPageRows() {
    return kHorizontalRows;
}
std::span<const SettingsRow<VerticalMenuSettings>> VerticalPageRows() {
    return kVerticalRows;
}
std::span<const SettingsRow<ComboBoxMenuSettings>> ComboBoxPageRows() {
    return kComboBoxRows;
}

} // namespace larkspan::ui
