// Settings pages make their controls when first shown: until then they keep the values given
// them, and once made they hold those values, stand in the window's keyboard order and span the
// page as pages made with the window do.

#include "generator/template_registry.h"
#include "model/project.h"
#include "pages_test_support.h"
#include "ui/main_window.h"
#include "ui/template_page.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

using larkspan::FieldKind;
using larkspan::FieldValues;
using larkspan::MenuItem;
using larkspan::MenuTemplate;
using larkspan::ui::MainWindow;
using larkspan::ui::TemplatePage;

namespace {

bool hasControls(const TemplatePage* page) {
    return !page->findChildren<QWidget*>().isEmpty();
}

// Every field of menuTemplate changed from its default: colours to another colour, the
// selected item to the second item, other texts to a word no check of a length or choice takes.
FieldValues changedValues(const MenuTemplate& menuTemplate) {
    FieldValues values = menuTemplate.defaults();
    for (std::size_t i = 0; i < values.size(); ++i) {
        switch (menuTemplate.fields()[i].kind) {
        case FieldKind::kColour:
            values[i] = "#123456";
            break;
        case FieldKind::kSelectedItem:
            values[i] = "2";
            break;
        case FieldKind::kLength:
        case FieldKind::kChoice:
        case FieldKind::kText:
            values[i] = "wide" + std::to_string(i);
            break;
        }
    }
    return values;
}

} // namespace

class LazyPagesTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void aPageHoldsItsValuesWhenFirstShown_data();
    void aPageHoldsItsValuesWhenFirstShown();
    void anOpenedProjectMakesOnlyItsTemplatesPage();
    void tabEntersAPageMadeWhenShown();
    void aPlacedPageMadeWhenShownSpansThePage();

private:
    std::unique_ptr<MainWindow> window;
};

void LazyPagesTest::aPageHoldsItsValuesWhenFirstShown_data() {
    QTest::addColumn<QString>("id");
    for (const MenuTemplate& menuTemplate : larkspan::Templates()) {
        const QByteArray id = QByteArray::fromStdString(menuTemplate.id());
        QTest::newRow(id.constData()) << QString::fromLatin1(id);
    }
}

void LazyPagesTest::aPageHoldsItsValuesWhenFirstShown() {
    QFETCH(QString, id);
    TemplatePage* page = window->templatePage(id.toStdString());
    QVERIFY(page != nullptr);
    QVERIFY(!hasControls(page));

    const MenuTemplate& menuTemplate = page->menuTemplate();
    larkspan::Project project = larkspan::DefaultProject();
    project.templateId.clear();
    project.items = larkspan::MenuItemList(
        {{"Home", "/"}, {"News", "/news.html"}, {"Contact", "/contact.html"}});
    const FieldValues values = changedValues(menuTemplate);
    project.settings[menuTemplate.id()] = values;
    window->showProject(project);
    QVERIFY(!hasControls(page));

    const FieldValues kept = page->values();
    QStringList keptRefusals;
    for (const larkspan::Field& field : menuTemplate.fields()) {
        keptRefusals << page->refusal(field.name);
    }

    larkspan::test::showTabPage(page);
    QVERIFY(hasControls(page));
    QCOMPARE(page->values(), kept);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const larkspan::Field& field = menuTemplate.fields()[i];
        QCOMPARE(page->refusal(field.name), keptRefusals[static_cast<qsizetype>(i)]);
        QWidget* control = page->fieldControl(field.name);
        if (control == nullptr) {
            // A field the page shows no control for keeps its default.
            QCOMPARE(kept[i], menuTemplate.defaults()[i]);
            continue;
        }
        QCOMPARE(kept[i], values[i]);
        if (field.kind == FieldKind::kSelectedItem) {
            // "[none]" first, then the items: the second item.
            QCOMPARE(qobject_cast<QComboBox*>(control)->currentText(), QStringLiteral("News"));
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            QCOMPARE(box->currentText().toStdString(), values[i]);
        } else {
            QCOMPARE(qobject_cast<QLineEdit*>(control)->text().toStdString(), values[i]);
        }
        // A refused text is marked, one that is taken is not.
        if (field.check != nullptr && field.kind != FieldKind::kSelectedItem) {
            QCOMPARE(page->refusal(field.name).isEmpty(),
                     larkspan::ValidateFieldValue(field, values[i]).empty());
        }
    }
}

void LazyPagesTest::anOpenedProjectMakesOnlyItsTemplatesPage() {
    larkspan::Project project = larkspan::DefaultProject();
    project.templateId = "dropdown";
    window->showProject(project);
    for (const MenuTemplate& menuTemplate : larkspan::Templates()) {
        const bool shown = menuTemplate.id() == "dropdown";
        QCOMPARE(hasControls(window->templatePage(menuTemplate.id())), shown);
    }
}

void LazyPagesTest::tabEntersAPageMadeWhenShown() {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    TemplatePage* page = window->templatePage("horizontal");
    QVERIFY(!hasControls(page));
    window->showPage(page);
    QVERIFY(hasControls(page));

    auto* row = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QTabBar* tabBar = row->tabBar();
    tabBar->setFocus(Qt::TabFocusReason);
    QStringList walk;
    QWidget* after = nullptr;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        if (tabBar->isAncestorOf(focus)) {
            // The tab row's own scroll buttons, when its tabs do not fit.
            continue;
        }
        if (!page->isAncestorOf(focus)) {
            after = focus;
            break;
        }
        walk << focus->objectName();
    }
    // The page's reading order: the colour column, the drop-downs, the last field, Refresh.
    QCOMPARE(walk.join(QLatin1Char(' ')),
             QStringLiteral("LabeledEdit1 BitBtn6 LabeledEdit2 BitBtn8 LabeledEdit3 BitBtn9 "
                            "LabeledEdit4 BitBtn10 LabeledEdit5 BitBtn11 LabeledEdit6 BitBtn12 "
                            "ComboBox1 ComboBox2 ComboBox3 ComboBox4 ComboBox5 ComboBox6 "
                            "ComboBox7 ComboBox8 ComboBox9 LabeledEdit19 BitBtn7"));
    // Then on to the row of the page's own tabs (the page and "More to Come..."), which
    // stands after the page's controls.
    QVERIFY(after != nullptr);
    auto* ownRow = window->findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    QVERIFY(ownRow->isAncestorOf(page));
    QCOMPARE(after, static_cast<QWidget*>(ownRow->tabBar()));
    // And back: Shift+Tab from the first field returns to the tab row.
    QWidget* first = page->findChild<QWidget*>(QStringLiteral("LabeledEdit1"));
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* before = QApplication::focusWidget();
    QVERIFY(before == tabBar || tabBar->isAncestorOf(before));
}

void LazyPagesTest::aPlacedPageMadeWhenShownSpansThePage() {
    // Wider than the pages' design width, settled before the page is first shown.
    window->resize(900, 700);
    auto* row = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QTRY_VERIFY(row->width() > 800);
    TemplatePage* page = window->templatePage("vertical");
    QVERIFY(!hasControls(page));
    window->showPage(page);
    QCoreApplication::processEvents();
    QVERIFY(page->width() > 700);
    // The banner and the settings group reach the page's right edge, at any width.
    for (QWidget* part : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QGroupBox*>(part) != nullptr || part->y() == 0) {
            QCOMPARE(part->geometry().right(), page->width() - 1);
        }
    }
    window->resize(1000, 700);
    QTRY_VERIFY(page->width() > 800);
    const auto* group = page->findChild<QGroupBox*>();
    QCOMPARE(group->geometry().right(), page->width() - 1);
}

QTEST_MAIN(LazyPagesTest)
#include "lazy_pages_test.moc"
