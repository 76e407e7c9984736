// End to end: each template rebuilt from its page, written, loaded into the preview and read
// back from the rendered document.

#include "pages_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

using larkspan::test::ShownWindow;

namespace {

// Runs a script that returns JSON.stringify({v: ...}) and hands back v, so nested arrays, numbers
// and booleans arrive as one string. While the page gives no such string, the parse yields an
// empty object and v is undefined; toArray() and toObject() then give empty values, which lets the
// QTRY macros poll this call.
QJsonValue readBack(const ShownWindow& w, const QString& script) {
    const QString json = larkspan::test::runJs(w->preview(), script).toString();
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("v"));
}

// The list already holds Home when the window opens, so these two make the three entries, in this
// order, that the tests count.
void addItems(const ShownWindow& w) {
    w.appendItems({{"Products", "/products"}, {"About us", "/about"}});
}

} // namespace

// Each test fills the item list, triggers one menu action by name and then measures the page in
// the preview's own document, so what is checked is the engine's layout and not the generated
// text.
class PreviewRenderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, so every test has a new window
    // and the items it adds don't reach the next one.
    void init() { window = std::make_unique<ShownWindow>(); }
    void cleanup() { window.reset(); }

    void horizontalEntriesStandSideBySide();
    void verticalEntriesStandOneBelowTheOtherAtTheSetWidth();
    void comboBoxHoldsOneOptionPerItemWithTheSelectedOneMarked();

private:
    std::unique_ptr<ShownWindow> window;
};

void PreviewRenderTest::horizontalEntriesStandSideBySide() {
    addItems(*window);
    window->trigger("MenuSettings1");
    // Each link comes back as [text, top, left, width], the indexes 0 to 3 used below.
    const QString script = QStringLiteral(
        "JSON.stringify({v: Array.from(document.querySelectorAll('div.h_mnu_01 ul li a'))"
        ".map(a => [a.textContent, a.offsetTop, a.offsetLeft, a.offsetWidth])})");
    // The preview loads asynchronously, so the script is run again until all three links exist.
    QTRY_COMPARE(readBack(*window, script).toArray().size(), 3);
    const QJsonArray links = readBack(*window, script).toArray();
    QStringList captions;
    for (int i = 0; i < links.size(); ++i) {
        const QJsonArray a = links[i].toArray();
        captions << a[0].toString();
        // A link that isn't displayed has width 0 and would make the side by side check below
        // meaningless.
        QVERIFY(a[3].toInt() > 0);
        if (i > 0) {
            const QJsonArray before = links[i - 1].toArray();
            QCOMPARE(a[1].toInt(), before[1].toInt());                      // one row
            // With the link before at left 10 and width 60, this one must start at 70 or more; a
            // gap is allowed, an overlap isn't.
            QVERIFY(a[2].toInt() >= before[2].toInt() + before[3].toInt()); // to the right
        }
    }
    QCOMPARE(captions, QStringList({QStringLiteral("Home"), QStringLiteral("Products"),
                                    QStringLiteral("About us")}));
}

void PreviewRenderTest::verticalEntriesStandOneBelowTheOtherAtTheSetWidth() {
    addItems(*window);
    window->trigger("VerticalMenu1");
    auto* width = window->find<QLineEdit>("LabeledEdit13");
    // Selecting the whole text makes the typed 150px replace what the field holds instead of being
    // added to it.
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("150px"));
    QTest::mouseClick(window->find<QPushButton>("BitBtn29"), Qt::LeftButton);
    // While the box is absent, "|| {}" makes clientWidth undefined, JSON.stringify leaves the key
    // out and toInt() gives 0, so the wait goes on without a script error.
    const QString script = QStringLiteral(
        "JSON.stringify({v: {box: (document.getElementById('v_mnu_01') || {}).clientWidth,"
        " links: Array.from(document.querySelectorAll('#v_mnu_01 ul li a'))"
        ".map(a => [a.textContent, a.offsetTop, a.offsetLeft, a.offsetHeight])}})");
    // Waits for the width and not just for links, since a menu drawn before the typed width was
    // applied would have the links too.
    QTRY_COMPARE(readBack(*window, script).toObject().value(QStringLiteral("box")).toInt(), 150);
    const QJsonArray links =
        readBack(*window, script).toObject().value(QStringLiteral("links")).toArray();
    QCOMPARE(links.size(), 3);
    for (int i = 1; i < links.size(); ++i) {
        const QJsonArray a = links[i].toArray();
        const QJsonArray before = links[i - 1].toArray();
        QCOMPARE(a[2].toInt(), before[2].toInt());                      // one column
        QVERIFY(a[1].toInt() >= before[1].toInt() + before[3].toInt()); // below
    }
    QCOMPARE(links[2].toArray()[0].toString(), QStringLiteral("About us"));
}

void PreviewRenderTest::comboBoxHoldsOneOptionPerItemWithTheSelectedOneMarked() {
    addItems(*window);
    window->trigger("ComboBoxMenu1");
    // The form counts the selected item from 1 and the select element from 0: 2 in le2Selected is
    // selectedIndex 1 in the page, the Products option.
    larkspan::test::chooseEntry(window->find<QComboBox>("ComboBox22"), 2);
    QCOMPARE(window->find<QLineEdit>("le2Selected")->text(), QStringLiteral("2"));
    // defaultSelected reflects the selected attribute in the markup, while selectedIndex is the
    // state the engine made of it. A missing select gives null, which isn't an object, so the wait
    // below continues.
    const QString script = QStringLiteral(
        "JSON.stringify({v: (s => s ? {index: s.selectedIndex, name: s.name,"
        " options: Array.from(s.options).map(o => [o.text, o.value, o.defaultSelected])} : null)"
        "(document.querySelector('select.cb_mnu_01'))})");
    QTRY_VERIFY(readBack(*window, script).isObject());
    const QJsonObject select = readBack(*window, script).toObject();
    QCOMPARE(select.value(QStringLiteral("name")).toString(), QStringLiteral("DropMenu1"));
    QCOMPARE(select.value(QStringLiteral("index")).toInt(), 1);
    const QJsonArray options = select.value(QStringLiteral("options")).toArray();
    QCOMPARE(options.size(), 3);
    const QStringList links{QStringLiteral("/"), QStringLiteral("/products"),
                            QStringLiteral("/about")};
    for (int i = 0; i < options.size(); ++i) {
        QCOMPARE(options[i].toArray()[1].toString(), links[i]);
        // Exactly the second option may carry the attribute.
        QCOMPARE(options[i].toArray()[2].toBool(), i == 1);
    }
    QCOMPARE(options[1].toArray()[0].toString(), QStringLiteral("Products"));
}

LARKSPAN_UI_TEST_MAIN(PreviewRenderTest)
#include "preview_render_test.moc"
