// The three settings pages: controls, start texts, choice lists and item indexes, layout,
// keyboard order, and reading a page into its settings record.

#include "pages_test_support.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using larkspan::test::ShownWindow;

namespace {

// The order counts: these lists are compared whole with the items of a box, and an expected item
// index such as 0 means the first entry here.
const QStringList kFamilies{QStringLiteral("Arial, Helvetica, sans-serif"),
                            QStringLiteral("Verdana, Arial, Helvetica, sans-serif"),
                            QStringLiteral("Times New Roman, Times, serif"),
                            QStringLiteral("Times, Times New Roman, serif"),
                            QStringLiteral("Courier New, Courier, monospace"),
                            QStringLiteral("Georgia, Times New Roman, serif")};
const QStringList kStyles{QStringLiteral("normal"), QStringLiteral("italic"),
                          QStringLiteral("oblique")};
// Splitting at blanks gives 17 entries, from 8px to xx-large. The blank at the end of the first
// piece matters: without it "larger" and "xx-small" would join into one entry.
const QStringList kSizes = QStringLiteral("8px 10px 12px 14px 16px 18px 24px 36px smaller larger "
                                          "xx-small x-small small medium large x-large xx-large")
                               .split(QLatin1Char(' '));
const QStringList kWeights{QStringLiteral("normal"), QStringLiteral("bold"),
                           QStringLiteral("bolder"), QStringLiteral("lighter")};
const QStringList kBorders{QStringLiteral("0"), QStringLiteral("1px"), QStringLiteral("2px")};
// The row helper of the drop-down table recognises this list by its address, so rows must pass
// kSelector itself; a copy with the same text would be taken for an editable box.
const QStringList kSelector{QStringLiteral("[none]")};

} // namespace

// Qt Test runs the private slots in the order of declaration and feeds a slot the rows of its
// _data partner, where it has one. The tests share one window, so a test that changes a control
// has to put the start text back before it ends.
class SettingsPagesTest : public QObject {
    Q_OBJECT

private slots:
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
    void keyboardOrderFollowsTheTables_data();
    void keyboardOrderFollowsTheTables();
    void readingTakesEveryTextUnchanged();
    void readingTakesTypedTextNotTheItemIndex();
    void readingTakesTheSelectedItemFromTheHiddenStore();
    void readingChangesNothing();

private:
    std::unique_ptr<ShownWindow> window;
};

// The rectangles are relative to the field's parent widget, which is why the same values return:
// LabeledEdit1 and LabeledEdit7 both stand at 116, 22 but on different pages.
void SettingsPagesTest::labelledEditsStartWithTheirTextAndCaption_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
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
    row("LabeledEdit7", "#000000", "Background:", {116, 22, 81, 21});
    row("LabeledEdit8", "#FFFFFF", "Text Color:", {116, 55, 81, 21});
    row("LabeledEdit9", "#008000", "Active Background:", {116, 88, 81, 21});
    row("LabeledEdit10", "#FFFF00", "Active Text Color:", {116, 121, 81, 21});
    row("LabeledEdit11", "#FF0000", "Border Color:", {116, 153, 81, 21});
    // Stands 3 pixels higher than LabeledEdit6, its counterpart on the horizontal page (182
    // against 185); BitBtn28 in the colour button table follows it with 180 against 183.
    row("LabeledEdit12", "#FF0000", "Separator Color:", {116, 182, 81, 21});
    row("LabeledEdit13", "200px", "Width: ", {359, 22, 50, 21});
    row("LabeledEdit14", "3px", "padding: ", {507, 22, 58, 21});
    row("LabeledEdit18", "v_mnu_01", "class: ", {360, 185, 81, 21});
    row("LabeledEdit15", "#000000", "Background:", {116, 22, 81, 21});
    row("LabeledEdit16", "#FFFFFF", "Text Color:", {116, 55, 81, 21});
    row("LabeledEdit21", "200px", "Width: ", {116, 89, 50, 21});
    row("LabeledEdit17", "cb_mnu_01", "class: ", {362, 165, 81, 21});
}

void SettingsPagesTest::labelledEditsStartWithTheirTextAndCaption() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    auto* field = window->find<QLineEdit>(name);
    // A failed QVERIFY returns from the test function at once, so the lines below are not reached
    // with a null field.
    QVERIFY(field != nullptr);
    QCOMPARE(field->text(), text);
    QCOMPARE(field->geometry(), geometry);
    QVERIFY(!field->isReadOnly());
    // isHidden() tells whether the widget was hidden itself, not whether its tab page is in the
    // background, so the fields of the three pages can be checked without switching tabs.
    QVERIFY(!field->isHidden());

    auto* label = window->find<QLabel>(name + QStringLiteral("Label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->buddy(), field);
    // The caption's right edge stands 3 pixels left of the field, centred on it vertically.
    QCOMPARE(label->geometry().x() + label->geometry().width(), geometry.x() - 3);
    // Centres are whole pixels: a field at y 22 with height 21 has its centre at 32, while a label
    // of even height has no middle pixel, so a difference of 1 is accepted.
    QVERIFY(qAbs(label->geometry().center().y() - geometry.center().y()) <= 1);
}

// The item index is given apart from the text because the two need not agree: an editable box can
// show a text with no item selected, which Qt reports as index -1.
void SettingsPagesTest::dropDownsStartWithTextEntriesAndItemIndex_data() {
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
        // Compares addresses, not contents. The parameter is a reference, so it still is kSelector
        // for ComboBox1 and ComboBox22, the two boxes that offer a choice without typing.
        const bool editable = &entries != &kSelector;
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << entries
                            << index << editable << QString::fromLatin1(label)
                            << QString::fromLatin1(caption) << geometry;
    };
    const char* family = "Arial, Helvetica, sans-serif";
    row("ComboBox1", "[none]", kSelector, 0, "Label1", "Selected Item:", {360, 22, 205, 21});
    row("ComboBox2", family, kFamilies, 0, "Label2", "Font-family:", {360, 54, 205, 21});
    row("ComboBox3", "normal", kStyles, 0, "Label3", "font-style:", {360, 86, 83, 21});
    // "12px" is entry 2 of kSizes, yet the row expects -1: the text is there with no item
    // selected.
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
    // This box and ComboBox18 do have their item selected, entry 1 of kBorders.
    // readingTakesTypedTextNotTheItemIndex relies on that index.
    row("ComboBox16", "1px", kBorders, 1, "Label19", "left:", {359, 154, 47, 21});
    row("ComboBox17", "1px", kBorders, -1, "Label20", "bottom:", {455, 154, 47, 21});
    row("ComboBox18", "1px", kBorders, 1, "Label21", "right:", {543, 153, 47, 21});
    row("ComboBox10", family, kFamilies, 0, "Label13", "Font-family:", {362, 56, 205, 21});
    row("ComboBox19", "normal", kStyles, 0, "Label24", "font-style:", {362, 88, 83, 21});
    row("ComboBox20", "12px", kSizes, -1, "Label25", "font-size:", {509, 88, 58, 21});
    row("ComboBox21", "bold", kWeights, -1, "Label26", "font-weight:", {362, 118, 83, 21});
    row("ComboBox22", "[none]", kSelector, 0, "Label27", "Selected Item:", {362, 24, 205, 21});
}

void SettingsPagesTest::dropDownsStartWithTextEntriesAndItemIndex() {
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
    // For an editable box currentText() is the text of its edit field, otherwise that of the
    // current item. That is why "12px" and index -1 can both hold for ComboBox4.
    QCOMPARE(box->currentText(), text);
    QCOMPARE(box->currentIndex(), itemIndex);
    QCOMPARE(box->isEditable(), editable);
    QCOMPARE(box->geometry(), geometry);
    // Gathering the item texts first lets one comparison cover number, order and wording of the
    // entries.
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) {
        shown << box->itemText(i);
    }
    QCOMPARE(shown, entries);
    if (editable) {
        // Typed text is never completed or added to the list.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        // Qt gives an editable box a completer by default, and its inline completion would alter
        // what is typed: a 3 typed into the font sizes would become 36px.
        QVERIFY(box->completer() == nullptr);
    }

    auto* caption_ = window->find<QLabel>(label);
    QVERIFY(caption_ != nullptr);
    QCOMPARE(caption_->text(), caption);
    QCOMPARE(caption_->buddy(), box);
}

void SettingsPagesTest::hiddenEditsAreNeverVisibleAndHoldZero_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("leSelected") << QStringLiteral("leSelected") << QStringLiteral("TabSheet4");
    QTest::newRow("Edit1") << QStringLiteral("Edit1") << QStringLiteral("TabSheet9");
    QTest::newRow("le2Selected") << QStringLiteral("le2Selected") << QStringLiteral("TabSheet11");
}

void SettingsPagesTest::hiddenEditsAreNeverVisibleAndHoldZero() {
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    auto* edit = window->find<QLineEdit>(name);
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    QVERIFY(edit->isReadOnly());
    QVERIFY(!edit->isEnabled());
    // Hidden even while its page is shown.
    auto* page = window->find(sheet);
    QVERIFY(page->isAncestorOf(edit));
    QVERIFY(edit->isHidden());
    // Asks whether the edit would appear if its page were shown, which settles the matter without
    // bringing the tab to the front.
    QVERIFY(!edit->isVisibleTo(page));
    QCOMPARE(edit->geometry(), QRect(242, 22, 23, 21));
}

// The positions are listed and not worked out from the field because the vertical offset varies:
// BitBtn6 starts 2 pixels above its field (20 against 22), BitBtn8 starts 4 above (51 against 55).
void SettingsPagesTest::colourButtonsAreSmallImageButtonsRightOfTheirField_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QPoint>("position");
    const auto row = [](const char* button, const char* field, QPoint position) {
        QTest::newRow(button) << QString::fromLatin1(button) << QString::fromLatin1(field)
                              << position;
    };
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

void SettingsPagesTest::colourButtonsAreSmallImageButtonsRightOfTheirField() {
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
    // Positions are relative to the parent, so the distance below means something only when both
    // widgets share one.
    QCOMPARE(b->parentWidget(), f->parentWidget());
    // For BitBtn6 this is 203 - (116 + 81) = 6. Adding x and width gives the first free pixel
    // column; QRect::right() would come out one less.
    QCOMPARE(b->x() - (f->x() + f->width()), 6);
}

void SettingsPagesTest::pagesHaveBannerGroupAndRefresh_data() {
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

void SettingsPagesTest::pagesHaveBannerGroupAndRefresh() {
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
    QCOMPARE(g->y(), b->y() + b->height());
    // The height is fixed and compared with the table; the width follows the page and is compared
    // with it below.
    QCOMPARE(g->height(), groupSize.height());
    // Banner and group box span the page once it is shown, at whatever width.
    larkspan::test::showTabPage(page);
    // The layout may need some turns of the event loop to settle, so the comparison is retried
    // until it holds or times out. The group box can then be compared directly.
    QTRY_COMPARE(b->width(), page->width());
    QCOMPARE(g->width(), page->width());
    QVERIFY(page->isVisible());

    QCOMPARE(r->text(), QStringLiteral("Refresh"));
    QCOMPARE(r->geometry(), QRect(8, 238, 88, 25));
    QVERIFY(!r->icon().isNull());
}

// A row names the controls of one page in Tab order. The pieces before a seam end in a blank, so
// that the names there stay apart when the text is split.
void SettingsPagesTest::keyboardOrderFollowsTheTables_data() {
    QTest::addColumn<QStringList>("order");
    QTest::newRow("horizontal") << QStringLiteral(
                                       "LabeledEdit1 BitBtn6 ComboBox1 LabeledEdit2 BitBtn8 "
                                       "LabeledEdit3 BitBtn9 LabeledEdit4 BitBtn10 ComboBox2 "
                                       "ComboBox3 ComboBox4 ComboBox5 LabeledEdit5 BitBtn11 "
                                       "ComboBox6 ComboBox7 ComboBox8 ComboBox9 LabeledEdit6 "
                                       "BitBtn12 LabeledEdit19 BitBtn7")
                                       .split(QLatin1Char(' '));
    QTest::newRow("vertical") << QStringLiteral(
                                     "LabeledEdit7 BitBtn23 LabeledEdit8 BitBtn24 LabeledEdit9 "
                                     "BitBtn25 LabeledEdit10 BitBtn26 ComboBox11 ComboBox12 "
                                     "ComboBox13 ComboBox14 LabeledEdit11 BitBtn27 ComboBox15 "
                                     "ComboBox16 ComboBox17 ComboBox18 LabeledEdit12 BitBtn28 "
                                     "LabeledEdit13 LabeledEdit14 LabeledEdit18 BitBtn29")
                                     .split(QLatin1Char(' '));
    // Here the Refresh button BitBtn31 comes first, while on the other two pages the Refresh
    // button is last.
    QTest::newRow("combo-box") << QStringLiteral(
                                      "BitBtn31 LabeledEdit15 BitBtn32 LabeledEdit16 BitBtn33 "
                                      "ComboBox10 ComboBox19 ComboBox20 ComboBox21 "
                                      "LabeledEdit21 ComboBox22 LabeledEdit17")
                                      .split(QLatin1Char(' '));
}

// Follows Qt's focus chain from the first listed control and keeps the listed names as they come
// up. A control out of place changes the order of the names found, and one missing from the chain
// leaves the list short; both fail the comparison.
void SettingsPagesTest::keyboardOrderFollowsTheTables() {
    QFETCH(QStringList, order);
    QStringList found;
    QWidget* first = window->find(order.first());
    QVERIFY(first != nullptr);
    QWidget* w = first;
    // The condition comes after the step because the walk begins at first; checking w != first
    // beforehand would end it at once.
    do {
        // The chain runs through the whole window, including labels, containers and the other
        // pages, so names outside the list are passed over.
        if (order.contains(w->objectName())) {
            found << w->objectName();
        }
        // The chain is a ring, so the walk ends at the latest when it is back at the start, even
        // if a listed control was not met.
        w = w->nextInFocusChain();
    } while (w != first && found.size() < order.size());
    QCOMPARE(found, order);
}

// Changes some controls on each of the three pages, then compares whole records, so a value read
// into the wrong field shows up as well as an altered one.
void SettingsPagesTest::readingTakesEveryTextUnchanged() {
    // Values are taken as typed: blanks, markup, non-ASCII and empty texts alike.
    window->find<QLineEdit>("LabeledEdit1")->setText(QStringLiteral(" red "));
    window->find<QLineEdit>("LabeledEdit19")->setText(QStringLiteral("my class <b>"));
    window->find<QComboBox>("ComboBox4")->setEditText(QStringLiteral("13.5pt"));
    window->find<QComboBox>("ComboBox9")->setEditText(QString());
    window->find<QLineEdit>("LabeledEdit13")->setText(QStringLiteral("50%"));
    window->find<QComboBox>("ComboBox16")->setEditText(QStringLiteral("thick"));
    window->find<QLineEdit>("LabeledEdit17")->setText(QStringLiteral("caf\u00e9"));
    window->find<QComboBox>("ComboBox21")->setEditText(QStringLiteral("900"));

    const larkspan::HorizontalMenuSettings h = window->form->Pages->ReadHorizontalMenuSettings();
    // The expected record starts from its default values and just the changed fields are set.
    // Equality therefore also demands that the untouched controls show texts matching the defaults
    // of HorizontalMenuSettings.
    larkspan::HorizontalMenuSettings wantH;
    wantH.backgroundColor = " red ";
    wantH.className = "my class <b>";
    wantH.fontSize = "13.5pt";
    wantH.borderRightWidth = "";
    QVERIFY(h == wantH);

    const larkspan::VerticalMenuSettings v = window->form->Pages->ReadVerticalMenuSettings();
    larkspan::VerticalMenuSettings wantV;
    wantV.width = "50%";
    wantV.borderLeftWidth = "thick";
    QVERIFY(v == wantV);

    const larkspan::ComboBoxMenuSettings c = window->form->Pages->ReadComboBoxMenuSettings();
    larkspan::ComboBoxMenuSettings wantC;
    // The record holds UTF-8: the four characters set in the field become five bytes, since the
    // last letter takes two.
    wantC.className = "caf\xc3\xa9";
    wantC.fontWeight = "900";
    QVERIFY(c == wantC);

    // Back to the start texts for the tests that follow.
    window->find<QLineEdit>("LabeledEdit1")->setText(QStringLiteral("#000000"));
    window->find<QLineEdit>("LabeledEdit19")->setText(QStringLiteral("h_mnu_01"));
    window->find<QComboBox>("ComboBox4")->setEditText(QStringLiteral("12px"));
    window->find<QComboBox>("ComboBox9")->setEditText(QStringLiteral("0"));
    window->find<QLineEdit>("LabeledEdit13")->setText(QStringLiteral("200px"));
    window->find<QComboBox>("ComboBox16")->setEditText(QStringLiteral("1px"));
    window->find<QLineEdit>("LabeledEdit17")->setText(QStringLiteral("cb_mnu_01"));
    window->find<QComboBox>("ComboBox21")->setEditText(QStringLiteral("bold"));
    QVERIFY(window->form->Pages->ReadHorizontalMenuSettings() ==
            larkspan::HorizontalMenuSettings{});
}

void SettingsPagesTest::readingTakesTypedTextNotTheItemIndex() {
    // ComboBox16 sits on entry 1 ("1px"); typed text wins over the entry.
    auto* box = window->find<QComboBox>("ComboBox16");
    box->setFocus();
    // Selected text is replaced by the first key; without this the keys would be inserted beside
    // the old "1px".
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QStringLiteral("3px"));
    // Typing leaves the current index at 1, so a reader that went by the item would return "1px"
    // here, not "3px".
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(window->form->Pages->ReadVerticalMenuSettings().borderLeftWidth, std::string("3px"));
    box->setEditText(QStringLiteral("1px"));
}

void SettingsPagesTest::readingTakesTheSelectedItemFromTheHiddenStore() {
    QCOMPARE(window->form->Pages->ReadHorizontalMenuSettings().selectedItem, 0);
    QCOMPARE(window->form->Pages->ReadComboBoxMenuSettings().selectedItem, 0);
    // A stored index is read as a signed integer, whatever the item count.
    const QSignalBlocker quiet1(window->form->leSelected);
    // The blockers keep slots connected to the edits' signals from running on the odd values set
    // below. They last to the end of the function and so cover the return to 0 as well.
    const QSignalBlocker quiet2(window->form->le2Selected);
    window->form->leSelected->setText(QStringLiteral("-2"));
    // The box on this page has the one entry "[none]", so 7 lies beyond its items; the value must
    // still come through unclipped.
    window->form->le2Selected->setText(QStringLiteral("7"));
    QCOMPARE(window->form->Pages->ReadHorizontalMenuSettings().selectedItem, -2);
    QCOMPARE(window->form->Pages->ReadComboBoxMenuSettings().selectedItem, 7);
    window->form->leSelected->setText(QStringLiteral("0"));
    window->form->le2Selected->setText(QStringLiteral("0"));
}

// Takes the count of rebuilds and the text of Memo1 first, reads twice, then compares, so a side
// effect of the reading on either shows up as a difference.
void SettingsPagesTest::readingChangesNothing() {
    const int rebuilds = window->rebuilds();
    const QString head = window->form->Memo1->toPlainText();
    auto* box = window->find<QComboBox>("ComboBox4");
    const auto before = window->form->Pages->ReadHorizontalMenuSettings();
    const auto again = window->form->Pages->ReadHorizontalMenuSettings();
    QVERIFY(before == again);
    // "12px" is entry 2 of the list: a read that looked the text up and selected it would turn -1
    // into 2.
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->currentText(), QStringLiteral("12px"));
    QCOMPARE(window->rebuilds(), rebuilds);
    QCOMPARE(window->form->Memo1->toPlainText(), head);
}

LARKSPAN_UI_TEST_MAIN(SettingsPagesTest)
#include "settings_pages_test.moc"
