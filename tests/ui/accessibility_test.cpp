// What a screen reader sees: every interactive control of the window, on every tab, and of the
// item and save dialogs has a name of its own among its siblings; the hidden selected-item
// stores are neither reachable nor shown; the names say what the controls do.

#include "pages_test_support.h"
#include "ui/color_field.h"
#include "ui/save_dialog.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QWebEngineView>
#include <QtTest>

using larkspan::test::ShownWindow;

namespace {

// A node counts as interactive by its role or, failing that, because Tab can reach its widget. The
// second way catches custom widgets whose role is not in the list. A node with no widget behind
// it, such as a single tab of a tab bar, is judged by its role alone.
bool isInteractive(const QAccessibleInterface* node) {
    static const QSet<QAccessible::Role> roles = {
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::Slider,     QAccessible::List,         QAccessible::Table,
        QAccessible::Tree,       QAccessible::Link,         QAccessible::PageTab,
        QAccessible::MenuItem,   QAccessible::ButtonMenu};
    if (roles.contains(node->role())) {
        return true;
    }
    const auto* widget = qobject_cast<const QWidget*>(node->object());
    // Tests the TabFocus bit, so StrongFocus counts, as it includes that bit, and ClickFocus does
    // not.
    return widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// A readable path of node for failure messages.
QString describe(const QAccessibleInterface* node) {
    const QObject* object = node->object();
    // Gives object name, class, accessible name and role number, such as BitBtn6 QPushButton
    // "Choose text color" (role 43). A node without an object shows a question mark in place of
    // the first two.
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object != nullptr ? object->objectName() + QLatin1Char(' ') +
                                     QLatin1String(object->metaObject()->className())
                               : QStringLiteral("?"),
             node->text(QAccessible::Name))
        .arg(int(node->role()));
}

// Every shown interactive node below root with an empty name, and every name two shown
// interactive siblings share. The web view's document is the page's own and is not walked.
void collectFaults(QAccessibleInterface* root, QStringList& faults) {
    // Belongs to this call, so names are compared only among the children of one parent. Two
    // controls with the same name under different parents are no fault.
    QHash<QString, QString> namesSeen;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // Skips everything below the child as well. A page behind another tab is therefore not
        // looked at, and callers have to bring each page to the front and show each dialog first.
        if (child == nullptr || child->state().invisible) {
            continue;
        }
        if (isInteractive(child)) {
            // Trimmed, so a name made only of spaces counts as empty.
            const QString name = child->text(QAccessible::Name).trimmed();
            if (name.isEmpty()) {
                faults << QStringLiteral("no name: ") + describe(child);
            } else if (namesSeen.contains(name)) {
                // The first holder of a name stays in the table: three siblings called Width give
                // two faults, each naming the first one.
                faults << QStringLiteral("same name: ") + describe(child) +
                              QStringLiteral(" and ") + namesSeen.value(name);
            } else {
                namesSeen.insert(name, describe(child));
            }
        }
        // Children that are not interactive are walked too, since they may contain controls. The
        // web view itself has been checked by now; only its contents are left out.
        if (qobject_cast<QWebEngineView*>(child->object()) == nullptr) {
            collectFaults(child, faults);
        }
    }
}

QStringList faultsOf(QWidget* window) {
    QStringList faults;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    // Reported as a fault, because an empty list would read as a window with nothing wrong.
    if (root == nullptr) {
        return {QStringLiteral("no accessible interface")};
    }
    collectFaults(root, faults);
    return faults;
}

// The control's name as a screen reader reads it.
QString nameOf(QWidget* control) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    // A control without an interface gives an empty name, which the tests treat like a missing
    // one.
    return node != nullptr ? node->text(QAccessible::Name) : QString();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<ShownWindow>(); }
    void cleanup() { window.reset(); }

    void everyTabHasNamedControls();
    void theDialogsHaveNamedControls();
    void controlsAreNamedForWhatTheyDo_data();
    void controlsAreNamedForWhatTheyDo();
    void colourButtonsSayTheirNameAsTooltip();
    void hiddenStoresAreNeitherReachedNorShown_data();
    void hiddenStoresAreNeitherReachedNorShown();
    void everyTabStopIsNamed_data();
    void everyTabStopIsNamed();
    void theHomePageLinkIsALink();
    void tabRowsAreNamedByRole();
    void theCheckLineIsReachedAndSaysItsText();

private:
    std::unique_ptr<ShownWindow> window;
};

void AccessibilityTest::everyTabHasNamedControls() {
    QTabWidget* tabs = window->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QList<QTabWidget*> rows = tabs->widget(i)->findChildren<QTabWidget*>();
        if (rows.isEmpty()) {
            // A page without an inner row of tabs still needs one walk. The null entry makes the
            // loops below run once, without switching a tab; a page with a row of three tabs is
            // walked three times.
            rows.push_back(nullptr);
        }
        for (QTabWidget* row : rows) {
            for (int j = 0; j < (row != nullptr ? row->count() : 1); ++j) {
                if (row != nullptr) {
                    row->setCurrentIndex(j);
                }
                // Walks the whole window and not just the page in front, so the controls around
                // the tabs are checked each time.
                const QStringList faults = faultsOf(window->form.get());
                if (!faults.isEmpty()) {
                    // The log gets the full list, one fault per line; the failure message itself
                    // names only the tab.
                    qWarning().noquote() << faults.join(QLatin1Char('\n'));
                }
                QVERIFY2(faults.isEmpty(), qPrintable(tabs->tabText(i)));
            }
        }
    }
}

void AccessibilityTest::theDialogsHaveNamedControls() {
    // The save dialog is made at the first save: one cancelled makes it.
    larkspan::ui::SaveDialog::setNextFileName(std::nullopt);
    // Has to come before the loop below, which looks the save dialog up by name.
    window->find<QPushButton>("BitBtn18")->click();
    // The cast gives both entries the type QDialog*, which the braced list needs to have one
    // element type.
    for (QDialog* dialog : {window->find<QDialog>("ItemDialog"),
                            static_cast<QDialog*>(window->find<QFileDialog>("SaveDialog1"))}) {
        QVERIFY(dialog);
        dialog->show();
        // collectFaults skips invisible nodes, so a dialog that was not on screen yet could pass
        // without being looked at.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QStringList faults = faultsOf(dialog);
        // Closed before the check, because a failing QVERIFY2 returns at once and would leave the
        // dialog open.
        dialog->reject();
        if (!faults.isEmpty()) {
            qWarning().noquote() << faults.join(QLatin1Char('\n'));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(dialog->objectName()));
    }
}

void AccessibilityTest::controlsAreNamedForWhatTheyDo_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // The expected name also serves as the row's name, so a failure shows which control it is
    // about.
    const auto row = [](const char* control, const char* name) {
        QTest::newRow(name) << QString::fromLatin1(control) << QString::fromLatin1(name);
    };
    row("BitBtn6", "Choose background color");
    row("BitBtn8", "Choose text color");
    row("BitBtn9", "Choose active background color");
    row("BitBtn12", "Choose separator color");
    row("LabeledEdit1", "Background color");
    row("ComboBox1", "Selected item");
    row("ComboBox2", "Font family");
    row("ComboBox4", "Font size");
    row("ComboBox6", "Border top width");
    row("ComboBox9", "Border right width");
    row("LabeledEdit13", "Width");
    row("ListBox1", "Menu items");
    row("BitBtn4", "Move item up");
    row("BitBtn3", "Move item down");
    row("IndentButton", "Indent item");
    row("OutdentButton", "Outdent item");
    row("Memo1", "Head code");
    row("Memo2", "Body code");
    row("Memo3", "Whole page");
}

void AccessibilityTest::controlsAreNamedForWhatTheyDo() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QWidget* widget = window->find(control);
    QVERIFY2(widget, qPrintable(control));
    QCOMPARE(nameOf(widget), name);
}

void AccessibilityTest::colourButtonsSayTheirNameAsTooltip() {
    int buttons = 0;
    for (auto* field : window->form->findChildren<larkspan::ui::ColorField*>()) {
        QPushButton* button = field->button();
        QVERIFY(button->accessibleName().startsWith(QLatin1String("Choose ")));
        QVERIFY(button->accessibleName().endsWith(QLatin1String(" color")));
        QCOMPARE(button->toolTip(), button->accessibleName());
        ++buttons;
    }
    // With no colour field found, the loop would check nothing and the test would pass; the lower
    // bound prevents that.
    QVERIFY(buttons >= 14);
}

void AccessibilityTest::hiddenStoresAreNeitherReachedNorShown_data() {
    QTest::addColumn<QString>("store");
    QTest::newRow("horizontal") << QStringLiteral("leSelected");
    QTest::newRow("vertical") << QStringLiteral("Edit1");
    QTest::newRow("combo-box") << QStringLiteral("le2Selected");
}

void AccessibilityTest::hiddenStoresAreNeitherReachedNorShown() {
    QFETCH(QString, store);
    auto* edit = window->find<QLineEdit>(store);
    QVERIFY(edit);
    // Brings the field's own page to the front. Otherwise it could be reported as invisible merely
    // because its page is behind another one.
    larkspan::test::showTabPage(edit);
    QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(node);
    QVERIFY(node->state().invisible);
    QVERIFY(node->state().disabled);
    QVERIFY(!node->state().focusable);
}

void AccessibilityTest::everyTabStopIsNamed_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("Menu Items") << 0;
    // The tabs follow the order of the registry: with three templates they take 1 to 3, and the
    // code tab is 4.
    int index = 1;
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        QTest::newRow(menuTemplate.title().c_str()) << index++;
    }
    QTest::newRow("HTML/CSS Code") << index;
}

void AccessibilityTest::everyTabStopIsNamed() {
    QFETCH(int, tab);
    window->form->activateWindow();
    // Qt reports a focus widget only while the application has an active window, and without one
    // the walk would end at once.
    QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
    window->tabs()->setCurrentIndex(tab);
    QWidget* start = window->tabs()->tabBar();
    start->setFocus(Qt::TabFocusReason);
    QStringList unnamed;
    QSet<QWidget*> seen;
    // Ends when the focus returns to a widget already seen, which is either the full round or a
    // widget that keeps Tab for itself. The limit of 80 stops a chain that never closes.
    for (int i = 0; i < 80; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || seen.contains(focus)) {
            break;
        }
        seen.insert(focus);
        if (nameOf(focus).trimmed().isEmpty()) {
            unnamed << QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') +
                           focus->objectName();
        }
        // The key goes to the widget that has the focus now, so each step continues from where the
        // last one ended.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // A focus chain broken after a few widgets would leave little to find unnamed, so a minimum
    // length is asked for.
    QVERIFY(seen.size() > 5);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void AccessibilityTest::tabRowsAreNamedByRole() {
    const QList<std::pair<const char*, QString>> rows = {
        {"PageControl1", QStringLiteral("Pages")},
        {"PageControl2", QStringLiteral("Horizontal Menu pages")},
        {"PageControl3", QStringLiteral("Code")}};
    for (const auto& [name, expected] : rows) {
        auto* row = window->find<QTabWidget>(name);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(row->tabBar());
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->role(), QAccessible::PageTabList);
        QCOMPARE(bar->text(QAccessible::Name), expected);
        // The bar may have no children besides its tabs, because the loop below matches child i
        // with tab i.
        QCOMPARE(bar->childCount(), row->count());
        for (int i = 0; i < row->count(); ++i) {
            QAccessibleInterface* tab = bar->child(i);
            QVERIFY(tab != nullptr);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            // The tab's text may hold an ampersand that marks its shortcut key; the spoken name
            // leaves it out, so "&Code" is read as "Code". tabText returns a copy, so the tab
            // itself keeps its text.
            QCOMPARE(tab->text(QAccessible::Name), row->tabText(i).remove(QLatin1Char('&')));
            QCOMPARE(bar->indexOfChild(tab), i);
            QCOMPARE(tab->state().selected, i == row->currentIndex());
        }
        // Pressing a tab brings its page to the front; the row keeps its name.
        const int other = row->count() - 1;
        // Goes through the accessible action, the way a screen reader presses a tab, and not
        // through setCurrentIndex.
        bar->child(other)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(row->currentIndex(), other);
        QCOMPARE(bar->text(QAccessible::Name), expected);
    }
}

void AccessibilityTest::theHomePageLinkIsALink() {
    QAccessibleInterface* link =
        QAccessible::queryAccessibleInterface(window->find<QLabel>("Label12"));
    QVERIFY(link != nullptr);
    // A QLabel is static text by default, so the role has to be set apart for a screen reader to
    // announce a link.
    QCOMPARE(link->role(), QAccessible::Link);
    QVERIFY(!link->text(QAccessible::Name).isEmpty());
    QVERIFY(link->actionInterface() != nullptr);
    // The role alone would only announce a link; the press action is what lets a screen reader
    // follow it.
    QVERIFY(
        link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void AccessibilityTest::theCheckLineIsReachedAndSaysItsText() {
    auto* line = window->find<QLabel>("PreviewChecks");
    QVERIFY(line->focusPolicy() & Qt::TabFocus);
    window->trigger("MenuSettings1");
    // Each string contains the empty one, so without this the name check after it would pass on a
    // line with no text.
    QVERIFY(!line->text().isEmpty());
    QVERIFY2(nameOf(line).contains(line->text()), qPrintable(nameOf(line)));
    // Tab reaches it right after the preview.
    window->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
    window->form->preview()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    // The web view hands its focus to an inner widget, so the key is sent to whichever widget
    // really holds it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The web engine handles keys outside this thread and gives the focus back later, so the
    // result is polled.
    QTRY_COMPARE(QApplication::focusWidget(), line);
}

LARKSPAN_UI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
