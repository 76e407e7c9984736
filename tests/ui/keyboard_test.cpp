// The keyboard, with real key presses: Tab follows reading order on the settings pages, the
// bottom bar and the code page; the home-page link takes the focus and opens with Enter; F1
// opens the online help; Ctrl+Tab and its kin switch the main tabs from anywhere; Alt opens the
// menus by their mnemonics.

#include "pages_test_support.h"
#include "ui/web_links.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QtTest>

using larkspan::test::ShownWindow;

// Drives a shown window with simulated key presses and checks where the focus goes, which web
// addresses are asked for, which main tab is current and which menu appears. Qt Test runs init()
// before and cleanup() after every data row, so each row gets a window of its own and an empty
// list of opened addresses. Hooks set in init() put requested addresses into that list, which the
// link and F1 tests compare with the expected address. Most tests first bring up the page that
// holds their widget, because a hidden widget cannot take the focus.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void tabWalksPastThePreviewToTheBottomBar_data();
    void tabWalksPastThePreviewToTheBottomBar();
    void homePageLinkOpensWithTheKeyboard_data();
    void homePageLinkOpensWithTheKeyboard();
    void f1OpensTheOnlineHelp();
    void tabKeysSwitchTheMainTabsFromAnywhere_data();
    void tabKeysSwitchTheMainTabsFromAnywhere();
    void altOpensTheMenus_data();
    void altOpensTheMenus();

private:
    // Focuses start, presses Tab steps - 1 times and returns the names of the focused widgets.
    QStringList tabWalk(QWidget* start, qsizetype steps);

    // Lives for one data row: made in init() and destroyed in cleanup().
    std::unique_ptr<ShownWindow> window;
    // Addresses received by the web link hook, in order. Comparing the whole list also catches an
    // address opened twice.
    QStringList opened;
};

void KeyboardTest::init() {
    opened.clear();
    // The hook captures this, so cleanup() must take it out again before the test object goes
    // away.
    larkspan::ui::setWebLinkHook([this](const QString& address) { opened << address; });
    // Online, whatever the machine's network: F1 opens the online help then.
    larkspan::ui::setOfflineHook([] { return false; });
    window = std::make_unique<ShownWindow>();
    window->form->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so every
    // focus check depends on this wait. If it fails, Qt Test does not run the test function for
    // this row.
    QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
}

// The window goes first, so the hooks are still in place while it is being destroyed.
void KeyboardTest::cleanup() {
    window.reset();
    larkspan::ui::setWebLinkHook({});
    larkspan::ui::setOfflineHook({});
}

// The name is noted before each Tab, so the first entry is the widget that took the focus from
// start. If the focus is lost on the way, the list comes back short and the caller's comparison
// fails.
QStringList KeyboardTest::tabWalk(QWidget* start, qsizetype steps) {
    larkspan::test::showTabPage(start);
    start->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (qsizetype i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            break;
        }
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return order;
}

// Each row is a list of object names parted by single spaces. The first name is where the walk
// starts and the number of names is its length: the bottom bar row gives four names, starting at
// BitBtn22.
void KeyboardTest::tabFollowsReadingOrder_data() {
    QTest::addColumn<QString>("order");
    // Settings pages: the left column of colours top to bottom, then the right column row by
    // row, then Refresh.
    QTest::newRow("horizontal") << QStringLiteral(
        "LabeledEdit1 BitBtn6 LabeledEdit2 BitBtn8 LabeledEdit3 BitBtn9 LabeledEdit4 BitBtn10 "
        "LabeledEdit5 BitBtn11 LabeledEdit6 BitBtn12 ComboBox1 ComboBox2 ComboBox3 ComboBox4 "
        "ComboBox5 ComboBox6 ComboBox7 ComboBox8 ComboBox9 LabeledEdit19 BitBtn7");
    QTest::newRow("vertical") << QStringLiteral(
        "LabeledEdit7 BitBtn23 LabeledEdit8 BitBtn24 LabeledEdit9 BitBtn25 LabeledEdit10 "
        "BitBtn26 LabeledEdit11 BitBtn27 LabeledEdit12 BitBtn28 LabeledEdit13 LabeledEdit14 "
        "ComboBox11 ComboBox12 ComboBox13 ComboBox14 ComboBox15 ComboBox16 ComboBox17 "
        "ComboBox18 LabeledEdit18 BitBtn29");
    QTest::newRow("combo-box") << QStringLiteral(
        "LabeledEdit15 BitBtn32 LabeledEdit16 BitBtn33 LabeledEdit21 ComboBox22 ComboBox10 "
        "ComboBox19 ComboBox20 ComboBox21 LabeledEdit17 BitBtn31");
    QTest::newRow("bottom bar, left to right")
        << QStringLiteral("BitBtn22 BitBtn21 Label12 BitBtn20");
    // Tab has to leave the memo here: one that kept the key as text would show up twice in the
    // walk. This row ends on Memo2, where the next one starts.
    QTest::newRow("head code, Copy before Save") << QStringLiteral("Memo1 BitBtn13 BitBtn14 Memo2");
    QTest::newRow("body code, Copy before Save") << QStringLiteral("Memo2 BitBtn16 BitBtn15");
    QTest::newRow("whole page, Copy before Save") << QStringLiteral("Memo3 BitBtn17 BitBtn18");
}

void KeyboardTest::tabFollowsReadingOrder() {
    QFETCH(QString, order);
    const QStringList names = order.split(QLatin1Char(' '));
    QWidget* start = window->find(names.first());
    QVERIFY(start);
    QCOMPARE(tabWalk(start, names.size()), names);
}

void KeyboardTest::tabWalksPastThePreviewToTheBottomBar_data() {
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("previewed");
    QTest::newRow("panel shown, a template previewed") << true << true;
    QTest::newRow("panel shown, blank preview") << true << false;
    QTest::newRow("panel hidden, a template previewed") << false << true;
}

// From the check line under the preview, real Tab presses go through the Accessibility panel
// (when shown) to the bottom bar and on to the tab row: no stop is skipped or repeated, and
// each focused control is one the user can see.
void KeyboardTest::tabWalksPastThePreviewToTheBottomBar() {
    QFETCH(bool, panel);
    QFETCH(bool, previewed);
    larkspan::ui::MainWindow& form = *window->form;
    if (previewed) {
        form.showPage(form.templatePage("horizontal"));
        // Waits for the template's text to reach the preview, so that the walk does not start
        // while the preview is still blank.
        QTRY_VERIFY(
            larkspan::test::previewBodyText(form.preview()).contains(QStringLiteral("Home")));
    }
    // Set in both cases, so the row does not depend on the state the window opens with.
    window->find<QAction>("ViewAccessibilityPanel")->setChecked(panel);
    QWidget* start = window->find("PreviewChecks");
    QTRY_VERIFY(start->isVisible());
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QStringList order;
    // The longest expected walk has eight stops: the check line, two in the panel, four in the
    // bottom bar and the tab row. Twelve leaves room to record unexpected stops for the failure
    // message, and ends a walk that never reaches the tab row.
    for (int i = 0; i < 12; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QVERIFY2(focus->isVisible() && focus->width() > 0 && focus->height() > 0,
                 qPrintable(focus->objectName() + QStringLiteral(" has the focus unseen")));
        // A widget without an object name is listed by its class, so that a stray stop can still
        // be recognised in the output.
        order << (focus->objectName().isEmpty()
                      ? QString::fromLatin1(focus->metaObject()->className())
                      : focus->objectName());
        if (focus->objectName() == QStringLiteral("PageControl1") ||
            qobject_cast<QTabBar*>(focus) != nullptr) {
            break;
        }
        // Sent to the window and not to the focused widget, so Qt picks the receiver itself, as it
        // does for a key from the platform.
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    }
    QStringList expected{QStringLiteral("PreviewChecks")};
    if (panel) {
        expected << QStringLiteral("AccessibilityResults")
                 << QStringLiteral("AccessibilityLicence");
    }
    expected << QStringLiteral("BitBtn22") << QStringLiteral("BitBtn21")
             << QStringLiteral("Label12") << QStringLiteral("BitBtn20");
    // Compares only the leading part; the tab row's own entry is checked below. With the panel
    // hidden, expected has five names and order must have six; with it shown, seven and eight.
    QCOMPARE(order.mid(0, expected.size()), expected);
    // Then round to the top: the tab row.
    QVERIFY2(order.size() == expected.size() + 1, qPrintable(order.join(QLatin1Char(' '))));
    // The loop breaks before pressing Tab again, so the focus is still on the last stop recorded.
    QVERIFY2(qobject_cast<QTabBar*>(QApplication::focusWidget()) != nullptr ||
                 QApplication::focusWidget()->objectName() == QStringLiteral("PageControl1"),
             qPrintable(order.join(QLatin1Char(' '))));
}

// Qt has separate codes for the main Return key and the keypad's Enter, so each needs a row.
void KeyboardTest::homePageLinkOpensWithTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Reaches the link by one Tab from the button before it, which also proves that the link is a tab
// stop.
void KeyboardTest::homePageLinkOpensWithTheKeyboard() {
    QFETCH(int, key);
    auto* about = window->find("BitBtn21");
    about->setFocus(Qt::TabFocusReason);
    QTest::keyClick(about, Qt::Key_Tab);
    auto* link = window->find<QLabel>("Label12");
    QTRY_COMPARE(QApplication::focusWidget(), link);
    QTest::keyClick(link, Qt::Key(key));
    QCOMPARE(opened, QStringList{larkspan::ui::homePageAddress()});
    QVERIFY(window->messages.isEmpty());
}

// The key goes to a text field, so F1 has to work while the user is typing.
void KeyboardTest::f1OpensTheOnlineHelp() {
    QWidget* field = window->find("LabeledEdit1");
    larkspan::test::showTabPage(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(opened, QStringList{larkspan::ui::onlineHelpAddress()});
}

// Four places times five key combinations, plus two single rows, make 22 rows. The step is 1 for
// the next main tab and -1 for the previous one.
void KeyboardTest::tabKeysSwitchTheMainTabsFromAnywhere_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // "tabs" stands for the nested tab row's own tab bar.
    for (const char* focus : {"LabeledEdit1", "ComboBox2", "tabs", "BitBtn7"}) {
        const QByteArray where = QByteArray(" in ") + focus;
        QTest::newRow("Ctrl+Tab" + where)
            << QString::fromLatin1(focus) << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+PgDn" + where)
            << QString::fromLatin1(focus) << int(Qt::Key_PageDown) << ctrl << 1;
        // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift can arrive too, so
        // both forms are tried.
        QTest::newRow("Ctrl+Shift+Backtab" + where)
            << QString::fromLatin1(focus) << int(Qt::Key_Backtab) << ctrlShift << -1;
        QTest::newRow("Ctrl+Shift+Tab" + where)
            << QString::fromLatin1(focus) << int(Qt::Key_Tab) << ctrlShift << -1;
        QTest::newRow("Ctrl+PgUp" + where)
            << QString::fromLatin1(focus) << int(Qt::Key_PageUp) << ctrl << -1;
    }
    QTest::newRow("Ctrl+Tab in the body code")
        << QStringLiteral("Memo2") << int(Qt::Key_Tab) << ctrl << 1;
    QTest::newRow("Ctrl+PgUp in the item list")
        << QStringLiteral("ListBox1") << int(Qt::Key_PageUp) << ctrl << -1;
}

void KeyboardTest::tabKeysSwitchTheMainTabsFromAnywhere() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    QWidget* target = nullptr;
    QTabWidget* nested = window->find<QTabWidget>("PageControl2");
    if (focus == QLatin1String("tabs")) {
        larkspan::test::showTabPage(nested);
        target = nested->tabBar();
    } else {
        target = window->find(focus);
    }
    QVERIFY(target);
    larkspan::test::showTabPage(target);
    target->setFocus(Qt::TabFocusReason);
    // A widget with a focus proxy hands the focus on to it, so the proxy is the one to expect.
    QTRY_COMPARE(QApplication::focusWidget(), target->focusProxy() ? target->focusProxy() : target);
    QTabWidget* tabs = window->tabs();
    // Both indexes are read after showTabPage(), which may itself have changed pages.
    const int before = tabs->currentIndex();
    const int nestedBefore = nested->currentIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Steps wrap at both ends. Adding the count keeps the left side of % from going negative: with
    // four tabs, -1 from index 0 gives (0 - 1 + 4) % 4 = 3, and 1 from index 3 gives (3 + 1 + 4) %
    // 4 = 0.
    QCOMPARE(tabs->currentIndex(), (before + step + tabs->count()) % tabs->count());
    // QTabWidget handles Ctrl+Tab on its own, so the nested one could take the key and turn its
    // own page instead.
    QCOMPARE(nested->currentIndex(), nestedBefore);
    // The focus is on the shown page, not left behind on a hidden one.
    QVERIFY(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->isVisible());
}

// The second column is the object name of the menu that the letter must open.
void KeyboardTest::altOpensTheMenus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << QStringLiteral("File1");
    QTest::newRow("Alt+H") << int(Qt::Key_H) << QStringLiteral("Help1");
}

void KeyboardTest::altOpensTheMenus() {
    QFETCH(int, key);
    QFETCH(QString, menu);
    QWidget* list = window->find("ListBox1");
    larkspan::test::showTabPage(list);
    list->setFocus();
    // Looked up among the menu bar's descendants, so the menu has to be owned there, directly or
    // further down.
    auto* shown = window->form->menuBar()->findChild<QMenu*>(menu);
    QVERIFY(shown);
    // Pressed in the list and not in the menu bar, so the mnemonic has to work from a control on a
    // page.
    QTest::keyClick(list, Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(shown->isVisible());
    // An open popup takes keyboard and mouse input, so it is closed before cleanup() destroys the
    // window.
    shown->close();
}

LARKSPAN_UI_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
