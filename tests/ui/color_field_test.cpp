// Colour fields: the colour text, the fourteen buttons and their rebuilds, Cancel, and the
// shared dialog's memory of the last chosen colour.

#include "generator/css_colour.h"
#include "pages_test_support.h"
#include "ui/color_dialog.h"

#include <QColorDialog>
#include <QImage>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <cmath>

using larkspan::test::expected;
using larkspan::test::ShownWindow;
using larkspan::test::Template;
using enum larkspan::test::Template;

// Each test drives a real window through its widgets, found by object name.
// ColorDialog::setNextColor() prepares the answer of the next pick, so a click runs to its end
// without a dialog to operate; theDialogOpensOnTheFieldsColour() leaves it out and operates the
// real dialog instead.
class ColorFieldTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init() before every test function and again before every data row, so rebuild
    // counts, field texts and the window's colour dialog start afresh in each row.
    void init() { window = std::make_unique<ShownWindow>(); }
    void cleanup() { window.reset(); }

    void colourTextIsPaddedUpperCaseHex_data();
    void colourTextIsPaddedUpperCaseHex();
    void eachButtonWritesItsFieldAndRebuildsItsPage_data();
    void eachButtonWritesItsFieldAndRebuildsItsPage();
    void cancelKeepsTheTextAndStillRebuilds();
    void theDialogOpensOnTheFieldsColour();
    void writingTheFieldIsNotTyping();
    void buttonShowsTheFieldsColour_data();
    void buttonShowsTheFieldsColour();

private:
    // Looked up at each call rather than kept, because the result is null until the first pick has
    // made the dialog.
    QColorDialog* colourDialog() const { return window->find<QColorDialog>("ColorDialog1"); }

    std::unique_ptr<ShownWindow> window;
};

// The rows pin down the two digits per component: 1, 2 and 10 must come out as 01, 02 and 0A, and
// letters as capitals.
void ColorFieldTest::colourTextIsPaddedUpperCaseHex_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("pure red") << QColor(255, 0, 0) << QStringLiteral("#FF0000");
    QTest::newRow("padded green") << QColor(0, 128, 0) << QStringLiteral("#008000");
    QTest::newRow("upper-case yellow") << QColor(255, 255, 0) << QStringLiteral("#FFFF00");
    QTest::newRow("small components") << QColor(1, 2, 10) << QStringLiteral("#01020A");
    QTest::newRow("letters") << QColor(0xAB, 0xCD, 0xEF) << QStringLiteral("#ABCDEF");
    QTest::newRow("black") << QColor(Qt::black) << QStringLiteral("#000000");
    // Hue 240 at full saturation and value is pure blue. The text has to come from the colour's
    // red, green and blue, not from the components it was made with.
    QTest::newRow("from another model")
        << QColor::fromHsv(240, 255, 255) << QStringLiteral("#0000FF");
}

void ColorFieldTest::colourTextIsPaddedUpperCaseHex() {
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QCOMPARE(larkspan::ui::ColourText(colour), text);
}

// One row per button: the field it writes, the colour picked, the text that must appear, and the
// template whose page is rebuilt. The template travels as an int, because that is the type the
// "which" column declares and the test fetches.
void ColorFieldTest::eachButtonWritesItsFieldAndRebuildsItsPage_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("which");
    // The button's name doubles as the row's name, so a failure report says which of the buttons
    // broke.
    const auto row = [](const char* button, const char* field, QColor colour, const char* text,
                        Template which) {
        QTest::newRow(button) << QString::fromLatin1(button) << QString::fromLatin1(field) << colour
                              << QString::fromLatin1(text) << int(which);
    };
    row("BitBtn6", "LabeledEdit1", QColor(255, 0, 0), "#FF0000", Horizontal);
    row("BitBtn8", "LabeledEdit2", QColor(0, 128, 0), "#008000", Horizontal);
    row("BitBtn9", "LabeledEdit3", QColor(255, 255, 0), "#FFFF00", Horizontal);
    row("BitBtn10", "LabeledEdit4", QColor(1, 2, 3), "#010203", Horizontal);
    row("BitBtn11", "LabeledEdit5", QColor(0xAB, 0xCD, 0xEF), "#ABCDEF", Horizontal);
    row("BitBtn12", "LabeledEdit6", QColor(16, 32, 48), "#102030", Horizontal);
    row("BitBtn23", "LabeledEdit7", QColor(255, 0, 0), "#FF0000", Vertical);
    row("BitBtn24", "LabeledEdit8", QColor(0, 128, 0), "#008000", Vertical);
    row("BitBtn25", "LabeledEdit9", QColor(255, 255, 0), "#FFFF00", Vertical);
    row("BitBtn26", "LabeledEdit10", QColor(9, 10, 11), "#090A0B", Vertical);
    row("BitBtn27", "LabeledEdit11", QColor(0xFE, 0xDC, 0xBA), "#FEDCBA", Vertical);
    row("BitBtn28", "LabeledEdit12", QColor(0, 0, 0), "#000000", Vertical);
    row("BitBtn32", "LabeledEdit15", QColor(255, 0, 0), "#FF0000", ComboBox);
    row("BitBtn33", "LabeledEdit16", QColor(0, 0, 128), "#000080", ComboBox);
}

// Follows one pick from the click to the generated code: the text in the field, a single rebuild,
// the code of the button's own page, and the colour left in the shared dialog.
void ColorFieldTest::eachButtonWritesItsFieldAndRebuildsItsPage() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QFETCH(int, which);
    auto* b = window->find<QPushButton>(button);
    auto* f = window->find<QLineEdit>(field);
    // find() gives null for a name that is not there, so a renamed widget ends the test here
    // instead of crashing at the click.
    QVERIFY(b && f);
    larkspan::test::showTabPage(b);
    // Start from another template's code, so that the button's rebuild shows.
    window->form->rebuild(larkspan::test::templateOf(which == Horizontal ? ComboBox : Horizontal));
    // Counted after the rebuild that prepared the window, so that only rebuilds caused by the
    // click are measured.
    const int before = window->rebuilds();

    // The answer has to be ready before the click, since the whole pick takes place inside
    // mouseClick().
    larkspan::ui::ColorDialog::setNextColor(colour);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(f->text(), text);
    // Exactly one rebuild: writing the text into the field must not start a second one beside the
    // button's own.
    QCOMPARE(window->rebuilds(), before + 1);
    QVERIFY(larkspan::test::showsGenerated(*window, expected(*window->form, which)));
    // showsGenerated() compares with code worked out from the form; this looks for the picked
    // colour itself, so that it must really have reached the head code.
    QVERIFY(window->headView->text().contains(text));
    // The dialog takes over the colour even when the answer was prepared, which is what lets a
    // later pick start from it.
    QCOMPARE(colourDialog()->currentColor(), colour);
}

// Cancel must leave the colour field alone, yet still rebuild the page, so that text typed in
// other fields and not yet used gets into the code.
void ColorFieldTest::cancelKeepsTheTextAndStillRebuilds() {
    window->trigger("MenuSettings1");
    auto* colourField = window->find<QLineEdit>("LabeledEdit2");
    auto* classField = window->find<QLineEdit>("LabeledEdit19");
    colourField->setFocus();
    // Selecting first makes the typed text replace the old colour. The class field below is not
    // selected, so there the typed text is added at the end: h_mnu_01 becomes h_mnu_01_typed.
    colourField->selectAll();
    QTest::keyClicks(colourField, QStringLiteral("not a colour"));
    classField->setFocus();
    QTest::keyClicks(classField, QStringLiteral("_typed"));
    const int before = window->rebuilds();
    // The typed class name must not be in the code yet; otherwise finding it after the click would
    // not show that the cancelled pick put it there.
    QVERIFY(!window->headView->text().contains(QStringLiteral("h_mnu_01_typed")));

    // No value stands for a dialog closed with Cancel.
    larkspan::ui::ColorDialog::setNextColor(std::nullopt);
    QTest::mouseClick(window->find<QPushButton>("BitBtn8"), Qt::LeftButton);
    QCOMPARE(colourField->text(), QStringLiteral("not a colour"));
    QCOMPARE(window->rebuilds(), before + 1);
    // Pending typed changes took effect.
    QVERIFY(window->headView->text().contains(QStringLiteral(".h_mnu_01_typed{")));
    // The field's text goes into the style rule just as typed, although it names no colour.
    QVERIFY(window->headView->text().contains(QStringLiteral("\tcolor: not a colour;")));
    // An invalid colour is a Cancel too, and leaves the dialog's colour as it was.
    larkspan::ui::ColorDialog::setNextColor(QColor());
    QTest::mouseClick(window->find<QPushButton>("BitBtn8"), Qt::LeftButton);
    QCOMPARE(colourField->text(), QStringLiteral("not a colour"));
    // One rebuild for each of the two cancelled picks.
    QCOMPARE(window->rebuilds(), before + 2);
    // Nothing has been chosen in this window and the field names no colour, so the dialog still
    // holds black.
    QCOMPARE(colourDialog()->currentColor(), QColor(Qt::black));
}

void ColorFieldTest::theDialogOpensOnTheFieldsColour() {
    // The window makes its colour dialog at the first pick, and keeps that one.
    QVERIFY(colourDialog() == nullptr);
    // Filled in by the first pick; later picks compare with it to show that the same dialog object
    // comes back.
    QColorDialog* dialog = nullptr;
    // The real dialog, driven from inside its own event loop.
    const auto pick = [&](const char* button, std::optional<QColor> choice) {
        // These locals are captured by reference. That holds because mouseClick() returns only
        // when the modal dialog has closed, after the handler has run.
        QColor openedOn;
        bool opened = false;
        // The handler must be in place before the click, because the click then blocks in the
        // dialog's event loop.
        larkspan::test::onNextModal([&](QWidget* modal) {
            // On the first pick there is no earlier dialog to compare with, so being the window's
            // colour dialog is enough. If this fails, pick() returns an invalid colour and the
            // caller's comparison fails.
            opened = modal == colourDialog() && (dialog == nullptr || modal == dialog);
            dialog = colourDialog();
            // Read before the choice is made below, which would overwrite the colour the dialog
            // opened on.
            openedOn = dialog->currentColor();
            if (choice) {
                dialog->setCurrentColor(*choice);
                dialog->accept();
            } else {
                dialog->setCurrentColor(QColor(1, 1, 1)); // looked at, then cancelled
                dialog->reject();
            }
        });
        QTest::mouseClick(window->find<QPushButton>(button), Qt::LeftButton);
        return opened ? openedOn : QColor();
    };

    // On the field's own colour, titled after the field.
    QCOMPARE(pick("BitBtn8", QColor(10, 20, 30)), QColor(Qt::white));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Color: Text color"));
    // 10, 20 and 30 are 0A, 14 and 1E in hex.
    QCOMPARE(window->find<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("#0A141E"));
    // Another page's button opens on its field's colour; Cancel leaves its field alone.
    QCOMPARE(pick("BitBtn33", std::nullopt), QColor(Qt::white));
    QCOMPARE(window->find<QLineEdit>("LabeledEdit16")->text(), QStringLiteral("#FFFFFF"));
    // A field that names no colour: the dialog opens on the colour chosen last.
    window->find<QLineEdit>("LabeledEdit11")->setText(QStringLiteral("no colour"));
    // The cancelled pick in between had moved the dialog to (1, 1, 1). Opening on (10, 20, 30)
    // shows that only an accepted colour is remembered.
    QCOMPARE(pick("BitBtn27", QColor(200, 0, 0)), QColor(10, 20, 30));
    QCOMPARE(window->find<QLineEdit>("LabeledEdit11")->text(), QStringLiteral("#C80000"));
    QCOMPARE(dialog->currentColor(), QColor(200, 0, 0));
    QVERIFY(window->headView->text().contains(QStringLiteral("#C80000")));
}

// Text the button writes must not be treated as typed text, for which the preview would put up its
// refresh notice.
void ColorFieldTest::writingTheFieldIsNotTyping() {
    window->trigger("ComboBoxMenu1");
    // The preview loads on its own time, so the test waits for the first page; otherwise a late
    // load could be mistaken for the result of the pick.
    QTRY_VERIFY(
        larkspan::test::previewBodyText(window->form->preview()).contains(QStringLiteral("Home")));
    auto* field = window->find<QLineEdit>("LabeledEdit15");
    // The field has the focus before the click, as when the user was just typing in it.
    field->setFocus();
    larkspan::ui::ColorDialog::setNextColor(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(window->find<QPushButton>("BitBtn32"), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("#123456"));
    QVERIFY(larkspan::test::showsGenerated(*window, expected(*window->form, ComboBox)));
    // The preview shows the rebuilt page, never the refresh notice.
    QTest::qWait(300);
    // The option is counted in the preview's own document, and retried until the rebuilt page has
    // loaded.
    QTRY_COMPARE(larkspan::test::runJs(window->form->preview(),
                                       QStringLiteral("document.querySelectorAll('option').length"))
                     .toInt(),
                 1);
    QVERIFY(!larkspan::test::previewBodyText(window->form->preview())
                 .contains(QStringLiteral("Refresh")));
}

// Expected values follow the CSS notations: a short form doubles each digit, so #f80 is FF 88 00,
// and an alpha of 0.5 becomes 128 of 255.
void ColorFieldTest::buttonShowsTheFieldsColour_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: the plain icon
    QTest::newRow("#RRGGBB") << QStringLiteral("#102030") << QColor(0x10, 0x20, 0x30);
    QTest::newRow("#RGB") << QStringLiteral("#f80") << QColor(0xFF, 0x88, 0x00);
    QTest::newRow("CSS name") << QStringLiteral("teal") << QColor(0x00, 0x80, 0x80);
    QTest::newRow("name in capitals, blanks around")
        << QStringLiteral(" NavY ") << QColor(0x00, 0x00, 0x80);
    QTest::newRow("no colour") << QStringLiteral("notacolour") << QColor();
    QTest::newRow("empty") << QString() << QColor();
    QTest::newRow("#RGBA") << QStringLiteral("#f808") << QColor(0xFF, 0x88, 0x00, 0x88);
    QTest::newRow("#RRGGBBAA") << QStringLiteral("#11223344") << QColor(0x11, 0x22, 0x33, 0x44);
    QTest::newRow("rgb()") << QStringLiteral("rgb(16 32 48)") << QColor(16, 32, 48);
    QTest::newRow("rgba() with commas")
        << QStringLiteral("rgba(16, 32, 48, 0.5)") << QColor(16, 32, 48, 128);
    QTest::newRow("hsl()") << QStringLiteral("hsl(0 100% 50%)") << QColor(0xFF, 0x00, 0x00);
    // Half a turn is 180 degrees, which is cyan; 25% of 255 is 63.75, rounded to 64.
    QTest::newRow("hsla() in turns")
        << QStringLiteral("hsla(0.5turn, 100%, 50%, 25%)") << QColor(0x00, 0xFF, 0xFF, 64);
    // A valid colour with alpha 0, unlike the invalid QColor() of the rows without a colour: the
    // button must show the bare checks, not the plain icon.
    QTest::newRow("transparent") << QStringLiteral("transparent") << QColor(0, 0, 0, 0);
    // QColor itself reads nine digits as three per component, but CSS knows only 3, 4, 6 or 8, so
    // this must count as no colour.
    QTest::newRow("nine hex digits") << QStringLiteral("#112233445") << QColor();
    QTest::newRow("another colour function") << QStringLiteral("lab(50 0 0)") << QColor();
    QTest::newRow("hash alone") << QStringLiteral("#") << QColor();
    QTest::newRow("hex without hash") << QStringLiteral("102030") << QColor();
}

void ColorFieldTest::buttonShowsTheFieldsColour() {
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    auto* field = window->find<QLineEdit>("LabeledEdit3");
    auto* button = window->find<QPushButton>("BitBtn9");
    QVERIFY(field && button);
    // Each case starts from a colour, so that the plain icon has to come back.
    field->setText(QStringLiteral("#FFFFFF"));
    field->setText(text);
    // The field shows a colour for exactly the texts the checks take for one.
    QCOMPARE(larkspan::CheckCssColour(text.toStdString()).empty(), colour.isValid());
    // The pixel positions below hold for an icon of 17 x 17.
    const QImage icon = button->icon().pixmap(17, 17).toImage();
    const QColor topLeft = icon.pixelColor(4, 4);
    const QColor bottomRight = icon.pixelColor(12, 12);
    if (colour.isValid()) {
        // A translucent colour lies over white and light grey (#CCCCCC) checks of 4 x 4 pixels
        // from (1, 1): (4, 4) and (12, 12) are on white, (8, 4) on grey.
        const auto over = [&](int base) {
            // With rgba(16, 32, 48, 0.5), alpha is 128/255, about 0.502. Red over white is then 16
            // * 0.502 + 255 * 0.498, about 135, and over grey about 110. An opaque colour has
            // alpha 1, so the base drops out and all three points look alike.
            const double alpha = colour.alphaF();
            const auto channel = [&](int c) { return c * alpha + base * (1 - alpha); };
            return std::array<double, 3>{channel(colour.red()), channel(colour.green()),
                                         channel(colour.blue())};
        };
        // One step of difference per channel is allowed, because painting rounds to whole values.
        const auto near = [](const QColor& shown, const std::array<double, 3>& expected) {
            return std::abs(shown.red() - expected[0]) <= 1 &&
                   std::abs(shown.green() - expected[1]) <= 1 &&
                   std::abs(shown.blue() - expected[2]) <= 1;
        };
        QVERIFY2(near(topLeft, over(0xFF)), qPrintable(topLeft.name()));
        QVERIFY2(near(bottomRight, over(0xFF)), qPrintable(bottomRight.name()));
        // Counted from (1, 1), x = 8 lies in the second check and y = 4 in the first, hence grey;
        // (12, 12) lies in the third both ways, hence white again.
        const QColor onGrey = icon.pixelColor(8, 4);
        QVERIFY2(near(onGrey, over(0xCC)), qPrintable(onGrey.name()));
    } else {
        // The four coloured squares: red top left, yellow bottom right.
        QCOMPARE(topLeft, QColor(0xE0, 0x20, 0x20));
        QCOMPARE(bottomRight, QColor(0xF0, 0xD0, 0x20));
    }
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below
// it.
LARKSPAN_UI_TEST_MAIN(ColorFieldTest)
#include "color_field_test.moc"
