// The preview's tool bar against the real engine: the page laid out at the chosen CSS width,
// the reader's preferences read back as computed styles, every disclosure opened, the focus
// stepped by real key presses, the choices kept over rebuilds and restarts, Open in Browser and
// the bar's keyboard access.

#include "fake_browser_launcher.h"
#include "pages_test_support.h"
#include "preview/accessibility_audit.h"
#include "preview/preview_emulation.h"
#include "ui/audit_panel.h"
#include "ui/preview_pane.h"
#include "ui/remembered_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

using larkspan::test::runJs;
using larkspan::test::ShownWindow;
using larkspan::test::waitUntil;

namespace {

// A drop-down menu with two parents, each with a submenu, and a plain entry.
void addNestedItems(const ShownWindow& w) {
    w.appendItems({{"Products", "/products", 0},
                   {"Laptops", "/laptops", 1},
                   {"Phones", "/phones", 1},
                   {"Support", "/support", 0},
                   {"Manuals", "/manuals", 1},
                   {"Contact", "/contact", 0}});
}

// Shows the template's page and waits until its script has run in view.
bool showTemplate(const ShownWindow& w, const char* id, QWebEngineView* view) {
    w->showPage(w->templatePage(id));
    const QString ready = QStringLiteral("!!document.querySelector('nav[data-enhanced]') || "
                                         "!!document.querySelector('form select')");
    return waitUntil([&] { return runJs(view, ready).toBool(); });
}

QJsonObject readObject(QWebEngineView* view, const QString& script) {
    return QJsonDocument::fromJson(
               runJs(view, QStringLiteral("JSON.stringify(%1)").arg(script)).toString().toUtf8())
        .object();
}

QString fieldValue(const ShownWindow& w, const char* templateId, const char* field) {
    const larkspan::ui::TemplatePage* page = w->templatePage(templateId);
    const auto index = page->menuTemplate().fieldIndex(field);
    return index ? QString::fromStdString(page->values().at(*index)) : QString();
}

void pressButton(QToolButton* button) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

} // namespace

class PreviewPaneTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test starts with the tool bar's first choices.
        QFile::remove(larkspan::ui::RememberedState::filePath());
        window = std::make_unique<ShownWindow>();
        pane = window->form->previewPane();
        primary = pane->primaryView();
    }
    void cleanup() { window.reset(); }

    void pageIsLaidOutAtTheChosenWidth_data();
    void pageIsLaidOutAtTheChosenWidth();
    void sideBySideShowsAPhoneAndADesktopWidth();
    void modeRendersAsABrowserWithThatPreference_data();
    void modeRendersAsABrowserWithThatPreference();
    void openSubmenusOpensEveryDisclosure_data();
    void openSubmenusOpensEveryDisclosure();
    void openSubmenusSaysSoWhenThereIsNothingToOpen();
    void showFocusStepsThroughTheMenuWithTheRing();
    void choicesApplyAfterARebuildAndARestart();
    void primaryViewSettlesAtTheChosenWidthAndColours();
    void accessibilityAuditFollowsTheChosenColours();
    void openInBrowserOpensThePageFile_data();
    void openInBrowserOpensThePageFile();
    void toolBarIsReachedAndWorkedByKeyboard();

private:
    template <typename W> W* find(const char* name) const { return window->find<W>(name); }
    // Chooses the entry of the drop-down as the user does; the window is active again after.
    void choose(const char* box, const QVariant& data) const {
        auto* list = find<QComboBox>(box);
        larkspan::test::chooseEntry(list, list->findData(data));
        window->form->activateWindow();
        QTRY_VERIFY(window->form->isActiveWindow());
    }

    std::unique_ptr<ShownWindow> window;
    larkspan::ui::PreviewPane* pane = nullptr;
    QWebEngineView* primary = nullptr;
};

void PreviewPaneTest::pageIsLaidOutAtTheChosenWidth_data() {
    QTest::addColumn<int>("cssWidth"); // 0: Fit
    QTest::addColumn<int>("zoom");
    // The window's preview is about 600 px wide: the wide widths are scaled down to fit it.
    for (const int width : {320, 375, 768, 1024, 1280}) {
        QTest::addRow("%d px at 100 %%", width) << width << 100;
    }
    QTest::newRow("320 px at 200 %, narrower room than that") << 320 << 200;
    QTest::newRow("375 px at 150 %") << 375 << 150;
    QTest::newRow("1280 px at 50 %") << 1280 << 50;
    QTest::newRow("Fit at 100 %") << 0 << 100;
    QTest::newRow("Fit at 200 %") << 0 << 200;
}

void PreviewPaneTest::pageIsLaidOutAtTheChosenWidth() {
    QFETCH(int, cssWidth);
    QFETCH(int, zoom);
    choose("PreviewWidth", cssWidth);
    find<QSpinBox>("PreviewZoom")->setValue(zoom);
    QVERIFY(showTemplate(*window, "dropdown", primary));

    const QWidget* stage = primary->parentWidget();
    const int room = stage->width();
    // A browser's responsive mode: the page is zoomed by the smaller of the zoom and what
    // fits, and stands whole in the room.
    const double scale =
        cssWidth == 0 ? zoom / 100.0 : std::min(zoom / 100.0, double(room) / cssWidth);
    const int expectedWidth = cssWidth == 0 ? room / scale : cssWidth;
    QTRY_COMPARE(runJs(primary, QStringLiteral("document.documentElement.clientWidth")).toInt(),
                 expectedWidth);
    QCOMPARE(runJs(primary, QStringLiteral("innerWidth")).toInt(), expectedWidth);
    QVERIFY2(primary->geometry().left() >= 0 && primary->geometry().right() < room,
             "the view stands inside the pane");
    QVERIFY(std::abs(primary->width() - expectedWidth * scale) <= 1.0);
    // Beside the chosen zoom, the zoom the page is shown at when fitting makes it smaller.
    const int shown = int(std::lround(scale * 100));
    QCOMPARE(find<QLabel>("PreviewZoomShown")->text(),
             shown < zoom ? QStringLiteral("(%1 % to fit)").arg(shown) : QString());
    QCOMPARE(find<QSpinBox>("PreviewZoom")->value(), zoom);
}

void PreviewPaneTest::sideBySideShowsAPhoneAndADesktopWidth() {
    addNestedItems(*window);
    window->form->resize(1200, 800);
    QVERIFY(showTemplate(*window, "dropdown", primary));
    pressButton(find<QToolButton>("PreviewSideBySide"));
    QWebEngineView* phone = pane->phoneView();
    QVERIFY(phone->isVisible());
    QVERIFY(waitUntil([&] {
        return runJs(phone, QStringLiteral("!!document.querySelector('nav[data-enhanced]')"))
            .toBool();
    }));
    QTRY_COMPARE(runJs(phone, QStringLiteral("document.documentElement.clientWidth")).toInt(), 375);
    QTRY_COMPARE(runJs(primary, QStringLiteral("document.documentElement.clientWidth")).toInt(),
                 1280);
    // Both in sight, side by side, the phone on the left.
    const int room = primary->parentWidget()->width();
    QVERIFY(phone->geometry().right() < primary->geometry().left());
    QVERIFY(phone->geometry().left() >= 0 && primary->geometry().right() < room);
    // The same page in both: the phone folds the list behind its Menu button, the desktop not.
    const QString toggleShown = QStringLiteral(
        "getComputedStyle(document.querySelector('.dropdown-toggle')).display !== 'none'");
    QCOMPARE(runJs(phone, toggleShown).toBool(), true);
    QCOMPARE(runJs(primary, toggleShown).toBool(), false);
}

void PreviewPaneTest::modeRendersAsABrowserWithThatPreference_data() {
    QTest::addColumn<int>("colours"); // the entry of the Colours drop-down
    QTest::addColumn<bool>("reducedMotion");
    QTest::addColumn<QString>("backgroundField"); // the field --menu-background comes from
    QTest::addColumn<bool>("forced");
    QTest::newRow("Light") << 0 << false << "backgroundColor" << false;
    QTest::newRow("Dark") << 1 << false << "darkBackgroundColor" << false;
    QTest::newRow("Forced colours") << 2 << false << "darkBackgroundColor" << true;
    QTest::newRow("Reduced motion, light") << 0 << true << "backgroundColor" << false;
    QTest::newRow("Reduced motion, dark") << 1 << true << "darkBackgroundColor" << false;
}

void PreviewPaneTest::modeRendersAsABrowserWithThatPreference() {
    QFETCH(int, colours);
    QFETCH(bool, reducedMotion);
    QFETCH(QString, backgroundField);
    QFETCH(bool, forced);
    addNestedItems(*window);
    QVERIFY(showTemplate(*window, "dropdown", primary));
    choose("PreviewColourMode", colours);
    if (reducedMotion) {
        pressButton(find<QToolButton>("PreviewReducedMotion"));
    }
    QVERIFY(waitUntil([&] { return pane->emulation(primary)->isApplied(); }));

    // Computed styles from the page's own rules, and from the engine's forced colours: a link
    // takes the system's LinkText colour whatever the page says, as a probe coloured LinkText.
    const QString facts = QStringLiteral(
        "(() => {"
        "  const nav = document.querySelector('nav.dropdown');"
        "  const link = nav.querySelector('a');"
        "  const probe = document.createElement('span');"
        "  probe.style.color = 'LinkText';"
        "  probe.style.backgroundColor = 'Canvas';"
        "  document.body.append(probe);"
        "  const system = getComputedStyle(probe);"
        "  const result = {"
        "    background: getComputedStyle(nav).getPropertyValue('--menu-background').trim(),"
        "    transition: getComputedStyle(link).transitionDuration,"
        "    linkColour: getComputedStyle(link).color,"
        "    linkText: system.color,"
        "    canvas: system.backgroundColor,"
        "    menuBackground: getComputedStyle(nav).backgroundColor,"
        "    forcedQuery: matchMedia('(forced-colors: active)').matches"
        "  };"
        "  probe.remove();"
        "  return result;"
        "})()");
    const QJsonObject style = readObject(primary, facts);
    QCOMPARE(style.value(QStringLiteral("background")).toString(),
             fieldValue(*window, "dropdown", backgroundField.toLatin1().constData()));
    QCOMPARE(style.value(QStringLiteral("transition")).toString() == QLatin1String("0s"),
             reducedMotion);
    QCOMPARE(style.value(QStringLiteral("forcedQuery")).toBool(), forced);
    const QString textColour = fieldValue(*window, "dropdown", "textColor");
    if (forced) {
        QCOMPARE(style.value(QStringLiteral("linkColour")),
                 style.value(QStringLiteral("linkText")));
        QCOMPARE(style.value(QStringLiteral("menuBackground")),
                 style.value(QStringLiteral("canvas")));
    }
    // The page's own link colour shows only where colours are not forced.
    QCOMPARE(style.value(QStringLiteral("linkColour")).toString() ==
                 style.value(QStringLiteral("linkText")).toString(),
             forced);
}

void PreviewPaneTest::openSubmenusOpensEveryDisclosure_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("cssWidth");
    // The drop-down's submenu buttons, and at a phone's width its Menu button too; the
    // navigation bar's Menu button at a phone's width.
    QTest::newRow("drop-down, desktop") << "dropdown" << 1024;
    QTest::newRow("drop-down, phone") << "dropdown" << 320;
    QTest::newRow("navigation bar, phone") << "navbar" << 320;
}

void PreviewPaneTest::openSubmenusOpensEveryDisclosure() {
    QFETCH(QString, templateId);
    QFETCH(int, cssWidth);
    addNestedItems(*window);
    choose("PreviewWidth", cssWidth);
    QVERIFY(showTemplate(*window, templateId.toLatin1().constData(), primary));
    const QString states = QStringLiteral(
        "{count: document.querySelectorAll('[aria-expanded]').length,"
        " closed: "
        "document.querySelectorAll('[aria-expanded]:not([aria-expanded=\"true\"])').length,"
        " hiddenLinks: [...document.querySelectorAll('nav a')]"
        "   .filter(a => a.getClientRects().length === 0).length}");
    const QJsonObject before = readObject(primary, states);
    QVERIFY(before.value(QStringLiteral("count")).toInt() > 0);
    QVERIFY(before.value(QStringLiteral("closed")).toInt() > 0);

    pressButton(find<QToolButton>("PreviewOpenSubmenus"));
    QTRY_COMPARE(readObject(primary, states).value(QStringLiteral("closed")).toInt(), 0);
    const QJsonObject open = readObject(primary, states);
    QCOMPARE(open.value(QStringLiteral("count")), before.value(QStringLiteral("count")));
    // Every link of the menu is shown.
    QCOMPARE(open.value(QStringLiteral("hiddenLinks")).toInt(), 0);

    // Off again: closed as the page starts.
    pressButton(find<QToolButton>("PreviewOpenSubmenus"));
    QTRY_COMPARE(readObject(primary, states).value(QStringLiteral("closed")).toInt(),
                 before.value(QStringLiteral("count")).toInt());
}

void PreviewPaneTest::openSubmenusSaysSoWhenThereIsNothingToOpen() {
    addNestedItems(*window);
    QVERIFY(showTemplate(*window, "jumpmenu", primary));
    QCOMPARE(runJs(primary, QStringLiteral("document.querySelectorAll('[aria-expanded]').length"))
                 .toInt(),
             0);
    pressButton(find<QToolButton>("PreviewOpenSubmenus"));
    QTRY_COMPARE(find<QLabel>("PreviewStateNote")->text(),
                 QStringLiteral("This menu has no submenus to open."));
}

void PreviewPaneTest::showFocusStepsThroughTheMenuWithTheRing() {
    window->appendItems({{"Products", "/products", 0}, {"Contact", "/contact", 0}});
    choose("PreviewWidth", 1024);
    QVERIFY(showTemplate(*window, "navbar", primary));
    // The menu's links in document order, which is their Tab order in these pages.
    const QStringList links{QStringLiteral("Home"), QStringLiteral("Products"),
                            QStringLiteral("Contact")};
    auto* showFocus = find<QToolButton>("PreviewShowFocus");
    const QString focused =
        QStringLiteral("{text: document.activeElement.textContent.trim(),"
                       " visible: document.activeElement.matches(':focus-visible'),"
                       " outline: getComputedStyle(document.activeElement).outlineStyle}");
    // One step per press, round to the first again.
    for (int press = 0; press < links.size() + 1; ++press) {
        pressButton(showFocus);
        const QString expected = links.at(press % links.size());
        // The first press starts the engine's DevTools page, which takes a while.
        QTRY_COMPARE_WITH_TIMEOUT(
            readObject(primary, focused).value(QStringLiteral("text")).toString(), expected, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            readObject(primary, focused).value(QStringLiteral("visible")).toBool(), 20000);
        QCOMPARE(readObject(primary, focused).value(QStringLiteral("outline")).toString(),
                 QStringLiteral("solid"));
        // The button keeps the keyboard focus, so that the next press is one more Space.
        QCOMPARE(QApplication::focusWidget(), showFocus);
    }
    QCOMPARE(find<QLabel>("PreviewStateNote")->text(), QStringLiteral("Focus: Home link"));

    // On to the last link, then a rebuild: the steps are pressed again in the new page, and
    // the note names the control the ring is on, not the first one the steps passed.
    for (const QString& expected : {QStringLiteral("Products"), QStringLiteral("Contact")}) {
        pressButton(showFocus);
        QTRY_COMPARE(readObject(primary, focused).value(QStringLiteral("text")).toString(),
                     expected);
        QTRY_COMPARE(find<QLabel>("PreviewStateNote")->text(),
                     QStringLiteral("Focus: %1 link").arg(expected));
    }
    QSignalSpy shown(window->form, &larkspan::ui::MainWindow::previewShown);
    window->form->rebuild(window->form->templatePage("navbar")->menuTemplate());
    QVERIFY(shown.wait(20000));
    QTRY_COMPARE(readObject(primary, focused).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Contact"));
    QTRY_COMPARE(find<QLabel>("PreviewStateNote")->text(), QStringLiteral("Focus: Contact link"));
    QVERIFY(readObject(primary, focused).value(QStringLiteral("visible")).toBool());
}

void PreviewPaneTest::choicesApplyAfterARebuildAndARestart() {
    addNestedItems(*window);
    choose("PreviewWidth", 375);
    choose("PreviewColourMode", 1);
    pressButton(find<QToolButton>("PreviewOpenSubmenus"));
    QVERIFY(showTemplate(*window, "dropdown", primary));
    const QString chosen = QStringLiteral(
        "!!document.documentElement && document.documentElement.clientWidth === 375 &&"
        " matchMedia('(prefers-color-scheme: dark)').matches &&"
        " document.querySelectorAll('[aria-expanded=\"false\"]').length === 0 &&"
        " document.querySelectorAll('[aria-expanded]').length > 0");
    // What the page shows, for a failure's message.
    const QString stateScript =
        QStringLiteral("{width: document.documentElement.clientWidth,"
                       " dark: matchMedia('(prefers-color-scheme: dark)').matches,"
                       " closed: document.querySelectorAll('[aria-expanded=\"false\"]').length}");
    QVERIFY2(waitUntil([&] { return runJs(primary, chosen).toBool(); }, 20000),
             QJsonDocument(readObject(primary, stateScript)).toJson().constData());

    // A rebuild loads the page again: the choices still apply to it.
    const int rebuilds = window->rebuilds();
    window->form->rebuild(window->form->templatePage("dropdown")->menuTemplate());
    QCOMPARE(window->rebuilds(), rebuilds + 1);
    QVERIFY(waitUntil([&] {
        return runJs(primary, QStringLiteral("performance.timeOrigin")).toDouble() > 0 &&
               runJs(primary, QStringLiteral("!!document.querySelector('nav[data-enhanced]')"))
                   .toBool();
    }));
    QVERIFY2(waitUntil([&] { return runJs(primary, chosen).toBool(); }, 20000),
             QJsonDocument(readObject(primary, stateScript)).toJson().constData());

    // A new window starts with the remembered choices.
    window.reset();
    window = std::make_unique<ShownWindow>();
    primary = window->form->previewPane()->primaryView();
    QCOMPARE(find<QComboBox>("PreviewWidth")->currentData().toInt(), 375);
    QCOMPARE(find<QComboBox>("PreviewColourMode")->currentText(), QStringLiteral("Dark"));
    QVERIFY(find<QToolButton>("PreviewOpenSubmenus")->isChecked());
    addNestedItems(*window);
    QVERIFY(showTemplate(*window, "dropdown", primary));
    QVERIFY2(waitUntil([&] { return runJs(primary, chosen).toBool(); }, 20000),
             QJsonDocument(readObject(primary, stateScript)).toJson().constData());
}

void PreviewPaneTest::primaryViewSettlesAtTheChosenWidthAndColours() {
    QVERIFY(showTemplate(*window, "dropdown", primary));
    const QString shown =
        QStringLiteral("innerWidth + ' ' + matchMedia('(prefers-color-scheme: dark)').matches");
    QSignalSpy settled(pane, &larkspan::ui::PreviewPane::primaryViewSettled);
    // Each change is told once the page has it, and not before: read at once after the signal.
    const auto change = [&](const char* box, int data, const QString& expected) {
        settled.clear();
        choose(box, data);
        QVERIFY(settled.wait(20000));
        QCOMPARE(runJs(primary, shown).toString(), expected);
    };
    change("PreviewWidth", 768, QStringLiteral("768 false"));
    change("PreviewColourMode", 1, QStringLiteral("768 true"));
    change("PreviewWidth", 320, QStringLiteral("320 true"));
}

void PreviewPaneTest::accessibilityAuditFollowsTheChosenColours() {
    // Text colours that read well on the light background and hardly at all on the dark one.
    const larkspan::MenuTemplate& dropdown = window->form->templatePage("dropdown")->menuTemplate();
    larkspan::FieldValues values = dropdown.defaults();
    values[*dropdown.fieldIndex("darkTextColor")] = "#334155";
    window->form->templatePage("dropdown")->setValues(values);
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(true);
    larkspan::ui::AuditPanel* panel = window->form->auditPanel();
    const auto audited = [&] {
        return waitUntil(
            [&] {
                return !panel->audit()->isRunning() &&
                       panel->status() != QStringLiteral("Waiting for the preview\u2026") &&
                       panel->status() != QStringLiteral("Checking\u2026");
            },
            60000);
    };
    QVERIFY(showTemplate(*window, "dropdown", primary));
    QVERIFY(audited());
    QCOMPARE(panel->status(), QStringLiteral("No problems found"));

    // Dark: the same page, audited again as the author now sees it.
    choose("PreviewColourMode", 1);
    QTRY_VERIFY_WITH_TIMEOUT(panel->status() != QStringLiteral("No problems found"), 20000);
    QVERIFY(audited());
    QVERIFY2(panel->results()->topLevelItemCount() > 0, qPrintable(panel->status()));
    for (int i = 0; i < panel->results()->topLevelItemCount(); ++i) {
        QCOMPARE(panel->results()->topLevelItem(i)->text(larkspan::ui::AuditPanel::kRuleColumn),
                 QStringLiteral("color-contrast"));
    }
}

void PreviewPaneTest::openInBrowserOpensThePageFile_data() {
    QTest::addColumn<int>("launcherExitCode");
    QTest::addColumn<QString>("note");
    QTest::newRow("the browser opens it")
        << 0 << QStringLiteral("Opened the preview's page in the web browser");
    // xdg-open's code when it finds no browser: reported, never taken for success.
    QTest::newRow("no browser starts")
        << 3
        << QStringLiteral("No web browser could be started to open %1 (xdg-open ended "
                          "with code 3)");
}

void PreviewPaneTest::openInBrowserOpensThePageFile() {
    QFETCH(int, launcherExitCode);
    QFETCH(QString, note);
    if (note.contains(QLatin1String("%1"))) {
        note = note.arg(larkspan::test::previewFile());
    }
    const larkspan::test::FakeBrowserLauncher launcher(launcherExitCode);
    auto* open = find<QToolButton>("PreviewOpenInBrowser");
    // Nothing to open while the preview shows no page file.
    QVERIFY(!open->isEnabled());
    QVERIFY(showTemplate(*window, "navbar", primary));
    QVERIFY(open->isEnabled());
    QSignalSpy notes(pane, &larkspan::ui::PreviewPane::note);
    pressButton(open);
    QVERIFY(notes.wait());
    QCOMPARE(notes.constLast().constFirst().toString(), note);
    QCOMPARE(launcher.calls(),
             QStringList{QUrl::fromLocalFile(larkspan::test::previewFile()).toString()});
    // The items page shows no page: nothing to open.
    window->form->showPage(window->form->itemsPage());
    QVERIFY(!open->isEnabled());
}

void PreviewPaneTest::toolBarIsReachedAndWorkedByKeyboard() {
    QVERIFY(showTemplate(*window, "dropdown", primary));
    const QStringList order{
        QStringLiteral("PreviewWidth"),         QStringLiteral("PreviewZoom"),
        QStringLiteral("PreviewSideBySide"),    QStringLiteral("PreviewColourMode"),
        QStringLiteral("PreviewReducedMotion"), QStringLiteral("PreviewOpenSubmenus"),
        QStringLiteral("PreviewShowFocus"),     QStringLiteral("PreviewOpenInBrowser")};
    QWidget* first = find<QWidget>("PreviewWidth");
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), order.at(i));
        QVERIFY(!QApplication::focusWidget()->accessibleName().isEmpty());
    }
    // Each named for screen readers; the keys work them.
    auto* widthBox = find<QComboBox>("PreviewWidth");
    widthBox->setFocus();
    QTest::keyClick(widthBox, Qt::Key_Down);
    QCOMPARE(widthBox->currentData().toInt(), 320);
    QTRY_COMPARE(runJs(primary, QStringLiteral("document.documentElement.clientWidth")).toInt(),
                 320);
    auto* zoom = find<QSpinBox>("PreviewZoom");
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Down);
    QCOMPARE(zoom->value(), 90);
    auto* sideBySide = find<QToolButton>("PreviewSideBySide");
    pressButton(sideBySide);
    QVERIFY(sideBySide->isChecked());
    QVERIFY(pane->phoneView()->isVisible());
}

LARKSPAN_UI_TEST_MAIN(PreviewPaneTest)
#include "preview_pane_test.moc"
