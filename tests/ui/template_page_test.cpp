// The settings pages: for the three first templates their placed controls, start texts, choice
// lists and item indexes, layout and keyboard order; for a template without a placement the
// automatic form; for both, reading the controls into the template's field values.

#include "generator/template_registry.h"
#include "pages_test_support.h"
#include "ui/color_dialog.h"
#include "ui/template_placements.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>

using larkspan::test::pageOf;
using larkspan::test::ShownWindow;
using larkspan::test::templateOf;
using enum larkspan::test::Template;

namespace {

// The lists below are compared with a box's entries as a whole, so order and spelling count as
// much as content. These entries hold commas and blanks themselves, which is why they are written
// out one by one instead of being split from one string.
const QStringList kFamilies{QStringLiteral("Arial, Helvetica, sans-serif"),
                            QStringLiteral("Verdana, Arial, Helvetica, sans-serif"),
                            QStringLiteral("Times New Roman, Times, serif"),
                            QStringLiteral("Times, Times New Roman, serif"),
                            QStringLiteral("Courier New, Courier, monospace"),
                            QStringLiteral("Georgia, Times New Roman, serif")};
const QStringList kStyles{QStringLiteral("normal"), QStringLiteral("italic"),
                          QStringLiteral("oblique")};
// The two literals join into one string before the split, and the blank after "larger" keeps that
// word apart from "xx-small". The split gives 17 entries, with "12px" at index 2.
const QStringList kSizes = QStringLiteral("8px 10px 12px 14px 16px 18px 24px 36px smaller larger "
                                          "xx-small x-small small medium large x-large xx-large")
                               .split(QLatin1Char(' '));
const QStringList kWeights{QStringLiteral("normal"), QStringLiteral("bold"),
                           QStringLiteral("bolder"), QStringLiteral("lighter")};
const QStringList kBorders{QStringLiteral("0"), QStringLiteral("1px"), QStringLiteral("2px")};
// The drop-down table recognises a selector by the address of this very object, so a row for a
// selector has to pass kSelector itself and not an equal list.
const QStringList kSelector{QStringLiteral("[none]")};

// The template's defaults with the named fields set to other texts.
larkspan::FieldValues
defaultsWith(int which, std::initializer_list<std::pair<const char*, const char*>> changes) {
    const larkspan::MenuTemplate& menuTemplate = templateOf(which);
    larkspan::FieldValues values = menuTemplate.defaults();
    for (const auto& [field, value] : changes) {
        // Both value() and at() throw for a field the template does not have, so a misspelt name
        // in a test ends it instead of leaving the expected values at their defaults.
        values.at(menuTemplate.fieldIndex(field).value()) = value;
    }
    return values;
}

// Lives as long as the program, so a template built from it stays valid whether it copies the
// choices or only refers to them.
const std::array<std::string_view, 3> kDemoSizes{"small", "medium", "large"};

// A template without a placement, one field of every kind.
larkspan::MenuTemplate demoTemplate() {
    using larkspan::FieldKind;
    // The order of the fields is relied on below: it is the order of the values a page returns and
    // the order in which Tab visits the automatic form. The id "demo" starts the object names of
    // the page's widgets, such as demo_width and demoRefresh.
    return larkspan::MenuTemplate("demo", "Demo Menu",
                                  {{"backgroundColor", FieldKind::kColour, "#102030", {}},
                                   {"fontSize", FieldKind::kChoice, "medium", kDemoSizes},
                                   {"width", FieldKind::kLength, "10em", {}},
                                   {"className", FieldKind::kText, "demo", {}},
                                   {"selectedItem", FieldKind::kSelectedItem, "0", {}}},
                                  [](larkspan::MenuItems, const larkspan::FieldValues&) {
                                      // An empty result is enough, because the tests of this
                                      // template look at controls, values and signals and not at a
                                      // generated menu.
                                      return larkspan::GeneratedCode{};
                                  });
}

// The names of order's widgets in the order Tab reaches them, starting from the first; only
// widgets named in order are listed.
QStringList keyboardOrder(const QWidget* root, const QStringList& order) {
    // The search starts at the widget named first in order, so order must not be empty. If that
    // widget does not exist the result is an empty list, and the caller's comparison fails with a
    // readable difference instead of a crash.
    QStringList found;
    QWidget* first = root->findChild<QWidget*>(order.first());
    if (first == nullptr) {
        return found;
    }
    QWidget* w = first;
    do {
        if (order.contains(w->objectName())) {
            found << w->objectName();
        }
        // The focus chain is a ring that also runs through containers, labels and widgets of other
        // pages, hence the filter on names. The walk ends when it is back at the start or has
        // found as many names as were asked for; a listed widget that is missing from the ring
        // therefore gives a shorter list and not an endless loop.
        w = w->nextInFocusChain();
    } while (w != first && found.size() < order.size());
    return found;
}

// The page of demoTemplate(), shown on its own.
struct DemoPage {
    // The order of the members matters. The page is built from demo and its callback hands out the
    // address of colours, so both are declared before it: they exist when it is constructed and
    // are destroyed after it. The callback holds this, so a DemoPage must stay where it was
    // created; the tests use it as a local variable.
    larkspan::MenuTemplate demo = demoTemplate();
    larkspan::ui::ColorDialog colours{nullptr};
    larkspan::ui::TemplatePage page{demo, nullptr, [this] { return &colours; }};

    DemoPage() {
        // The size is set before the page is shown, so that its first layout already has it. One
        // test needs it as well: the Refresh button must end within these 292 pixels of height.
        // Waiting for the window to be exposed lets the tests check visibility and positions
        // straight away.
        page.resize(615, 292);
        page.show();
        (void)QTest::qWaitForWindowExposed(&page);
    }
    template <typename W = QWidget> W* find(const char* name) const {
        return page.findChild<W*>(QLatin1String(name));
    }
};

} // namespace

// Placed pages are tested in one window shared by the whole class, the automatic form in a fresh
// DemoPage for each test or data row. Qt Test runs the slots in the order they are declared, and
// the tests of start texts come before the ones that type. A test that changes a shared control
// and is followed by others reading the same field has to put the start text back, or those fail
// for a reason that is not theirs.
class TemplatePageTest : public QObject {
    Q_OBJECT

private slots:
    // Building the window once keeps the many data rows quick, at the price that what a row leaves
    // in it is there for the next.
    void initTestCase() { window = std::make_unique<ShownWindow>(); }
    void cleanupTestCase() { window.reset(); }

    void labelledEditsStartWithTheirTextAndCaption_data();
    void labelledEditsStartWithTheirTextAndCaption();
    void dropDownsStartWithTextEntriesAndItemIndex_data();
    void dropDownsStartWithTextEntriesAndItemIndex();
    void hiddenEditsAreNeverVisibleAndHoldZero_data();
    void hiddenEditsAreNeverVisibleAndHoldZero();
    void colourButtonsAreSmallImageButtonsRightOfTheirField_data();
    void colourButtonsAreSmallImageButtonsRightOfTheirField();
    void pagesHaveBannerGroupAndRefresh_data();
    void pagesHaveBannerGroupAndRefresh();
    void keyboardOrderIsReadingOrder_data();
    void keyboardOrderIsReadingOrder();
    void readingTakesEveryTextUnchanged();
    void readingTakesTypedTextNotTheItemIndex();
    void readingTakesTheSelectedItemFromTheHiddenStore();
    void readingChangesNothing();
    void automaticFormHasACaptionedControlPerField_data();
    void automaticFormHasACaptionedControlPerField();
    void automaticFormHasBannerGroupRefreshAndKeyboardOrder();
    void automaticFormReportsThroughSignals();
    void setValuesShowsValuesWithoutSignals();
    void refusedValuesAreMarkedWithTheReason_data();
    void refusedValuesAreMarkedWithTheReason();
    void contrastShowsBesideTextColours_data();
    void contrastShowsBesideTextColours();

private:
    std::unique_ptr<ShownWindow> window;
};

void TemplatePageTest::labelledEditsStartWithTheirTextAndCaption_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    // The control's name doubles as the name of the row, so a failure in the long table says at
    // once which control is meant.
    const auto row = [](const char* name, const char* text, const char* caption, QRect geometry) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text)
                            << QString::fromLatin1(caption) << geometry;
    };
    row("LabeledEdit1", "#000000", "Background:", {116, 22, 81, 21});
    row("LabeledEdit2", "#FFFFFF", "Text Color:", {116, 55, 81, 21});
    row("LabeledEdit3", "#008000", "Active Background:", {116, 88, 81, 21});
    row("LabeledEdit4", "#FFFF00", "Active Text Color:", {116, 121, 81, 21});
    row("LabeledEdit5", "#000000", "Border Color:", {116, 153, 81, 21});
    row("LabeledEdit6", "#000000", "Separator Color:", {116, 185, 81, 21});
    row("LabeledEdit19", "h_mnu_01", "class: ", {360, 185, 81, 21});
    // From here on the rectangles of the first rows come back, as in LabeledEdit1 and
    // LabeledEdit7. That is no overlap: a widget's geometry is relative to its parent, and these
    // fields stand on different pages.
    row("LabeledEdit7", "#000000", "Background:", {116, 22, 81, 21});
    row("LabeledEdit8", "#FFFFFF", "Text Color:", {116, 55, 81, 21});
    row("LabeledEdit9", "#008000", "Active Background:", {116, 88, 81, 21});
    row("LabeledEdit10", "#FFFF00", "Active Text Color:", {116, 121, 81, 21});
    row("LabeledEdit11", "#FF0000", "Border Color:", {116, 153, 81, 21});
    row("LabeledEdit12", "#FF0000", "Separator Color:", {116, 182, 81, 21});
    row("LabeledEdit13", "200px", "Width: ", {359, 22, 50, 21});
    row("LabeledEdit14", "3px", "padding: ", {507, 22, 58, 21});
    row("LabeledEdit18", "v_mnu_01", "class: ", {360, 185, 81, 21});
    row("LabeledEdit15", "#000000", "Background:", {116, 22, 81, 21});
    row("LabeledEdit16", "#FFFFFF", "Text Color:", {116, 55, 81, 21});
    row("LabeledEdit21", "200px", "Width: ", {116, 89, 50, 21});
    row("LabeledEdit17", "cb_mnu_01", "class: ", {362, 165, 81, 21});
}

void TemplatePageTest::labelledEditsStartWithTheirTextAndCaption() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    auto* field = window->find<QLineEdit>(name);
    QVERIFY(field != nullptr);
    QCOMPARE(field->text(), text);
    QCOMPARE(field->geometry(), geometry);
    QVERIFY(!field->isReadOnly());
    // isHidden() is true only for a widget hidden itself. isVisible() would be false for every
    // field on a tab that is not selected, so it could not be used here without showing the page
    // first.
    QVERIFY(!field->isHidden());

    auto* label = window->find<QLabel>(name + QStringLiteral("Label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), caption);
    // The buddy is what takes the focus when the caption's shortcut is used, and it ties the
    // caption to its field for assistive tools.
    QCOMPARE(label->buddy(), field);
    // Sized to its text in the window's font.
    QCOMPARE(label->size(), label->sizeHint());
    // The caption's right edge stands 3 pixels left of the field, centred on it vertically.
    QCOMPARE(label->geometry().x() + label->geometry().width(), geometry.x() - 3);
    // One pixel of play is for rounding. A field at y 22 and 21 high has its centre in row 32, but
    // a caption of even height has no middle row, and its height depends on the font.
    QVERIFY(qAbs(label->geometry().center().y() - geometry.center().y()) <= 1);
}

void TemplatePageTest::dropDownsStartWithTextEntriesAndItemIndex_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const char* name, const char* text, const QStringList& entries, int index,
                        const char* label, const char* caption, QRect geometry) {
        // Compares addresses, not contents. It works because entries is a reference to the list
        // the row passed: the two rows given kSelector become fixed selectors, and the others are
        // expected to take typed text.
        const bool editable = &entries != &kSelector;
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << entries
                            << index << editable << QString::fromLatin1(label)
                            << QString::fromLatin1(caption) << geometry;
    };
    const char* family = "Arial, Helvetica, sans-serif";
    row("ComboBox1", "[none]", kSelector, 0, "Label1", "Selected Item:", {360, 22, 205, 21});
    row("ComboBox2", family, kFamilies, 0, "Label2", "Font-family:", {360, 54, 205, 21});
    row("ComboBox3", "normal", kStyles, 0, "Label3", "font-style:", {360, 86, 83, 21});
    // "12px" is entry 2 of kSizes, yet no entry is current: an editable box keeps its text apart
    // from its index. An index of -1 therefore says nothing about whether the text is in the list.
    row("ComboBox4", "12px", kSizes, -1, "Label4", "font-size:", {507, 86, 58, 21});
    row("ComboBox5", "bold", kWeights, -1, "Label5", "font-weight:", {360, 116, 83, 21});
    row("ComboBox6", "1px", kBorders, -1, "Label6", "top:", {279, 154, 47, 21});
    row("ComboBox7", "0", kBorders, -1, "Label7", "left:", {359, 154, 47, 21});
    row("ComboBox8", "1px", kBorders, -1, "Label8", "bottom:", {455, 154, 47, 21});
    row("ComboBox9", "0", kBorders, -1, "Label9", "right:", {543, 153, 47, 21});
    row("ComboBox11", family, kFamilies, 0, "Label14", "Font-family:", {360, 54, 205, 21});
    row("ComboBox12", "normal", kStyles, 0, "Label15", "font-style:", {360, 86, 83, 21});
    row("ComboBox13", "12px", kSizes, -1, "Label16", "font-size:", {507, 86, 58, 21});
    row("ComboBox14", "bold", kWeights, -1, "Label17", "font-weight:", {360, 116, 83, 21});
    row("ComboBox15", "1px", kBorders, -1, "Label18", "top:", {279, 154, 47, 21});
    // The same text and list as ComboBox15 above, but here the entry itself is current. The two
    // kinds of start are kept apart because the test of typed text needs a box that sits on an
    // entry.
    row("ComboBox16", "1px", kBorders, 1, "Label19", "left:", {359, 154, 47, 21});
    row("ComboBox17", "1px", kBorders, -1, "Label20", "bottom:", {455, 154, 47, 21});
    row("ComboBox18", "1px", kBorders, 1, "Label21", "right:", {543, 153, 47, 21});
    row("ComboBox10", family, kFamilies, 0, "Label13", "Font-family:", {362, 56, 205, 21});
    row("ComboBox19", "normal", kStyles, 0, "Label24", "font-style:", {362, 88, 83, 21});
    row("ComboBox20", "12px", kSizes, -1, "Label25", "font-size:", {509, 88, 58, 21});
    row("ComboBox21", "bold", kWeights, -1, "Label26", "font-weight:", {362, 118, 83, 21});
    row("ComboBox22", "[none]", kSelector, 0, "Label27", "Selected Item:", {362, 24, 205, 21});
}

void TemplatePageTest::dropDownsStartWithTextEntriesAndItemIndex() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QFETCH(int, itemIndex);
    QFETCH(bool, editable);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    auto* box = window->find<QComboBox>(name);
    QVERIFY(box != nullptr);
    // For an editable box this is the text in its edit field, for a selector the text of its
    // current entry.
    QCOMPARE(box->currentText(), text);
    QCOMPARE(box->currentIndex(), itemIndex);
    QCOMPARE(box->isEditable(), editable);
    QCOMPARE(box->geometry(), geometry);
    QStringList shown;
    // Collecting the entries and comparing them in one go catches a wrong order, a missing entry
    // and an extra one alike, and the failure names the first difference.
    for (int i = 0; i < box->count(); ++i) {
        shown << box->itemText(i);
    }
    QCOMPARE(shown, entries);
    if (editable) {
        // Typed text is never completed or added to the list.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        // An editable QComboBox has a completer of its own from the start, so a null one means
        // that the page took it away. With it, a typed "1" could be filled up to an entry such as
        // "10px", and the value read would not be the one typed.
        QVERIFY(box->completer() == nullptr);
    }

    // These captions are checked for size, text and buddy. Unlike those of the labelled edits,
    // they are given no expected position in the table.
    auto* caption_ = window->find<QLabel>(label);
    QVERIFY(caption_ != nullptr);
    QCOMPARE(caption_->text(), caption);
    QCOMPARE(caption_->buddy(), box);
    QCOMPARE(caption_->size(), caption_->sizeHint());
}

void TemplatePageTest::hiddenEditsAreNeverVisibleAndHoldZero_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("leSelected") << QStringLiteral("leSelected") << QStringLiteral("TabSheet4");
    // The vertical page has such an edit too, although the drop-down table lists no selector for
    // that page.
    QTest::newRow("Edit1") << QStringLiteral("Edit1") << QStringLiteral("TabSheet9");
    QTest::newRow("le2Selected") << QStringLiteral("le2Selected") << QStringLiteral("TabSheet11");
}

void TemplatePageTest::hiddenEditsAreNeverVisibleAndHoldZero() {
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    auto* edit = window->find<QLineEdit>(name);
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    // The three states are independent in Qt, so each is checked: the edit takes no typing, takes
    // no focus and is not shown. Code can still set its text, which is how a selected item gets
    // stored.
    QVERIFY(edit->isReadOnly());
    QVERIFY(!edit->isEnabled());
    // Hidden even while its page is shown.
    auto* page = window->find(sheet);
    QVERIFY(page->isAncestorOf(edit));
    QVERIFY(edit->isHidden());
    // Asks whether the edit would appear if the page did, so the answer is the same whether or not
    // the page's tab is selected at the moment.
    QVERIFY(!edit->isVisibleTo(page));
    QCOMPARE(edit->geometry(), QRect(242, 22, 23, 21));
}

void TemplatePageTest::colourButtonsAreSmallImageButtonsRightOfTheirField_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QPoint>("position");
    const auto row = [](const char* button, const char* field, QPoint position) {
        QTest::newRow(button) << QString::fromLatin1(button) << QString::fromLatin1(field)
                              << position;
    };
    // The vertical positions are listed one by one because they follow no single offset from the
    // field: BitBtn6 stands 2 pixels above the top of its field, 20 against 22, and BitBtn8 stands
    // 4 above, 51 against 55.
    row("BitBtn6", "LabeledEdit1", {203, 20});
    row("BitBtn8", "LabeledEdit2", {203, 51});
    row("BitBtn9", "LabeledEdit3", {203, 86});
    row("BitBtn10", "LabeledEdit4", {203, 119});
    row("BitBtn11", "LabeledEdit5", {203, 151});
    row("BitBtn12", "LabeledEdit6", {203, 183});
    row("BitBtn23", "LabeledEdit7", {203, 20});
    row("BitBtn24", "LabeledEdit8", {203, 51});
    row("BitBtn25", "LabeledEdit9", {203, 86});
    row("BitBtn26", "LabeledEdit10", {203, 119});
    row("BitBtn27", "LabeledEdit11", {203, 151});
    row("BitBtn28", "LabeledEdit12", {203, 180});
    row("BitBtn32", "LabeledEdit15", {203, 20});
    row("BitBtn33", "LabeledEdit16", {203, 53});
}

void TemplatePageTest::colourButtonsAreSmallImageButtonsRightOfTheirField() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QPoint, position);
    auto* b = window->find<QPushButton>(button);
    auto* f = window->find<QLineEdit>(field);
    QVERIFY(b != nullptr && f != nullptr);
    QCOMPARE(b->geometry(), QRect(position, QSize(35, 25)));
    QVERIFY(b->text().isEmpty());
    QVERIFY(!b->icon().isNull());
    QCOMPARE(b->iconSize(), QSize(17, 17));
    // Has to hold for the next check to mean anything, since x() is relative to the parent widget.
    QCOMPARE(b->parentWidget(), f->parentWidget());
    // With the field at x 116 and 81 wide, its right edge is 197, and the button at 203 leaves a
    // gap of 6.
    QCOMPARE(b->x() - (f->x() + f->width()), 6);
}

void TemplatePageTest::pagesHaveBannerGroupAndRefresh_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QSize>("groupSize");
    QTest::addColumn<QString>("refresh");
    QTest::newRow("horizontal") << QStringLiteral("TabSheet4") << QStringLiteral("Panel3")
                                << QStringLiteral("HORIZONTAL CSS MENU")
                                << QStringLiteral("GroupBox2") << QSize(607, 214)
                                << QStringLiteral("BitBtn7");
    QTest::newRow("vertical") << QStringLiteral("TabSheet9") << QStringLiteral("Panel7")
                              << QStringLiteral("VERTICAL CSS MENU") << QStringLiteral("GroupBox6")
                              << QSize(607, 214) << QStringLiteral("BitBtn29");
    QTest::newRow("combo-box") << QStringLiteral("TabSheet11") << QStringLiteral("Panel8")
                               << QStringLiteral("Combo-box menu") << QStringLiteral("GroupBox7")
                               << QSize(615, 204) << QStringLiteral("BitBtn31");
}

void TemplatePageTest::pagesHaveBannerGroupAndRefresh() {
    QFETCH(QString, sheet);
    QFETCH(QString, banner);
    QFETCH(QString, caption);
    QFETCH(QString, group);
    QFETCH(QSize, groupSize);
    QFETCH(QString, refresh);
    auto* page = window->find(sheet);
    auto* b = window->find<QLabel>(banner);
    auto* g = window->find<QGroupBox>(group);
    auto* r = window->find<QPushButton>(refresh);
    QVERIFY(page && b && g && r);
    QCOMPARE(b->parentWidget(), page);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->height(), 23);
    QCOMPARE(b->frameShadow(), QFrame::Raised);
    QVERIFY(b->font().bold());
    QCOMPARE(b->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(b->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(b->alignment(), Qt::AlignCenter);

    QCOMPARE(g->title(), QStringLiteral(" Menu Settings: "));
    // The group box begins on the row just below the banner, with no gap and no overlap.
    QCOMPARE(g->y(), b->y() + b->height());
    // Only the height is taken from the table. The width follows the page and is compared with it
    // once the page is shown.
    QCOMPARE(g->height(), groupSize.height());
    // Banner and group box span the page once it is shown, at whatever width.
    larkspan::test::showTabPage(page);
    // The new width arrives with layout events after the tab is shown, so this check is repeated
    // until it holds or times out. The group box is compared directly afterwards, when the page
    // has been laid out.
    QTRY_COMPARE(b->width(), page->width());
    QCOMPARE(g->width(), page->width());
    QVERIFY(page->isVisible());

    QCOMPARE(r->text(), QStringLiteral("Refresh"));
    // One place for all three pages, although the group box of the combo-box page is 10 pixels
    // lower in height, 204 against 214. Refresh does not move when the user changes pages.
    QCOMPARE(r->geometry(), QRect(8, 238, 88, 25));
    QVERIFY(!r->icon().isNull());
}

void TemplatePageTest::keyboardOrderIsReadingOrder_data() {
    QTest::addColumn<QStringList>("order");
    // Reading order: the left column of colours, then the right column row by row, then
    // Refresh.
    QTest::newRow("horizontal") << QStringLiteral(
                                       "LabeledEdit1 BitBtn6 LabeledEdit2 BitBtn8 LabeledEdit3 "
                                       "BitBtn9 LabeledEdit4 BitBtn10 LabeledEdit5 BitBtn11 "
                                       "LabeledEdit6 BitBtn12 ComboBox1 ComboBox2 ComboBox3 "
                                       "ComboBox4 ComboBox5 ComboBox6 ComboBox7 ComboBox8 "
                                       "ComboBox9 LabeledEdit19 BitBtn7")
                                       .split(QLatin1Char(' '));
    // Width and padding, LabeledEdit13 and LabeledEdit14, come right after the colours because
    // they form the top row of the right column, at y 22.
    QTest::newRow("vertical") << QStringLiteral(
                                     "LabeledEdit7 BitBtn23 LabeledEdit8 BitBtn24 LabeledEdit9 "
                                     "BitBtn25 LabeledEdit10 BitBtn26 LabeledEdit11 BitBtn27 "
                                     "LabeledEdit12 BitBtn28 LabeledEdit13 LabeledEdit14 "
                                     "ComboBox11 ComboBox12 ComboBox13 ComboBox14 ComboBox15 "
                                     "ComboBox16 ComboBox17 ComboBox18 LabeledEdit18 BitBtn29")
                                     .split(QLatin1Char(' '));
    // Here the width, LabeledEdit21, stands at y 89 in the left column under the two colours, so
    // it is reached before the selector ComboBox22 that opens the right column.
    QTest::newRow("combo-box") << QStringLiteral("LabeledEdit15 BitBtn32 LabeledEdit16 BitBtn33 "
                                                 "LabeledEdit21 ComboBox22 ComboBox10 ComboBox19 "
                                                 "ComboBox20 ComboBox21 LabeledEdit17 BitBtn31")
                                      .split(QLatin1Char(' '));
}

void TemplatePageTest::keyboardOrderIsReadingOrder() {
    QFETCH(QStringList, order);
    // The walk returns names from order only, so equality proves that each one is reached and in
    // this sequence. Widgets of other pages are in the same ring, because the root is the whole
    // form, and are passed over.
    QCOMPARE(keyboardOrder(window->form.get(), order), order);
}

// Types into eight controls on three pages and then compares the complete value list of each page.
// A control tied to the wrong field shows twice that way: its own field keeps the default and
// another one changes.
void TemplatePageTest::readingTakesEveryTextUnchanged() {
    // Values are taken as typed: blanks, markup, non-ASCII and empty texts alike.
    window->find<QLineEdit>("LabeledEdit1")->setText(QStringLiteral(" red "));
    window->find<QLineEdit>("LabeledEdit19")->setText(QStringLiteral("my class <b>"));
    // setEditText() changes the text alone and leaves the list and the current index as they are,
    // so this stands for a user typing a size that no entry offers.
    window->find<QComboBox>("ComboBox4")->setEditText(QStringLiteral("13.5pt"));
    // An emptied field has to come back as an empty text and not as the template's default "0".
    window->find<QComboBox>("ComboBox9")->setEditText(QString());
    window->find<QLineEdit>("LabeledEdit13")->setText(QStringLiteral("50%"));
    window->find<QComboBox>("ComboBox16")->setEditText(QStringLiteral("thick"));
    window->find<QLineEdit>("LabeledEdit17")->setText(QStringLiteral("caf\u00e9"));
    window->find<QComboBox>("ComboBox21")->setEditText(QStringLiteral("900"));

    QCOMPARE(pageOf(*window->form, Horizontal)->values(),
             defaultsWith(Horizontal, {{"backgroundColor", " red "},
                                       {"className", "my class <b>"},
                                       {"fontSize", "13.5pt"},
                                       {"borderRightWidth", ""}}));
    QCOMPARE(pageOf(*window->form, Vertical)->values(),
             defaultsWith(Vertical, {{"width", "50%"}, {"borderLeftWidth", "thick"}}));
    // The accented letter is one QChar in the control and the two bytes c3 a9 in the expected
    // value: field values are UTF-8.
    QCOMPARE(pageOf(*window->form, ComboBox)->values(),
             defaultsWith(ComboBox, {{"className", "caf\xc3\xa9"}, {"fontWeight", "900"}}));

    // Back to the start texts for the tests that follow.
    window->find<QLineEdit>("LabeledEdit1")->setText(QStringLiteral("#000000"));
    window->find<QLineEdit>("LabeledEdit19")->setText(QStringLiteral("h_mnu_01"));
    window->find<QComboBox>("ComboBox4")->setEditText(QStringLiteral("12px"));
    window->find<QComboBox>("ComboBox9")->setEditText(QStringLiteral("0"));
    window->find<QLineEdit>("LabeledEdit13")->setText(QStringLiteral("200px"));
    window->find<QComboBox>("ComboBox16")->setEditText(QStringLiteral("1px"));
    window->find<QLineEdit>("LabeledEdit17")->setText(QStringLiteral("cb_mnu_01"));
    window->find<QComboBox>("ComboBox21")->setEditText(QStringLiteral("bold"));
    // Compares all fields of all three pages, so a control left out of the resets above fails here
    // and not in some later test.
    for (int which : {Horizontal, Vertical, ComboBox}) {
        QCOMPARE(pageOf(*window->form, which)->values(), templateOf(which).defaults());
    }
}

void TemplatePageTest::readingTakesTypedTextNotTheItemIndex() {
    // ComboBox16 sits on entry 1 ("1px"); typed text wins over the entry.
    auto* box = window->find<QComboBox>("ComboBox16");
    box->setFocus();
    // Without the selection the typed characters would be inserted into "1px" instead of replacing
    // it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QStringLiteral("3px"));
    // Typing leaves the index on the old entry, so a page that read the entry by its index would
    // return "1px" here.
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(pageOf(*window->form, Vertical)->values(),
             defaultsWith(Vertical, {{"borderLeftWidth", "3px"}}));
    box->setEditText(QStringLiteral("1px"));
}

void TemplatePageTest::readingTakesTheSelectedItemFromTheHiddenStore() {
    QCOMPARE(pageOf(*window->form, Horizontal)->values(), templateOf(Horizontal).defaults());
    QCOMPARE(pageOf(*window->form, ComboBox)->values(), templateOf(ComboBox).defaults());
    // A stored index is read as a signed integer, whatever the item count; a store holding no
    // number reads as 0.
    auto* horizontalStore = window->find<QLineEdit>("leSelected");
    auto* comboBoxStore = window->find<QLineEdit>("le2Selected");
    // The blockers last until the end of the test, so neither the odd values nor the return to "0"
    // sends a signal from the stores. What is tested is reading alone, without any reaction of the
    // window to a changed store.
    const QSignalBlocker quiet1(horizontalStore);
    const QSignalBlocker quiet2(comboBoxStore);
    horizontalStore->setText(QStringLiteral("-2"));
    comboBoxStore->setText(QStringLiteral("7"));
    // Both numbers lie outside the entries a selector without items has, one below and one above.
    // They come back as stored, so any limit to the number of items has to be applied by whoever
    // uses the value.
    QCOMPARE(pageOf(*window->form, Horizontal)->values(),
             defaultsWith(Horizontal, {{"selectedItem", "-2"}}));
    QCOMPARE(pageOf(*window->form, ComboBox)->values(),
             defaultsWith(ComboBox, {{"selectedItem", "7"}}));
    // Expected to equal the defaults because "0" is the default of selectedItem. The digit in "x1"
    // makes sure that the text is not searched for a number.
    comboBoxStore->setText(QStringLiteral("x1"));
    QCOMPARE(pageOf(*window->form, ComboBox)->values(), templateOf(ComboBox).defaults());
    horizontalStore->setText(QStringLiteral("0"));
    comboBoxStore->setText(QStringLiteral("0"));
}

// Reads the page twice and then looks for traces: a changed list index, changed text, a rebuild or
// a new text in the head view. The two results must also agree with each other.
void TemplatePageTest::readingChangesNothing() {
    const int rebuilds = window->rebuilds();
    const QString head = window->headView->text();
    // This box is the telling one: its text "12px" matches an entry while its index is -1. A read
    // that looked up the text and selected the entry would move the index to 2.
    auto* box = window->find<QComboBox>("ComboBox4");
    const larkspan::FieldValues before = pageOf(*window->form, Horizontal)->values();
    const larkspan::FieldValues again = pageOf(*window->form, Horizontal)->values();
    QCOMPARE(before, again);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->currentText(), QStringLiteral("12px"));
    QCOMPARE(window->rebuilds(), rebuilds);
    QCOMPARE(window->headView->text(), head);
}

void TemplatePageTest::automaticFormHasACaptionedControlPerField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("caption");
    // The caption is expected to come from the field's name: a capital starts a new word, words
    // are set in lower case, the first letter is raised and a colon follows, so backgroundColor
    // gives "Background color:". The type is the qualified class name, as the meta-object reports
    // it.
    QTest::newRow("colour") << QStringLiteral("backgroundColor")
                            << QStringLiteral("larkspan::ui::ColorField")
                            << QStringLiteral("#102030") << QStringList()
                            << QStringLiteral("Background color:");
    QTest::newRow("choice") << QStringLiteral("fontSize") << QStringLiteral("QComboBox")
                            << QStringLiteral("medium")
                            << QStringList{QStringLiteral("small"), QStringLiteral("medium"),
                                           QStringLiteral("large")}
                            << QStringLiteral("Font size:");
    QTest::newRow("length") << QStringLiteral("width") << QStringLiteral("QLineEdit")
                            << QStringLiteral("10em") << QStringList() << QStringLiteral("Width:");
    QTest::newRow("text") << QStringLiteral("className") << QStringLiteral("QLineEdit")
                          << QStringLiteral("demo") << QStringList()
                          << QStringLiteral("Class name:");
    // The control shows "[none]" while the field's value is "0". The selector only displays the
    // choice; the number is kept in a separate hidden edit.
    QTest::newRow("selected item")
        << QStringLiteral("selectedItem") << QStringLiteral("QComboBox") << QStringLiteral("[none]")
        << QStringList{QStringLiteral("[none]")} << QStringLiteral("Selected item:");
}

void TemplatePageTest::automaticFormHasACaptionedControlPerField() {
    QFETCH(QString, field);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QFETCH(QString, caption);
    DemoPage shown;
    larkspan::ui::TemplatePage& page = shown.page;

    // Widgets of the automatic form are named after the template's id and the field. The caption,
    // the colour button and the store add Label, Button and Store to that name, as the lookups
    // below rely on.
    const QString name = QStringLiteral("demo_") + field;
    QWidget* control = page.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(page.fieldControl(field.toStdString()), control);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), type);
    QVERIFY(control->isVisible());
    QCOMPARE(larkspan::test::controlText(control), text);
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) {
            shown << box->itemText(i);
        }
        QCOMPARE(shown, entries);
        // In the automatic form a default that is one of the choices is also the current entry:
        // "medium" gives 1 and "[none]" gives 0. Some boxes of the placed pages show a listed text
        // with index -1 instead.
        QCOMPARE(box->currentIndex(), entries.indexOf(text));
        // A choice takes free text; the selector only offers its entries.
        QCOMPARE(box->isEditable(), field == QLatin1String("fontSize"));
    }

    // The caption stands left of its control, on its row.
    auto* label = page.findChild<QLabel*>(name + QStringLiteral("Label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->buddy(), control);
    // Caption and control need not share a parent, so both positions are brought into the page's
    // coordinates before they are compared.
    const QPoint labelAt = label->mapTo(&page, QPoint(0, 0));
    const QPoint controlAt = control->mapTo(&page, QPoint(0, 0));
    QVERIFY(labelAt.x() + label->width() <= controlAt.x());
    // The centres may differ by a few pixels, since the heights of caption and control come from
    // the font and the style and the form's layout decides how they line up.
    QVERIFY(qAbs(labelAt.y() + label->height() / 2 - (controlAt.y() + control->height() / 2)) <= 4);

    if (field == QLatin1String("backgroundColor")) {
        auto* button = page.findChild<QPushButton*>(name + QStringLiteral("Button"));
        QVERIFY(button != nullptr);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->size(), QSize(35, 25));
        QVERIFY(button->mapTo(&page, QPoint(0, 0)).x() >= controlAt.x() + control->width());
    }
    // The store is checked on the row of the selector only: it must hold the default, be hidden by
    // itself and be disabled, so that Tab and typing never reach it.
    if (field == QLatin1String("selectedItem")) {
        auto* store = page.findChild<QLineEdit*>(name + QStringLiteral("Store"));
        QVERIFY(store != nullptr);
        QCOMPARE(store->text(), QStringLiteral("0"));
        QVERIFY(store->isHidden());
        QVERIFY(!store->isEnabled());
    }
    // An untouched page must return exactly the template's defaults, whatever form the controls
    // give them. This covers the selector, whose text "[none]" has to be read as "0".
    QCOMPARE(page.values(), shown.demo.defaults());
}

void TemplatePageTest::automaticFormHasBannerGroupRefreshAndKeyboardOrder() {
    DemoPage shown;
    larkspan::ui::TemplatePage& page = shown.page;
    QCOMPARE(page.objectName(), QStringLiteral("demoPage"));
    auto* banner = page.findChild<QLabel*>(QStringLiteral("demoBanner"));
    auto* group = page.findChild<QGroupBox*>(QStringLiteral("demoSettings"));
    auto* refresh = page.findChild<QPushButton*>(QStringLiteral("demoRefresh"));
    QVERIFY(banner && group && refresh);
    QCOMPARE(banner->text(), QStringLiteral("Demo Menu"));
    QCOMPARE(banner->height(), 23);
    QCOMPARE(banner->width(), page.width());
    QCOMPARE(banner->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(group->title(), QStringLiteral(" Menu Settings: "));
    QVERIFY(group->geometry().top() >= banner->geometry().bottom());
    QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
    QVERIFY(!refresh->icon().isNull());
    // bottom() of a QRect is the last row inside it, so a top greater than that means that button
    // and group box share no row.
    QVERIFY(refresh->geometry().top() > group->geometry().bottom());
    // The page's rows run from 0 to its height minus 1, which makes this the test that the button
    // fits completely.
    QVERIFY(refresh->geometry().bottom() < page.height());

    const QStringList order = QStringLiteral("demo_backgroundColor demo_backgroundColorButton "
                                             "demo_fontSize demo_width demo_className "
                                             "demo_selectedItem demoRefresh")
                                  .split(QLatin1Char(' '));
    // The fields follow the order in which the template declares them, with the colour button
    // directly after its colour and Refresh at the end.
    QCOMPARE(keyboardOrder(&page, order), order);
}

void TemplatePageTest::automaticFormReportsThroughSignals() {
    DemoPage shown;
    larkspan::ui::TemplatePage& page = shown.page;
    // The spies are attached after the page is built, so signals sent while its controls were
    // filled are not counted. From here on the counts only grow, and each step below checks the
    // totals and not its own share.
    QSignalSpy rebuilds(&page, &larkspan::ui::TemplatePage::rebuildRequested);
    QSignalSpy edits(&page, &larkspan::ui::TemplatePage::edited);
    QSignalSpy selections(&page, &larkspan::ui::TemplatePage::selectedItemChanged);

    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("demoRefresh")), Qt::LeftButton);
    QCOMPARE(rebuilds.count(), 1);

    auto* width = page.findChild<QLineEdit*>(QStringLiteral("demo_width"));
    width->setFocus();
    // One character typed is one edit. A new page's edit has its cursor at the end of the text, so
    // the value becomes "10emx".
    QTest::keyClicks(width, QStringLiteral("x"));
    QCOMPARE(edits.count(), 1);
    auto* size = page.findChild<QComboBox*>(QStringLiteral("demo_fontSize"));
    size->setFocus();
    // A key that changes nothing is no edit.
    QTest::keyClick(size, Qt::Key_End);
    QCOMPARE(edits.count(), 1);
    QTest::keyClicks(size, QStringLiteral("1"));
    QCOMPARE(edits.count(), 2);
    // Typing has reported edits only. The rebuild waits for a deliberate act such as Refresh or a
    // choice from a list.
    QCOMPARE(rebuilds.count(), 1);

    // Entry 2 is "large". Choosing it replaces the typed text and asks for a rebuild at once.
    larkspan::test::chooseEntry(size, 2);
    QCOMPARE(rebuilds.count(), 2);
    // Sets the answer of the dialog beforehand, so that the click below runs through without a
    // user.
    larkspan::ui::ColorDialog::setNextColor(QColor(255, 0, 0));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("demo_backgroundColorButton")),
                      Qt::LeftButton);
    QCOMPARE(rebuilds.count(), 3);

    page.showItemChoices(larkspan::MenuItemList({{"One", "/1"}, {"Two", "/2"}}));
    auto* selector = page.findChild<QComboBox*>(QStringLiteral("demo_selectedItem"));
    // The two items and the leading "[none]" make three entries, so the index of an entry is the
    // item's number counted from 1, and 0 stands for no item.
    QCOMPARE(selector->count(), 3);
    QCOMPARE(selector->itemText(2), QStringLiteral("Two"));
    larkspan::test::chooseEntry(selector, 2);
    QCOMPARE(selections.count(), 1);
    QCOMPARE(selections.at(0).at(0).toInt(), 2);
    // A newly selected item is reported through its own signal with the number 2, and neither a
    // rebuild nor an edit is added. What follows from it is left to the receiver of that signal.
    QCOMPARE(rebuilds.count(), 3);
    QCOMPARE(edits.count(), 2);

    // The values collect what the steps above did, in the order of the fields: the dialog's colour
    // written in capitals, the chosen size, the width with its typed x, the untouched class name
    // and the number of the chosen item. The parentheses keep the macro from taking the commas
    // inside the braces as separators of its arguments.
    QCOMPARE(page.values(), (larkspan::FieldValues{"#FF0000", "large", "10emx", "demo", "2"}));
}

void TemplatePageTest::setValuesShowsValuesWithoutSignals() {
    const int rebuildsBefore = window->rebuilds();
    for (larkspan::ui::TemplatePage* page :
         {pageOf(*window->form, Horizontal), pageOf(*window->form, ComboBox)}) {
        QSignalSpy rebuilds(page, &larkspan::ui::TemplatePage::rebuildRequested);
        QSignalSpy edits(page, &larkspan::ui::TemplatePage::edited);
        QSignalSpy selections(page, &larkspan::ui::TemplatePage::selectedItemChanged);
        const larkspan::FieldValues start = page->values();
        larkspan::FieldValues values;
        for (std::size_t i = 0; i < start.size(); ++i) {
            // The selected item needs a number, because a store without one reads as 0 and the
            // comparison below would fail. The other fields get texts that differ by index, so two
            // values that changed places would be noticed.
            values.push_back(page->menuTemplate().fields()[i].kind ==
                                     larkspan::FieldKind::kSelectedItem
                                 ? "3"
                                 : "value " + std::to_string(i));
        }
        page->setValues(values);
        QCOMPARE(page->values(), values);
        // The values are now on the page, and still none of the three signals was sent. Code that
        // fills a page must ask for a rebuild itself if it wants one.
        QCOMPARE(rebuilds.count() + edits.count() + selections.count(), 0);
        // Fields past the end of the values keep their text.
        page->setValues(larkspan::FieldValues(start.begin(), start.begin() + 1));
        // The shorter list held just the first start value, so that field alone is expected to
        // return to its start while the rest keep the texts set before.
        values.front() = start.front();
        QCOMPARE(page->values(), values);
        page->setValues(start);
        QCOMPARE(page->values(), start);
    }
    // The window's own counter confirms it for both pages together: no rebuild reached it by
    // another way either.
    QCOMPARE(window->rebuilds(), rebuildsBefore);
}

void TemplatePageTest::refusedValuesAreMarkedWithTheReason_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("reason");

    // Each row gives a text that is refused, one that is accepted for the same field, and the
    // beginning of the message. The rest of the message is left open, because the test compares
    // with startsWith.
    QTest::newRow("navbar class name with a blank")
        << "navbar"
        << "className"
        << "site menu"
        << "site-menu"
        << "Class name: \"site menu\" is not a class name";
    QTest::newRow("dropdown language that is no tag")
        << "dropdown"
        << "language"
        << "english!"
        << "en-GB"
        << "Language: \"english!\" is not a language tag";
    QTest::newRow("jumpmenu font size with a semicolon, in a drop-down field")
        << "jumpmenu"
        << "fontSize"
        << "1em;"
        << "1.1em"
        << "Font size: \"1em;\" is not a CSS font size";
    QTest::newRow("navbar colour with a brace")
        << "navbar"
        << "backgroundColor"
        << "red}"
        << "#102030"
        << "Background color: \"red}\" is not a CSS color: write #rgb";
}

void TemplatePageTest::refusedValuesAreMarkedWithTheReason() {
    QFETCH(QString, templateId);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, corrected);
    QFETCH(QString, reason);

    larkspan::ui::TemplatePage* page = window->form->templatePage(templateId.toStdString());
    window->form->showPage(page);
    QWidget* control = page->fieldControl(field.toStdString());
    auto* box = qobject_cast<QComboBox*>(control);
    // For a drop-down the text and the mark belong to the line edit inside the box, while the
    // accessible description below is read from the box itself. Hence the two pointers, which are
    // the same widget for a plain field.
    QLineEdit* edit = box != nullptr ? box->lineEdit() : qobject_cast<QLineEdit*>(control);
    QVERIFY(edit != nullptr);
    auto* refusals = page->findChild<QLabel*>(templateId + QStringLiteral("Refusals"));
    QVERIFY(refusals != nullptr);
    // The mark is an action inside the edit field. Its visibility is what counts, not its
    // presence, so an action may stay attached to the field while nothing is refused.
    const auto markShown = [edit] {
        const QList<QAction*> actions = edit->actions();
        return std::any_of(actions.begin(), actions.end(),
                           [](const QAction* action) { return action->isVisible(); });
    };
    QVERIFY(!markShown());
    QVERIFY(refusals->isHidden());

    // Enters the text key by key as a user does, since setting it from code would not go through
    // the same signals. The field is empty for a moment and holds partial texts on the way, so
    // only the state after the last key is looked at.
    const auto type = [&](const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    };
    type(typed);
    QVERIFY(markShown());
    QVERIFY(refusals->isVisibleTo(page));
    QVERIFY2(refusals->text().startsWith(reason), qPrintable(refusals->text()));
    // The line at the foot of the page starts with the field's caption, the field's own message
    // does not. section() drops the part before the first ": " and keeps later ones, so the colour
    // row still compares `"red}" is not a CSS color: write #rgb`.
    QVERIFY(page->refusal(field.toStdString()).startsWith(reason.section(QStringLiteral(": "), 1)));
    QCOMPARE(control->accessibleDescription(), page->refusal(field.toStdString()));
    // The typed text stays for the user to correct; nothing is thrown away.
    QCOMPARE(edit->text(), typed);

    // An accepted text has to clear all four signs of the refusal: the mark, the line on the page,
    // the message of the field and its accessible description. The corrected text stays in the
    // shared window, and the rows each use another field.
    type(corrected);
    QVERIFY(!markShown());
    QVERIFY(refusals->isHidden());
    QCOMPARE(page->refusal(field.toStdString()), QString());
    QCOMPARE(control->accessibleDescription(), QString());
}

namespace {

// WCAG 2's contrast ratio of two #rrggbb colours, from the published formula.
double wcagRatio(const QString& a, const QString& b) {
    // Expects exactly a # and six hex digits. A short form such as #rgb would be cut into wrong
    // pairs, so the colours compared below must be written in full.
    const auto luminance = [](const QString& hex) {
        const double weights[] = {0.2126, 0.7152, 0.0722};
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            // Takes two digits per channel, from positions 1, 3 and 5, and scales them to 0 to 1:
            // "77" is 119 and gives about 0.467.
            const double c = hex.mid(1 + 2 * i, 2).toInt(nullptr, 16) / 255.0;
            // Undoes the sRGB curve before weighting. For #777777 each channel becomes about
            // 0.1845, and as the weights add up to 1, that is also the luminance.
            sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double x = luminance(a);
    const double y = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // #777777 gives 1.05 / 0.2345, about 4.48; the range runs from 1 for equal colours to 21 for
    // black on white.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// The rows are drawn from the registered templates themselves, so a template added with light
// pairs and without a placement is tested without a change here.
void TemplatePageTest::contrastShowsBesideTextColours_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("typed");
    // Every light pair of the templates whose settings page is the automatic form.
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        const QString id = QString::fromStdString(menuTemplate.id());
        for (const larkspan::ColourPair& pair : menuTemplate.capabilities().colourPairs) {
            if (pair.dark || larkspan::ui::FindPlacement(menuTemplate.id()) != nullptr) {
                continue;
            }
            // Built from pointer and length, so the name does not have to end in a zero byte.
            const QString fg = QString::fromUtf8(pair.foreground.data(),
                                                 static_cast<qsizetype>(pair.foreground.size()));
            const QString bg = QString::fromUtf8(pair.background.data(),
                                                 static_cast<qsizetype>(pair.background.size()));
            // On white these lie around both limits: #777777 gives about 4.478 and just misses
            // 4.5, #767676 gives 4.54 and passes, #959595 gives 2.995 and just misses the 3 of a
            // focus indicator, and black gives 21.
            for (const char* typed : {"#777777", "#767676", "#959595", "#000000"}) {
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 %2 %3 on %4").arg(id, fg, QLatin1String(typed), bg)))
                    << id << fg << bg << QString::fromLatin1(typed);
            }
        }
    }
}

// The label beside a text or focus colour shows the lowest ratio of its pairs and marks it when
// a pair is below 4.5:1 (text) or 3:1 (focus indicator).
void TemplatePageTest::contrastShowsBesideTextColours() {
    QFETCH(QString, templateId);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(QString, typed);
    larkspan::ui::TemplatePage* page = window->form->templatePage(templateId.toStdString());
    window->form->showPage(page);
    const larkspan::MenuTemplate& menuTemplate = page->menuTemplate();
    const larkspan::FieldValues before = page->values();
    // A failing QVERIFY or QCOMPARE returns from the function at once. The guard puts the values
    // back on that way out too, so one failed row does not spoil the next.
    const auto restore = qScopeGuard([&] { page->setValues(before); });
    auto* fg = qobject_cast<QLineEdit*>(page->fieldControl(foreground.toStdString()));
    auto* bg = qobject_cast<QLineEdit*>(page->fieldControl(background.toStdString()));
    auto* label = page->findChild<QLabel*>(templateId + QLatin1Char('_') + foreground +
                                           QStringLiteral("Contrast"));
    QVERIFY(fg && bg && label);
    const auto type = [](QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    };
    // White goes in first, so that the label's last update, after the final key of the foreground,
    // sees both colours complete.
    type(bg, QStringLiteral("#ffffff"));
    type(fg, typed);

    // The lowest of the foreground's light pairs, at the values the page now holds.
    const larkspan::FieldValues values = page->values();
    // Greater than any possible ratio, which ends at 21, so the first matching pair replaces it.
    double lowest = 99;
    bool failing = false;
    for (const larkspan::ColourPair& pair : menuTemplate.capabilities().colourPairs) {
        // One foreground can belong to several light pairs. The row types only one of the
        // backgrounds; the others keep what the page holds, and any of them may be the one with
        // the lowest ratio.
        if (pair.dark || pair.foreground != foreground.toStdString()) {
            continue;
        }
        const double ratio =
            wcagRatio(QString::fromStdString(values[*menuTemplate.fieldIndex(pair.foreground)]),
                      QString::fromStdString(values[*menuTemplate.fieldIndex(pair.background)]));
        lowest = std::min(lowest, ratio);
        // Judged pair by pair, because the lowest ratio alone does not decide it: a focus pair at
        // 3.2 passes while a text pair at 4.4 fails, although its ratio is higher. The exact ratio
        // is used here, not the shortened one that is displayed.
        failing = failing || ratio < (pair.focusIndicator ? 3.0 : 4.5);
    }
    // Dark pairs of the same field at their defaults pass.
    const QString shown =
        QString::number(std::floor(lowest * 100) / 100, 'f', 2) + QStringLiteral(":1");
    // The displayed number is cut after two decimals and not rounded, so a failing pair never
    // looks like a passing one: 2.995 shows as 2.99:1, where rounding would give 3.00:1.
    QVERIFY2(label->text().contains(shown),
             qPrintable(label->text() + QStringLiteral(" / ") + shown));
    QCOMPARE(label->property("failing").toBool(), failing);
    // The property and the words must agree, so that the warning does not rest on the label's
    // styling alone.
    QCOMPARE(label->text().contains(QStringLiteral("too low")), failing);
    QVERIFY(label->isVisibleTo(page));
}

LARKSPAN_UI_TEST_MAIN(TemplatePageTest)
#include "template_page_test.moc"
