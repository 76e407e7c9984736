// Every registered template, whichever it is: a tab and a File menu entry that show its settings
// page and rebuild it, and a captioned control per field whose value reaches the generated code.
// Templates added to the registry later are covered without a change here.

#include "pages_test_support.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using larkspan::test::ShownWindow;

namespace {

const larkspan::MenuTemplate& templateNamed(const QString& id) {
    return *larkspan::FindTemplate(id.toStdString());
}

// The File menu entry captioned with the template's title (its mnemonic's '&' aside).
QAction* menuEntryOf(const ShownWindow& w, const larkspan::MenuTemplate& menuTemplate) {
    for (QAction* action : w.find<QMenu>("File1")->actions()) {
        if (QString(action->text()).remove(QLatin1Char('&')) ==
            QString::fromStdString(menuTemplate.title())) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

class TemplateTabsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<ShownWindow>(); }
    void cleanup() { window.reset(); }

    void menuEntryShowsAndRebuildsThePage_data();
    void menuEntryShowsAndRebuildsThePage();
    void everyFieldReachesTheGeneratedCode_data();
    void everyFieldReachesTheGeneratedCode();

private:
    std::unique_ptr<ShownWindow> window;
};

void TemplateTabsTest::menuEntryShowsAndRebuildsThePage_data() {
    QTest::addColumn<QString>("id");
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        QTest::newRow(menuTemplate.id().c_str()) << QString::fromStdString(menuTemplate.id());
    }
}

void TemplateTabsTest::menuEntryShowsAndRebuildsThePage() {
    QFETCH(QString, id);
    const larkspan::MenuTemplate& menuTemplate = templateNamed(id);
    larkspan::ui::TemplatePage* page = window->form->templatePage(menuTemplate.id());
    QVERIFY(page != nullptr);
    QAction* entry = menuEntryOf(*window, menuTemplate);
    QVERIFY(entry != nullptr);
    QVERIFY(!page->isVisible());
    const int before = window->rebuilds();

    entry->trigger();
    QVERIFY(page->isVisible());
    QTabWidget* tabs = window->tabs();
    QVERIFY(tabs->currentWidget()->isAncestorOf(page) || tabs->currentWidget() == page);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString::fromStdString(menuTemplate.title()));
    QCOMPARE(window->rebuilds(), before + 1);
    QVERIFY(larkspan::test::showsGenerated(*window,
                                           larkspan::test::expected(*window->form, menuTemplate)));
    QTRY_COMPARE(larkspan::test::previewLocation(window->form->preview()),
                 QUrl::fromLocalFile(larkspan::test::previewFile()).toString());
    QVERIFY(window->messages.isEmpty());
}

void TemplateTabsTest::everyFieldReachesTheGeneratedCode_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("field");
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        for (const larkspan::Field& field : menuTemplate.fields()) {
            QTest::addRow("%s %s", menuTemplate.id().c_str(), field.name.c_str())
                << QString::fromStdString(menuTemplate.id()) << QString::fromStdString(field.name);
        }
    }
}

void TemplateTabsTest::everyFieldReachesTheGeneratedCode() {
    QFETCH(QString, id);
    QFETCH(QString, field);
    const larkspan::MenuTemplate& menuTemplate = templateNamed(id);
    const std::size_t index = menuTemplate.fieldIndex(field.toStdString()).value();
    const larkspan::Field& described = menuTemplate.fields()[index];
    larkspan::ui::TemplatePage* page = window->form->templatePage(menuTemplate.id());
    window->appendItems({{"Products", "/products"}, {"About", "/about"}});
    menuEntryOf(*window, menuTemplate)->trigger();

    // One control per field, captioned by a label that names it for the keyboard.
    QWidget* control = page->fieldControl(field.toStdString());
    QVERIFY(control != nullptr);
    QVERIFY(control->isVisible());
    bool captioned = false;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        captioned = captioned || (label->buddy() == control && !label->text().isEmpty());
    }
    QVERIFY(captioned);
    QCOMPARE(page->values(), menuTemplate.defaults());

    const int before = window->rebuilds();
    QString value;
    if (described.kind == larkspan::FieldKind::kSelectedItem) {
        auto* selector = qobject_cast<QComboBox*>(control);
        QVERIFY(selector != nullptr);
        // "[none]", "Home" and the two items added.
        QCOMPARE(selector->count(), 4);
        larkspan::test::chooseEntry(selector, 2);
        value = QStringLiteral("2");
    } else {
        // Typed over the start text, then "Refresh".
        value = QStringLiteral("mark3r") + QString::number(index);
        control->setFocus();
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            box->lineEdit()->selectAll();
        } else {
            qobject_cast<QLineEdit*>(control)->selectAll();
        }
        QTest::keyClicks(control, value);
        QCOMPARE(window->rebuilds(), before);
        QPushButton* refresh = nullptr;
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Refresh")) {
                refresh = button;
            }
        }
        QVERIFY(refresh != nullptr);
        QTest::mouseClick(refresh, Qt::LeftButton);
    }
    QCOMPARE(window->rebuilds(), before + 1);
    QCOMPARE(QString::fromStdString(page->values().at(index)), value);
    const larkspan::GeneratedCode code = larkspan::test::expected(*window->form, menuTemplate);
    QVERIFY(larkspan::test::showsGenerated(*window, code));
    if (described.kind == larkspan::FieldKind::kSelectedItem) {
        // The mark moves to the second item.
        QVERIFY(code.page !=
                menuTemplate.generate(window->form->itemsPage()->items(), menuTemplate.defaults())
                    .page);
    } else {
        QVERIFY2(window->pageView->text().contains(value), qPrintable(value));
    }
    QVERIFY(window->messages.isEmpty());
}

LARKSPAN_UI_TEST_MAIN(TemplateTabsTest)
#include "template_tabs_test.moc"
