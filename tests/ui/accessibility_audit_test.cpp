// The Accessibility panel under the preview, with axe-core running in the real web engine: it
// finds a deliberately bad colour pair and nothing on the default colours of every template that
// writes an HTML5 page (picked from the registry by that capability), highlights the element of
// the selected row, drops the result of an audit that a newer load has overtaken, and runs in
// its own script world, out of reach of the page's policy and scripts.

#include "generator/template_registry.h"
#include "pages_test_support.h"
#include "preview/accessibility_audit.h"
#include "ui/audit_panel.h"
#include "ui/preview_pane.h"
#include "ui/remembered_state.h"

#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace larkspan;
using namespace larkspan::test;

namespace {

// LARKSPAN_AXE_DIR has to be a string literal, since QStringLiteral works on the literal itself at
// compile time. The last test reads axe.min.js, LICENSE-3RD-PARTY.txt and package.json from this
// directory.
const QString kAxeDir = QStringLiteral(LARKSPAN_AXE_DIR);

// Asks the registry instead of keeping a list, so a template that starts to write HTML5 pages gets
// its test rows without a change here. Such a template needs the fields textColor and
// backgroundColor, because auditTemplate dereferences their index for the grey on grey row.
QStringList html5Templates() {
    QStringList ids;
    for (const MenuTemplate& menuTemplate : Templates()) {
        if (menuTemplate.capabilities().page == PageKind::kHtml5) {
            ids << QString::fromStdString(menuTemplate.id());
        }
    }
    return ids;
}

// A file that cannot be opened gives an empty array, just as an empty file does; no error reaches
// the caller.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text of #777 on #888: about 1.3 to 1 where WCAG asks for 4.5 to 1.
constexpr const char* kBadText = "#777777";
constexpr const char* kBadBackground = "#888888";
// getComputedStyle reports colours in the rgb() form, not as they were written: 0x77 is 7 * 16 + 7
// = 119 for each channel.
const QString kBadTextComputed = QStringLiteral("rgb(119, 119, 119)");

// The rule ids of the panel's rows.
QStringList rowRules(const QTreeWidget* results) {
    // One entry per row, in row order and with repeats: a rule broken by three elements comes out
    // three times. The caller folds them into a set.
    QStringList rules;
    for (int i = 0; i < results->topLevelItemCount(); ++i) {
        rules << results->topLevelItem(i)->text(ui::AuditPanel::kRuleColumn);
    }
    return rules;
}

// Turns text into a single-quoted JavaScript string literal, so that a selector can be pasted into
// a script: it's becomes 'it\'s'.
QString quoted(const QString& text) {
    QString out = text;
    // Backslashes go first. Done after the quotes, this step would double the backslash that
    // escapes a quote, and the quote would end the literal early.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// The computed style property of the element selector names, read in the view.
QString computed(QWebEngineView* view, const QString& selector, const char* property) {
    // Both values go through one arg() call, which fills the placeholders in a single pass, so a
    // selector that happens to contain %2 is left as it is. An element that is not found gives
    // 'missing', which no test here expects as a style, so the comparison fails with a readable
    // value.
    return runJs(view, QStringLiteral("(function (e) { return e ? getComputedStyle(e)[%2] : "
                                      "'missing'; })(document.querySelector(%1))")
                           .arg(quoted(selector), quoted(QLatin1String(property))))
        .toString();
}

} // namespace

// Each test gets a window of its own. Loads and audits finish later than the calls that start
// them, so the tests create a signal spy before the step that starts an audit, then wait on the
// spy together with the state of the panel.
class AccessibilityAuditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void auditFindsBadContrastAndNothingOnDefaults_data();
    void auditFindsBadContrastAndNothingOnDefaults();
    void selectingARowHighlightsItsElement();
    void aNewerLoadSupersedesAnOlderAudit();
    void anotherWidthIsAuditedAgain();
    void aRefusedLinkLeavesTheAuditOfThePage();
    void theViewMenuShowsAndHidesThePanel();
    void thePanelLeavesTheBottomBarOnASmallWindow();
    void auditRunsDespiteThePagesPolicyAndScripts_data();
    void auditRunsDespiteThePagesPolicyAndScripts();
    void theBuiltInAxeIsThePinnedOne();

private:
    // Shows the panel, sets the template's two colours (none: its defaults) and rebuilds;
    // waits for the panel to show the audit of that page.
    bool auditTemplate(const QString& templateId, bool badColours);

    std::unique_ptr<ShownWindow> window;
    // Points into the form of window and is valid only as long as that window. A test that
    // replaces window has to fetch it again.
    ui::AuditPanel* panel = nullptr;
};

void AccessibilityAuditTest::init() {
    window = std::make_unique<ShownWindow>();
    panel = window->form->auditPanel();
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->objectName(), QStringLiteral("AccessibilityPanel"));
    // A few items besides the first, none of them the current page.
    window->appendItems({{"Products", "/products/"}, {"Support", "/support/"}});
}

// Runs after a failed test too, so a test that stops halfway cannot leave its panel setting to the
// next one. The setting is cleared after the window is gone, when that window can no longer write
// it; theViewMenuShowsAndHidesThePanel relies on starting with the panel hidden.
void AccessibilityAuditTest::cleanup() {
    window.reset();
    ui::RememberedState::setAccessibilityPanel(false);
}

// The id must be one the registry knows, as the result of FindTemplate is dereferenced at once. A
// false return means that the audit was not shown in time, so callers wrap the call in QVERIFY.
bool AccessibilityAuditTest::auditTemplate(const QString& templateId, bool badColours) {
    // The panel has to be on before the rebuild, because a hidden panel audits nothing.
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(true);
    const MenuTemplate& menuTemplate = *FindTemplate(templateId.toStdString());
    ui::TemplatePage* page = window->form->templatePage(menuTemplate.id());
    // A copy of the defaults: the two colours are overwritten in it, and the other fields keep the
    // values the template ships with.
    FieldValues values = menuTemplate.defaults();
    if (badColours) {
        values[*menuTemplate.fieldIndex("textColor")] = kBadText;
        values[*menuTemplate.fieldIndex("backgroundColor")] = kBadBackground;
    }
    page->setValues(values);
    showTabPage(page);
    // Made right before the rebuild, so results shown earlier do not count. A signal that arrives
    // before the wait begins is still recorded.
    QSignalSpy shown(panel, &ui::AuditPanel::auditShown);
    window->form->rebuild(menuTemplate);
    // Shown for the page loaded last, with no load pending after it.
    return waitUntil(
        [&] {
            // The signal alone is not enough, as it may belong to a page that has been replaced
            // since. The preview must also be on an .html page, no audit may be running and the
            // panel may not be waiting for another load. The status is compared as a whole, with
            // the single character U+2026 for the dots.
            return !shown.isEmpty() &&
                   previewLocation(window->form->preview()).endsWith(QLatin1String(".html")) &&
                   !panel->audit()->isRunning() &&
                   panel->status() != QStringLiteral("Waiting for the preview\u2026");
        },
        60000);
}

void AccessibilityAuditTest::auditFindsBadContrastAndNothingOnDefaults_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<bool>("badColours");
    // Two rows per template: navbar gives "navbar/defaults" and "navbar/grey on grey". QTest
    // copies the row name, so the temporary string behind qPrintable may go at the end of the
    // statement.
    for (const QString& id : html5Templates()) {
        QTest::newRow(qPrintable(id + QStringLiteral("/defaults"))) << id << false;
        QTest::newRow(qPrintable(id + QStringLiteral("/grey on grey"))) << id << true;
    }
}

void AccessibilityAuditTest::auditFindsBadContrastAndNothingOnDefaults() {
    QFETCH(QString, templateId);
    QFETCH(bool, badColours);
    QVERIFY(auditTemplate(templateId, badColours));
    QTreeWidget* results = panel->results();
    QCOMPARE(results, window->find<QTreeWidget>("AccessibilityResults"));
    // With the default colours an empty list is the whole expectation; the checks below need rows.
    if (!badColours) {
        QCOMPARE(panel->status(), QStringLiteral("No problems found"));
        QCOMPARE(results->topLevelItemCount(), 0);
        return;
    }
    // Checked before the rules, so that an empty list fails with the panel's status as its message
    // and not with a bare difference between two sets.
    QVERIFY2(results->topLevelItemCount() > 0, qPrintable(panel->status()));
    // The grey pair may break the contrast rule on many elements, but it must not bring up another
    // rule. The set folds the repeats, so one entry has to remain.
    const QStringList rules = rowRules(results);
    QCOMPARE(QSet<QString>(rules.begin(), rules.end()),
             QSet<QString>{QStringLiteral("color-contrast")});
    // One row reads "1 problem", three rows read "3 problems".
    QCOMPARE(panel->status(), QStringLiteral("%1 problem%2")
                                  .arg(results->topLevelItemCount())
                                  .arg(results->topLevelItemCount() == 1 ? "" : "s"));
    // Every row names an element painted in the bad text colour, with its markup and impact.
    for (int i = 0; i < results->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = results->topLevelItem(i);
        const QString target = row->text(ui::AuditPanel::kElementColumn);
        // The text of the element column is used as a selector in the live page. This proves that
        // it leads to an element, and that the element is painted in the bad colour.
        QCOMPARE(computed(window->form->preview(), target, "color"), kBadTextComputed);
        QCOMPARE(row->text(ui::AuditPanel::kImpactColumn), QStringLiteral("serious"));
        QVERIFY(row->toolTip(ui::AuditPanel::kElementColumn).startsWith(QLatin1Char('<')));
    }
}

void AccessibilityAuditTest::selectingARowHighlightsItsElement() {
    QVERIFY(auditTemplate(QStringLiteral("jumpmenu"), true));
    QTreeWidget* results = panel->results();
    // The test moves from one row to the next, so it needs two.
    QVERIFY(results->topLevelItemCount() >= 2);
    QWebEngineView* view = window->form->preview();
    const QString first = results->topLevelItem(0)->text(ui::AuditPanel::kElementColumn);
    const QString second = results->topLevelItem(1)->text(ui::AuditPanel::kElementColumn);
    const QString firstOutline = computed(view, first, "outlineStyle");
    const QString firstWidth = computed(view, first, "outlineWidth");
    // If the element already had a solid 3px outline of its own, the style and width checks below
    // would pass without a highlight.
    QVERIFY(firstOutline != QStringLiteral("solid") || firstWidth != QStringLiteral("3px"));

    // A click selects the first row, then Down the second.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, Qt::NoModifier,
                      results->visualItemRect(results->topLevelItem(0)).center());
    // The selection changes in the panel, but the outline is drawn by the page in the web engine's
    // own process. The style is therefore polled for up to ten seconds; once it is there, width
    // and colour are read directly.
    QTRY_VERIFY(results->topLevelItem(0)->isSelected());
    QTRY_COMPARE_WITH_TIMEOUT(computed(view, first, "outlineStyle"), QStringLiteral("solid"),
                              10000);
    QCOMPARE(computed(view, first, "outlineWidth"), QStringLiteral("3px"));
    QCOMPARE(computed(view, first, "outlineColor"), QStringLiteral("rgb(212, 0, 122)"));

    QTest::keyClick(results, Qt::Key_Down);
    // Waiting for the second outline also orders the checks after it: the first element is then
    // compared without a retry, so its highlight has to be gone by the time the second one shows.
    QTRY_COMPARE_WITH_TIMEOUT(computed(view, second, "outlineStyle"), QStringLiteral("solid"),
                              10000);
    // The first element has its own outline back.
    QCOMPARE(computed(view, first, "outlineStyle"), firstOutline);
    QCOMPARE(computed(view, first, "outlineWidth"), firstWidth);
}

void AccessibilityAuditTest::aNewerLoadSupersedesAnOlderAudit() {
    // Many items make the first audit slow, so that the newer load starts while it runs.
    MenuItemList many;
    // Gives "Entry 0" with "/e0" up to "Entry 399" with "/e399", so no two items are the same.
    for (int i = 0; i < 400; ++i) {
        many.Append({"Entry " + std::to_string(i), "/e" + std::to_string(i)});
    }
    window->form->itemsPage()->setItems(many);
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(true);
    const MenuTemplate& navbar = *FindTemplate("navbar");
    ui::TemplatePage* page = window->form->templatePage("navbar");
    FieldValues bad = navbar.defaults();
    bad[*navbar.fieldIndex("textColor")] = kBadText;
    bad[*navbar.fieldIndex("backgroundColor")] = kBadBackground;
    page->setValues(bad);
    showTabPage(page);
    QSignalSpy shown(panel, &ui::AuditPanel::auditShown);
    window->form->rebuild(navbar);
    // The second rebuild has to come while this audit runs. Without this wait it could replace the
    // page before an audit had begun, and nothing would be overtaken.
    QVERIFY(waitUntil([&] { return panel->audit()->isRunning(); }, 30000));
    QCOMPARE(panel->status(), QStringLiteral("Checking\u2026"));

    // The fix arrives while the audit of the bad colours runs.
    page->setValues(navbar.defaults());
    window->form->rebuild(navbar);
    // The spy has been counting since before the first rebuild, so a result of the overtaken audit
    // would be recorded as well.
    QVERIFY(waitUntil([&] { return !shown.isEmpty() && !panel->audit()->isRunning(); }, 120000));
    // Leaves time for a late result of the older audit. Exactly one signal may have come by then,
    // and the status and the empty list show that it belongs to the default colours.
    QTest::qWait(500);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(panel->status(), QStringLiteral("No problems found"));
    QCOMPARE(panel->results()->topLevelItemCount(), 0);
}

void AccessibilityAuditTest::anotherWidthIsAuditedAgain() {
    // Starts wide enough for the menu to lie open, so that the later resize crosses its collapse
    // width.
    window->form->resize(1200, 800);
    QVERIFY(auditTemplate(QStringLiteral("navbar"), true));
    QWebEngineView* view = window->form->preview();
    // Counts the rows whose element takes up room in the page at its present width. The script
    // yields true or false, which is added as 1 or 0; a folded element has width 0.
    const auto visibleRows = [&] {
        int visible = 0;
        for (int i = 0; i < panel->results()->topLevelItemCount(); ++i) {
            const QString target =
                panel->results()->topLevelItem(i)->text(ui::AuditPanel::kElementColumn);
            visible += runJs(view, QStringLiteral("document.querySelector(%1)"
                                                  ".getBoundingClientRect().width > 0")
                                       .arg(quoted(target)))
                           .toBool();
        }
        return visible;
    };
    const int wideRows = panel->results()->topLevelItemCount();
    QCOMPARE(visibleRows(), wideRows);

    // Narrower than the menu's collapse width, the list folds behind its toggle: fewer
    // elements show, and the rows name only those.
    QSignalSpy shown(panel, &ui::AuditPanel::auditShown);
    window->form->resize(480, 800);
    // There is no rebuild here: the change of width by itself has to bring a new audit.
    QVERIFY(waitUntil([&] { return !shown.isEmpty() && !panel->audit()->isRunning(); }, 60000));
    const int narrowRows = panel->results()->topLevelItemCount();
    // Zero rows would also be fewer than before, but would mean that the bad colours went
    // unnoticed, so the lower bound is checked too.
    QVERIFY2(narrowRows > 0 && narrowRows < wideRows,
             qPrintable(QStringLiteral("%1 then %2").arg(wideRows).arg(narrowRows)));
    QCOMPARE(visibleRows(), narrowRows);
}

void AccessibilityAuditTest::aRefusedLinkLeavesTheAuditOfThePage() {
    QVERIFY(auditTemplate(QStringLiteral("navbar"), true));
    const QString status = panel->status();
    const int rows = panel->results()->topLevelItemCount();
    // With no rows, the comparison at the end could not tell a kept result from a cleared one.
    QVERIFY(rows > 0);
    QWebEngineView* view = window->form->preview();
    // The preview refuses the link and keeps the page: its audit still holds.
    runJs(view, QStringLiteral("document.querySelector('a[href=\"/products/\"]').click()"));
    QTRY_VERIFY_WITH_TIMEOUT(window->form->statusBar()->currentMessage().contains(
                                 QStringLiteral("does not follow links")),
                             10000);
    // An audit wrongly started by the click might begin a little later. So the test waits for
    // quiet, gives it half a second to start, and waits for quiet again before it compares.
    QVERIFY(waitUntil([&] { return !panel->audit()->isRunning(); }, 60000));
    QTest::qWait(500);
    QVERIFY(waitUntil([&] { return !panel->audit()->isRunning(); }, 60000));
    QCOMPARE(panel->status(), status);
    QCOMPARE(panel->results()->topLevelItemCount(), rows);
}

void AccessibilityAuditTest::theViewMenuShowsAndHidesThePanel() {
    auto* action = window->find<QAction>("ViewAccessibilityPanel");
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    QVERIFY(panel->isHidden());
    auto* splitter = window->find<QSplitter>("SettingsPreviewSplitter");
    // Measured while the panel is hidden, as the height the settings should keep. The splitter
    // holds the settings at 0, the preview at 1 and the panel at 2.
    const int settingsHeight = splitter->sizes().at(0);

    // Hidden, it audits nothing.
    const MenuTemplate& navbar = *FindTemplate("navbar");
    showTabPage(window->form->templatePage("navbar"));
    window->form->rebuild(navbar);
    // No signal tells that an audit did not happen, so a fixed time has to pass instead.
    QTest::qWait(1500);
    QVERIFY(!panel->audit()->isRunning());
    QVERIFY(panel->results()->topLevelItemCount() == 0);

    // Shown, it audits the page loaded meanwhile, in room taken from the preview down to the
    // preview's minimum height, and only then from the settings.
    const int previewMinimum = splitter->widget(1)->minimumSizeHint().height();
    // Say the settings have 400, the preview 300 and its minimum is 200. A panel of 80 leaves 400
    // and 220, which passes; one of 150 leaves 350 and 200, which passes as the preview is at its
    // minimum. Settings of 350 beside a preview of 250 fail: the preview still had room to give.
    const auto roomTakenFromThePreviewFirst = [&](const QSplitter* s) {
        const QList<int> sizes = s->sizes();
        return sizes.at(1) >= previewMinimum &&
               (sizes.at(0) == settingsHeight || sizes.at(1) == previewMinimum);
    };
    QSignalSpy shown(panel, &ui::AuditPanel::auditShown);
    action->setChecked(true);
    QVERIFY(panel->isVisible());
    // The state is stored when the action is toggled, not when the window closes.
    QVERIFY(ui::RememberedState::accessibilityPanel());
    QVERIFY(roomTakenFromThePreviewFirst(splitter));
    QVERIFY(splitter->sizes().at(2) >= panel->minimumSizeHint().height());
    QVERIFY(waitUntil([&] { return !shown.isEmpty(); }, 60000));
    QCOMPARE(panel->status(), QStringLiteral("No problems found"));

    // A new window opens with the panel as it was left.
    window.reset();
    // The old window is destroyed before the new one is built, so the new one can know of the
    // panel only from the remembered state. The member panel is stale from here until it is set
    // again at the end.
    window = std::make_unique<ShownWindow>();
    QVERIFY(window->find<QAction>("ViewAccessibilityPanel")->isChecked());
    QVERIFY(window->form->auditPanel()->isVisible());
    // It opens under the preview, which keeps its minimum height; the settings give up no more
    // than that asks.
    auto* reopened = window->find<QSplitter>("SettingsPreviewSplitter");
    // The sizes of a window just shown may settle some events later, so these heights are polled.
    QTRY_VERIFY(window->find<QWidget>("PreviewStage")->height() >=
                ui::PreviewPane::kMinimumViewHeight);
    QVERIFY(reopened->sizes().at(0) <= settingsHeight);
    QTRY_VERIFY(reopened->sizes().at(2) >= window->form->auditPanel()->minimumSizeHint().height());
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(false);
    QVERIFY(window->form->auditPanel()->isHidden());
    QVERIFY(!ui::RememberedState::accessibilityPanel());
    panel = window->form->auditPanel();
}

void AccessibilityAuditTest::thePanelLeavesTheBottomBarOnASmallWindow() {
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(true);
    window->form->resize(640, 400);
    // The exact size must be reached: if the visible panel raised the window's minimum size above
    // 640 by 400, the window would stay larger and the test would fail here.
    QTRY_COMPARE(window->form->size(), QSize(640, 400));
    QWidget* client = window->form->centralWidget();
    for (const char* name : {"BitBtn22", "BitBtn21", "BitBtn20"}) {
        auto* button = window->find(name);
        // The buttons may sit in nested containers, so their position is mapped to the central
        // widget before the rectangles are compared. A button cut off at an edge fails as well.
        const QRect inClient(button->mapTo(client, QPoint(0, 0)), button->size());
        QVERIFY2(client->rect().contains(inClient), name);
    }
    QVERIFY(panel->isVisible());
    QVERIFY(panel->height() > 0);
    // Reached by the keyboard after the check line.
    QCOMPARE(window->find("PreviewChecks")->nextInFocusChain(), panel->results());
    QCOMPARE(panel->results()->accessibleName(), QStringLiteral("Accessibility problems"));
}

void AccessibilityAuditTest::auditRunsDespiteThePagesPolicyAndScripts_data() {
    QTest::addColumn<QByteArray>("head");
    // default-src 'none' blocks the page's scripts, as no script-src overrides it. Inline styles
    // stay allowed because the grey pair comes from a style attribute; without them the page would
    // have no contrast problem to find.
    QTest::newRow("no script allowed")
        << QByteArray("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                      "'none'; style-src 'unsafe-inline'\">");
    // An audit that used the page's own axe would report no violations. One that ran among the
    // page's scripts would lose its result in the replaced JSON.stringify, forEach or then.
    QTest::newRow("page replaces axe and breaks built-ins")
        << QByteArray("<script>window.axe = {run: function () { return Promise.resolve("
                      "{violations: []}); }}; JSON.stringify = function () { return '{}'; };"
                      " Array.prototype.forEach = function () {};"
                      " Promise.prototype.then = function () { return this; };</script>");
}

void AccessibilityAuditTest::auditRunsDespiteThePagesPolicyAndScripts() {
    QFETCH(QByteArray, head);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Language, title, main landmark and heading are all present, so the faint paragraph is the
    // one thing to report and the test can ask for exactly one finding.
    file.write("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">" + head +
               "<title>t</title></head><body><main><h1>Title</h1>"
               "<p style=\"color:#777;background:#888\" id=\"faint\">Faint text</p>"
               "</main></body></html>");
    file.close();
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(path));
    QVERIFY(loaded.wait(20000));
    // Run without the panel, on a plain view. Declared after the view, it is destroyed before the
    // page it was given.
    preview::AccessibilityAudit audit;
    QSignalSpy finished(&audit, &preview::AccessibilityAudit::finished);
    QSignalSpy failed(&audit, &preview::AccessibilityAudit::failed);
    audit.run(view.page());
    // Waits for either outcome, so a failed audit ends the test at once with its message and not
    // after a minute without one.
    QVERIFY(waitUntil([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 60000));
    QVERIFY2(failed.isEmpty(),
             failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    QCOMPARE(audit.findings().size(), 1);
    QCOMPARE(audit.findings().first().ruleId, QStringLiteral("color-contrast"));
    QCOMPARE(audit.findings().first().target, QStringLiteral("#faint"));
    // Nothing of the audit is left in the page's own world.
    QCOMPARE(runJs(&view, QStringLiteral("typeof window.larkspanAudit")).toString(),
             QStringLiteral("undefined"));
}

void AccessibilityAuditTest::theBuiltInAxeIsThePinnedOne() {
    // Compares byte for byte, so an axe.min.js changed on one side only is noticed.
    QCOMPARE(preview::AccessibilityAudit::axeSource(),
             readBytes(kAxeDir + QStringLiteral("/axe.min.js")));
    const QString licence = preview::AccessibilityAudit::axeLicence();
    QVERIFY(licence.startsWith(QStringLiteral("Mozilla Public License, version 2.0")));
    QVERIFY(licence.contains(
        QString::fromUtf8(readBytes(kAxeDir + QStringLiteral("/LICENSE-3RD-PARTY.txt")))));
    const QString version = preview::AccessibilityAudit::axeVersion();
    // A plain text search, not a JSON parse: it depends on the single space that package.json has
    // after the colon.
    QVERIFY(readBytes(kAxeDir + QStringLiteral("/package.json"))
                .contains("\"version\": \"" + version.toUtf8() + "\""));

    // The panel's licence button shows it.
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(true);
    QString shownText;
    // Set up before the click, because the click opens a modal dialog and returns only when that
    // is closed. The handler reads the text and then rejects the dialog, which lets the test go
    // on.
    onNextModal([&shownText](QWidget* dialog) {
        shownText =
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("AxeLicenceText"))->toPlainText();
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(window->find<QToolButton>("AccessibilityLicence"), Qt::LeftButton);
    QCOMPARE(shownText, licence);
}

LARKSPAN_UI_TEST_MAIN(AccessibilityAuditTest)
#include "accessibility_audit_test.moc"
