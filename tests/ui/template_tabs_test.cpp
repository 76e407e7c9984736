// Every registered template, whichever it is: a tab and a File menu entry that show its settings
// page and rebuild it, and a captioned control per field whose value reaches the generated code.
// Templates added to the registry later are covered without a change here.

#include "generator/page_checks.h"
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
    void checkLineListsTheShownTemplatesWarnings_data();
    void checkLineListsTheShownTemplatesWarnings();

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
    // The page is previewed; choosing it is left to the user.
    QCOMPARE(larkspan::test::fileBytes(larkspan::test::previewFile()),
             larkspan::LinesToText(larkspan::test::expected(*window->form, menuTemplate).page));
    QCOMPARE(window->form->projectTemplateId(), larkspan::DefaultProject().templateId);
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
    // "About" sits inside "Products", so that templates with submenus write their captions.
    window->appendItems({{"Products", "/products"}, {"About", "/about", 1}});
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
    bool onlyChoices = false;
    if (described.kind == larkspan::FieldKind::kSelectedItem) {
        auto* selector = qobject_cast<QComboBox*>(control);
        QVERIFY(selector != nullptr);
        // "[none]", "Home" and the two items added.
        QCOMPARE(selector->count(), 4);
        larkspan::test::chooseEntry(selector, 2);
        value = QStringLiteral("2");
    } else {
        // Typed over the start text, then "Refresh". A field that checks its values (a
        // language tag, say) gets a marker of letters only.
        value = QStringLiteral("mark3r") + QString::number(index);
        if (described.kind == larkspan::FieldKind::kColour) {
            // A colour field may take colours only: a colour no default uses.
            value = QStringLiteral("#a1b2%1").arg(index, 2, 16, QLatin1Char('0'));
        } else if (described.kind == larkspan::FieldKind::kLength &&
                   !larkspan::ValidateFieldValue(described, value.toStdString()).empty()) {
            // A length field that checks its values: a length no default uses.
            value = QStringLiteral("3%1.5em").arg(index);
        } else if (!larkspan::ValidateFieldValue(described, value.toStdString()).empty()) {
            value = QStringLiteral("markr") + QChar(u'a' + static_cast<char16_t>(index % 26));
        }
        // A field that takes its choices only gets another of them, the last (the first may
        // write the same page as an "auto" default).
        onlyChoices = !larkspan::ValidateFieldValue(described, value.toStdString()).empty() &&
                      !described.choices.empty();
        if (onlyChoices) {
            for (const std::string_view choice : described.choices) {
                if (choice != described.defaultValue) {
                    value = QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size()));
                }
            }
        }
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
    if (described.kind == larkspan::FieldKind::kSelectedItem || onlyChoices) {
        // The mark moves to the second item; the other choice writes another page.
        QVERIFY(code.page !=
                menuTemplate.generate(window->form->itemsPage()->items(), menuTemplate.defaults())
                    .page);
    } else {
        QVERIFY2(window->pageView->text().contains(value), qPrintable(value));
    }
    QVERIFY(window->messages.isEmpty());
}

LARKSPAN_UI_TEST_MAIN(TemplateTabsTest)
void TemplateTabsTest::checkLineListsTheShownTemplatesWarnings_data() {
    QTest::addColumn<QString>("id");
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        QTest::newRow(menuTemplate.id().c_str()) << QString::fromStdString(menuTemplate.id());
    }
}

// Under the preview: "No problems found" for a plain menu, the checks' own lines (a few at most)
// for a risky one, and nothing while no template is shown.
void TemplateTabsTest::checkLineListsTheShownTemplatesWarnings() {
    QFETCH(QString, id);
    const larkspan::MenuTemplate& menuTemplate = templateNamed(id);
    QLabel* line = window->find<QLabel>("PreviewChecks");
    QVERIFY(line != nullptr);
    QCOMPARE(line, window->form->checkLine());

    menuEntryOf(*window, menuTemplate)->trigger();
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("No problems found"));

    window->appendItems({{"Say \"hi\"", "/a\"b"},
                         {"A <b>", "javascript:alert(1)"},
                         {"C", "/c'd"},
                         {"D & E", "/d</script>"},
                         {"F", "/f\\g"},
                         // Links that every template warns about, escaping or not.
                         {"G", "data:text/html,x"},
                         {"H", "vbscript:x"},
                         {"I", " javascript:void(0)"},
                         {"J", "JAVASCRIPT:go()"}});
    menuEntryOf(*window, menuTemplate)->trigger();
    const larkspan::ui::TemplatePage* page = window->form->templatePage(menuTemplate.id());
    const std::vector<larkspan::CheckWarning> warnings =
        larkspan::CheckMenu(menuTemplate, window->form->itemsPage()->items(), page->values());
    QVERIFY(warnings.size() > 4);
    const QStringList shown = line->text().split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), 5);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(shown[i], QString::fromStdString(warnings[static_cast<std::size_t>(i)].message));
    }
    QCOMPARE(shown[4], QStringLiteral("… and %1 more").arg(warnings.size() - 4));

    // The code tab shows no page and no checks; the Menu Items tab shows the project's
    // template's page with its checks, of the same faulty items.
    window->trigger("MenuCode1");
    QCOMPARE(line->text(), QString());
    window->trigger("MenuItems1");
    QVERIFY(line->text().startsWith(QStringLiteral("item 2 (")));
}

#include "template_tabs_test.moc"
