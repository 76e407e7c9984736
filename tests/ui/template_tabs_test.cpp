// Every registered template, whichever it is: a tab and a File menu entry that show its settings
// page and rebuild it, and a captioned control per field whose value reaches the generated code.
// Templates added to the registry later are covered without a change here.

#include "generator/page_checks.h"
#include "pages_test_support.h"
#include "ui/accessible_names.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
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
    void windowTextsNameFieldsByTheirWords_data();
    void windowTextsNameFieldsByTheirWords();
    void coreMessagesReadWithFieldWords_data();
    void coreMessagesReadWithFieldWords();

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
    } else if (described.name == "brandLink" || described.name == "brandImage") {
        // The site name's link and picture are drawn only with a site name (brandCaption),
        // which is still empty here: the page has no site name at all.
        QVERIFY2(!window->pageView->text().contains(value), qPrintable(value));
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
        QCOMPARE(shown[i], larkspan::ui::WithFieldWords(QString::fromStdString(
                               warnings[static_cast<std::size_t>(i)].message)));
    }
    QCOMPARE(shown[4], QStringLiteral("… and %1 more").arg(warnings.size() - 4));

    // The code tab shows no page and no checks; the Menu Items tab shows the project's
    // template's page with its checks, of the same faulty items.
    window->trigger("MenuCode1");
    QCOMPARE(line->text(), QString());
    window->trigger("MenuItems1");
    QVERIFY(line->text().startsWith(QStringLiteral("item 2 (")));
}

void TemplateTabsTest::windowTextsNameFieldsByTheirWords_data() {
    QTest::addColumn<QString>("id");
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        QTest::newRow(menuTemplate.id().c_str()) << QString::fromStdString(menuTemplate.id());
    }
}

// Whatever the window shows about a field (its caption, the refusal beside it, the check line
// under the preview, tooltips and the names screen readers say) names it in words ("Text
// color"), never by its id in the project file ("textColor"), also when values are refused and
// colour pairs lack contrast.
void TemplateTabsTest::windowTextsNameFieldsByTheirWords() {
    QFETCH(QString, id);
    const larkspan::MenuTemplate& menuTemplate = templateNamed(id);
    larkspan::MenuItemList items;
    items.Append({"Home", "/"});
    window->form->itemsPage()->setItems(std::move(items));
    larkspan::ui::TemplatePage* page = window->form->templatePage(menuTemplate.id());
    larkspan::FieldValues values = page->values();
    const auto index = [&](const std::string& name) { return menuTemplate.fieldIndex(name); };
    // Half a colour in the text colour, and each state's text in its own background's colour.
    values.at(index("textColor").value()) = "#5b3a2";
    for (const larkspan::Field& field : menuTemplate.fields()) {
        const std::string suffix = "TextColor";
        if (field.name.size() > suffix.size() && field.name.ends_with(suffix)) {
            const std::string background =
                field.name.substr(0, field.name.size() - suffix.size()) + "BackgroundColor";
            if (const auto b = index(background)) {
                values.at(index(field.name).value()) = values.at(*b);
            }
        }
    }
    page->setValues(values);
    menuEntryOf(*window, menuTemplate)->trigger();
    const QString line = window->form->checkLine()->text();
    QVERIFY2(line.contains(QStringLiteral("Text color (\"#5b3a2\")")), qPrintable(line));

    QStringList ids;
    for (const larkspan::MenuTemplate& t : larkspan::Templates()) {
        for (const larkspan::Field& field : t.fields()) {
            const QString name = QString::fromStdString(field.name);
            if (name != name.toLower()) {
                ids << name;
            }
        }
    }
    QStringList texts{window->form->windowTitle(), window->form->statusBar()->currentMessage()};
    for (QWidget* w : window->form->findChildren<QWidget*>()) {
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription()
              << w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            texts << group->title();
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
            }
        }
    }
    for (QAction* action : window->form->findChildren<QAction*>()) {
        texts << action->text() << action->toolTip() << action->statusTip();
    }
    for (const QString& text : texts) {
        for (const QString& fieldId : ids) {
            QVERIFY2(!text.contains(fieldId),
                     qPrintable(QStringLiteral("%1 in: %2").arg(fieldId, text)));
        }
    }
}

void TemplateTabsTest::coreMessagesReadWithFieldWords_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one field") << QStringLiteral(R"(field "textColor" ("#12") is not a CSS color)")
                               << QStringLiteral(R"(Text color ("#12") is not a CSS color)");
    QTest::newRow("a pair")
        << QStringLiteral(
               R"(fields "hoverTextColor" ("#777") on "hoverBackgroundColor" ("#fff"): contrast 4.47:1)")
        << QStringLiteral(
               R"(Hover text color ("#777") on Hover background color ("#fff"): contrast 4.47:1)");
    QTest::newRow("after a context")
        << QStringLiteral(R"(menu.json: "navbar": field "collapseWidth": "40" is not a length)")
        << QStringLiteral(R"(menu.json: "navbar": Collapse width: "40" is not a length)");
    QTest::newRow("a value that reads like an id stays")
        << QStringLiteral(R"(field "className" ("textColor") is not a class name)")
        << QStringLiteral(R"(Class name ("textColor") is not a class name)");
    QTest::newRow("an item's message stays")
        << QStringLiteral(R"(item 2 ("Say on "x""): the link "/a" holds ")")
        << QStringLiteral(R"(item 2 ("Say on "x""): the link "/a" holds ")");
}

// What the window shows of the core's messages names fields as the pages do.
void TemplateTabsTest::coreMessagesReadWithFieldWords() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(larkspan::ui::WithFieldWords(message), shown);
}

#include "template_tabs_test.moc"
