// File > Import… and File > Export Menu Data… in the window: the import as one undo step,
// replacing or appending, its warnings shown, errors reported with nothing changed.

#include "exchange/menu_exchange.h"
#include "generator/template_registry.h"
#include "project_window_support.h"
#include "ui/menu_data_exchange.h"
#include "ui/menu_import_dialog.h"
#include "ui/project_loader.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStatusBar>
#include <QTimer>
#include <sys/stat.h>

using namespace larkspan;
using namespace larkspan::test;

namespace {

// A parent with one child, levels counting from 0. Expected results build on these two: a
// replacing import leaves none of them, an appending one keeps both in front.
const std::vector<MenuItem> kStartItems = {{"Old", "/old", 0}, {"Older", "/older", 1}};

// The list items are left unclosed, as HTML permits, one caption holds an entity, and the lists
// nest four deep. "Deeper" sits at level 3 counted from 0, one below the deepest level that
// kPageItems expects.
constexpr const char* kPage = R"(<!DOCTYPE html><title>Site</title>
<nav><ul><li><a href="/">Home</a>
<li><a href="/shop/">Shop &amp; More</a><ul><li><a href="/shop/a/">A</a>
<ul><li><a href="/shop/a/deep/">Deep</a><ul><li><a href="/shop/a/deeper/">Deeper</a></ul></ul>
</ul></ul></nav>)";

// What reading kPage must yield: a flat list in document order with nesting kept as a number. The
// entity is decoded to "&", and "Deeper" comes out at level 2 rather than 3, so it turns from a
// child of "Deep" into its sibling.
const std::vector<MenuItem> kPageItems = {{"Home", "/", 0},
                                          {"Shop & More", "/shop/", 0},
                                          {"A", "/shop/a/", 1},
                                          {"Deep", "/shop/a/deep/", 2},
                                          {"Deeper", "/shop/a/deeper/", 2}};

// The start items as an opened project shows them: no undo steps, nothing modified.
void showStartItems(const GuardedWindow& window) {
    Project project = DefaultProject();
    project.items = MenuItemList(kStartItems);
    window->showProject(project);
}

// Takes the first list by value, so growing it leaves kStartItems untouched for the tests that
// follow.
std::vector<MenuItem> joined(std::vector<MenuItem> a, const std::vector<MenuItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// The tests share one pattern: show known items, plant the answers that the file and import
// dialogs would give, trigger the menu action, then compare items, undo count and messages. The
// planted answers and the loader's hooks are static, so they must be set before the action is
// triggered, and the hooks put back afterwards. Qt Test runs a slot once per row of the slot of
// the same name ending in _data.
class MenuExchangeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void importIsOneUndoStep_data();
    void importIsOneUndoStep();
    void dialogShowsTheWarnings();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void cancelChangesNothing();
    void markupCaptionsAreNamed_data();
    void markupCaptionsAreNamed();
    void importReadsOffTheWindowsThreadWithCancel();
    void exportWritesTheChosenFormat();
    void exportNameFollowsTheChosenType_data();
    void exportNameFollowsTheChosenType();

private:
    // Only joins the name to the folder. Nothing is created, so a test can also name a file that
    // must be missing.
    QString path(const char* name) const { return folder_->filePath(QLatin1String(name)); }
    QString path(const QString& name) const { return folder_->filePath(name); }
    // Finds the action by its object name, not its visible text. QAction::trigger() calls directly
    // connected slots before it returns, so a modal dialog runs inside this call, and whatever is
    // to answer it must be in place beforehand. The QVERIFY2 returns from this helper only; the
    // calling test carries on to its own checks.
    void trigger(const GuardedWindow& window, const char* name) {
        QAction* action = window->menuBar()->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(action != nullptr, name);
        action->trigger();
    }

    // Replaced before each test function and each data row. Dropping the old folder deletes its
    // files, so rows can reuse a name such as index.html without seeing one another's content.
    std::unique_ptr<QTemporaryDir> folder_;
};

void MenuExchangeWindowTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void MenuExchangeWindowTest::importIsOneUndoStep_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("append");
    QTest::addColumn<std::vector<MenuItem>>("imported");

    QTest::newRow("page replaces") << "index.html" << QByteArray(kPage) << false << kPageItems;
    QTest::newRow("page appends") << "index.html" << QByteArray(kPage) << true << kPageItems;
    // The byte order mark is a string literal of its own because a hex escape takes in all hex
    // digits that follow: joined to "caption", the last escape would swallow the "ca". The row
    // also expects the header line to yield no item and the quoted comma to stay in the caption
    // "A, b".
    QTest::newRow("csv with BOM and CR LF")
        << "menu.csv"
        << QByteArray("\xEF\xBB\xBF"
                      "caption,link,level\r\n\"A, b\",/a,0\r\nC,/c,1\r\n")
        << false << std::vector<MenuItem>{{"A, b", "/a", 0}, {"C", "/c", 1}};
    // "P" has no level in the JSON and is expected at 0. Appended to the two start items, this
    // gives four.
    QTest::newRow("project's items")
        << "other.larkspan.json"
        << QByteArray(R"({"template": "navbar", "items": [{"caption": "P", "link": "/p"},
                      {"caption": "Q", "link": "/q", "level": 1}]})")
        << true << std::vector<MenuItem>{{"P", "/p", 0}, {"Q", "/q", 1}};
    QTest::newRow("hugo menu") << "menus.toml"
                               << QByteArray("[[menus.main]]\nname = 'H'\nurl = '/h'\nweight = 1\n")
                               << false << std::vector<MenuItem>{{"H", "/h", 0}};
}

void MenuExchangeWindowTest::importIsOneUndoStep() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, append);
    QFETCH(std::vector<MenuItem>, imported);

    GuardedWindow window;
    showStartItems(window);
    writeFile(folder_->filePath(file), content);
    // Both answers are planted before the trigger, so neither the file choice nor the placement
    // question waits for a user.
    ui::MenuDataExchange::setNextImportFile(folder_->filePath(file));
    ui::MenuImportDialog::setNextAnswer(append ? ui::ImportPlacement::kAppend
                                               : ui::ImportPlacement::kReplace);
    trigger(window, "FileImport");

    // For the appended page this means seven items: the two start items, then the five read.
    QCOMPARE(window.items(), append ? joined(kStartItems, imported) : imported);
    // Exactly one step, however many items came in. If replacing were recorded as a removal and an
    // insertion, the count would be 2 and a single undo would stop halfway.
    QCOMPARE(window.undo()->count(), 1);
    QVERIFY(window->isWindowModified());
    QVERIFY(window.messages.isEmpty());
    // One undo must bring back the whole earlier list and one redo the whole import, which shows
    // that the step holds both states and not just the new items.
    window.undo()->undo();
    QCOMPARE(window.items(), kStartItems);
    window.undo()->redo();
    QCOMPARE(window.items(), append ? joined(kStartItems, imported) : imported);
}

void MenuExchangeWindowTest::dialogShowsTheWarnings() {
    GuardedWindow window;
    showStartItems(window);
    writeFile(path("index.html"), QByteArray(kPage));
    ui::MenuDataExchange::setNextImportFile(path("index.html"));
    QString shown;
    QString summary;
    // No answer is planted here, so the real dialog opens and blocks the trigger below. The
    // watcher has to exist first, since its callback is what closes the dialog. It captures locals
    // by reference, which works because they outlive the trigger.
    QPointer<QTimer> watch = onNextModal([&](QWidget* modal) {
        // Any other modal window is closed so that the trigger can return. The strings then stay
        // empty and the comparisons below fail, where the test would otherwise hang.
        auto* dialog = qobject_cast<ui::MenuImportDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        // The texts are copied out before accept(), while the dialog is certain to exist.
        shown = dialog->warningsText();
        summary = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
        dialog->findChild<QRadioButton*>(QStringLiteral("ImportAppend"))->click();
        dialog->accept();
    });
    trigger(window, "FileImport");
    // Removes a watcher that has not fired, which would otherwise keep references to locals of a
    // finished test. If the timer is already gone, the QPointer is null and the delete does
    // nothing.
    delete watch;
    QCOMPARE(summary, QStringLiteral("Read 5 items from index.html."));
    // Items are counted from 1 and levels from 0: Home, Shop & More, A, Deep, then Deeper as item
    // 5, inside three outer lists.
    QVERIFY2(shown.contains(QStringLiteral("item 5 \"Deeper\" is nested at level 3")),
             qPrintable(shown));
    QCOMPARE(window.items(), joined(kStartItems, kPageItems));
}

void MenuExchangeWindowTest::badFileChangesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("says");

    QTest::newRow("csv rows") << "menu.csv" << QByteArray("A,/a\n\"B\nC\",/b\nD\n")
                              << QStringList{
                                     QStringLiteral("line 2, column 1 (caption): expected one "
                                                    "line of text, found a line break"),
                                     QStringLiteral("line 4, column 2 (link): expected a link "
                                                    "after the caption")};
    QTest::newRow("page without nav")
        << "plain.html" << QByteArray("<p>text</p>")
        << QStringList{
               QStringLiteral("found no menu: no nav element or list (ul, ol) holds links")};
    // An empty name tells the test to create nothing and to ask for gone.csv.
    QTest::newRow("missing file") << "" << QByteArray()
                                  << QStringList{QStringLiteral("No such file or directory")};
    // Refused at once, without waiting for a writer.
    QTest::newRow("named pipe") << "pipe.csv" << QByteArray("FIFO")
                                << QStringList{QStringLiteral(
                                       "it is a named pipe (FIFO), not a file of menu data")};
}

void MenuExchangeWindowTest::badFileChangesNothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, says);

    GuardedWindow window;
    showStartItems(window);
    if (content == "FIFO") {
        // mkfifo takes a path in the file system's encoding, hence encodeName. Mode 0600 lets the
        // owner read it, so permissions are not what gets it refused.
        QCOMPARE(::mkfifo(QFile::encodeName(folder_->filePath(file)).constData(), 0600), 0);
    } else if (!file.isEmpty()) {
        writeFile(folder_->filePath(file), content);
    }
    ui::MenuDataExchange::setNextImportFile(
        folder_->filePath(file.isEmpty() ? QStringLiteral("gone.csv") : file));
    trigger(window, "FileImport");

    // One message even for the row with two faults. The size is checked first because front() on
    // an empty list is undefined.
    QCOMPARE(window.messages.size(), 1);
    QCOMPARE(window.messages.front().icon, QMessageBox::Critical);
    for (const QString& part : says) {
        QVERIFY2(window.messages.front().text.contains(part),
                 qPrintable(window.messages.front().text));
    }
    // In the CSV row the first line, "A,/a", is well formed, yet it must not arrive either: a file
    // with a bad row is refused as a whole.
    QCOMPARE(window.items(), kStartItems);
    QCOMPARE(window.undo()->count(), 0);
}

void MenuExchangeWindowTest::cancelChangesNothing() {
    GuardedWindow window;
    showStartItems(window);
    writeFile(path("index.html"), QByteArray(kPage));
    ui::MenuDataExchange::setNextImportFile(path("index.html"));
    // nullopt stands for a cancelled dialog. The page itself is readable, so this answer alone is
    // what keeps the items as they were.
    ui::MenuImportDialog::setNextAnswer(std::nullopt);
    trigger(window, "FileImport");
    QCOMPARE(window.items(), kStartItems);
    QCOMPARE(window.undo()->count(), 0);
}

void MenuExchangeWindowTest::markupCaptionsAreNamed_data() {
    QTest::addColumn<QString>("projectTemplate");
    QTest::addColumn<bool>("imported"); // else typed (or pasted) in the item dialog
    QTest::addColumn<bool>("named");
    // The rows cross the two ways a caption arrives with both kinds of template. Of those used,
    // horizontal and vertical write captions as they are, navbar and dropdown escape them.
    QTest::newRow("imported, a template that writes captions as they are")
        << "horizontal" << true << true;
    QTest::newRow("imported, a template that escapes them") << "navbar" << true << false;
    QTest::newRow("pasted, a template that writes captions as they are")
        << "vertical" << false << true;
    QTest::newRow("pasted, a template that escapes them") << "dropdown" << false << false;
}

void MenuExchangeWindowTest::markupCaptionsAreNamed() {
    QFETCH(QString, projectTemplate);
    QFETCH(bool, imported);
    QFETCH(bool, named);
    GuardedWindow window;
    Project project = DefaultProject();
    project.templateId = projectTemplate.toStdString();
    window->showProject(project);
    const QString caption = QStringLiteral("<img src=x onerror=alert(1)>Home");
    QString shown;
    QString summary;
    if (imported) {
        // Link text that is escaped markup: the caption read is the markup itself.
        writeFile(path("index.html"),
                  QByteArray("<!DOCTYPE html><nav><ul><li><a href=\"/\">&lt;img src=x "
                             "onerror=alert(1)&gt;Home</a></ul></nav>"));
        ui::MenuDataExchange::setNextImportFile(path("index.html"));
        // The dialog is accepted with whatever placement it starts with, as this test is about the
        // warning only.
        QPointer<QTimer> watch = onNextModal([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<ui::MenuImportDialog*>(modal)) {
                shown = dialog->warningsText();
                summary = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
                dialog->accept();
            } else {
                modal->close();
            }
        });
        trigger(window, "FileImport");
        delete watch;
        // One item: the count and the file name each in their place.
        QCOMPARE(summary, QStringLiteral("Read 1 item from index.html."));
    } else {
        window->showPage(window->itemsPage());
        answerItemDialog([&] { window->itemsPage()->addItem(); }, caption, QStringLiteral("/"));
    }
    // Looks at the last item, which is the new one whether the import replaced or appended. It
    // also shows that the markup is kept unchanged: the warning informs and does not alter the
    // caption.
    QCOMPARE(QString::fromStdString(window.items().back().caption), caption);
    const QString template_ =
        QString::fromStdString(FindTemplate(projectTemplate.toStdString())->title());
    // Starts at the bracket, so the words before it, such as an item number, are left open. The
    // two-argument arg() fills both places in one pass, so a "%2" inside a caption would not be
    // replaced in turn.
    const QString warning =
        QStringLiteral("(\"%1\"): the caption holds markup, which the %2 template writes as it is")
            .arg(caption, template_);
    if (imported) {
        // Compared with named, not just required, so the rows with an escaping template fail if
        // the warning does appear.
        QVERIFY2(shown.contains(warning) == named, qPrintable(shown));
    }
    // The status line says it as the caption arrives.
    const QString status = window->statusBar()->currentMessage();
    QVERIFY2(status.contains(warning) == named, qPrintable(status));
}

void MenuExchangeWindowTest::importReadsOffTheWindowsThreadWithCancel() {
    // Menu data of several read chunks.
    QByteArray csv("caption,link\n");
    // Runs to at least 3 MiB, at about 60 bytes a line some 50,000 items. The current size goes
    // into the caption, which makes each one different.
    while (csv.size() < 3 * (1 << 20)) {
        csv += "Item " + QByteArray::number(csv.size()) + ",/item/" + QByteArray(40, 'x') + "\n";
    }
    writeFile(path("large.csv"), csv);
    GuardedWindow window;
    showStartItems(window);
    // The reading thread waits after its first chunk until the test lets it go.
    // Shared with the thread, which finishes the cancelled read after the test has ended.
    auto gate = std::make_shared<QSemaphore>();
    // Without a delay the progress dialog comes up for this read at once. The guard below sets 500
    // again for later tests.
    ui::ProjectLoader::setProgressDelay(0);
    // The semaphore starts with no permits, so the first acquire() blocks. The hook holds its own
    // share of it, since the thread can outlast this function.
    ui::ProjectLoader::setChunkHook([gate] { gate->acquire(); });
    // Runs on a failed check as well as at the end, and before the window is destroyed, because it
    // was declared later. Over a million permits are released, so a thread with many chunks left
    // does not block again.
    const auto releaseAll = qScopeGuard([gate] {
        ui::ProjectLoader::setChunkHook({});
        ui::ProjectLoader::setProgressDelay(500);
        gate->release(1 << 20);
    });
    QString label;
    bool windowAnswered = false;
    QPointer<QTimer> watch = onNextModal([&](QWidget* modal) {
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        if (progress == nullptr) {
            modal->close();
            return;
        }
        label = progress->labelText();
        // The window's own events go on while the file is read.
        QTimer::singleShot(0, window.form.get(), [&] { windowAnswered = true; });
        QTRY_VERIFY(windowAnswered);
        // The dialog's push button is its cancel button. The gate is still shut at this point, so
        // the import has to end without waiting for the reader.
        progress->findChild<QPushButton*>()->click();
    });
    ui::MenuDataExchange::setNextImportFile(path("large.csv"));
    trigger(window, "FileImport");
    delete watch;
    QCOMPARE(label, QStringLiteral("Importing \"large.csv\"\u2026"));
    QVERIFY(windowAnswered);
    // Cancelling is the user's choice, not an error, so no message box may appear.
    QVERIFY(window.messages.isEmpty());
    QCOMPARE(window.items(), kStartItems);
    QCOMPARE(window.undo()->count(), 0);
}

void MenuExchangeWindowTest::exportWritesTheChosenFormat() {
    GuardedWindow window;
    window->itemsPage()->setItems(MenuItemList(kPageItems));
    ui::MenuDataExchange::setNextExportFile(std::pair{path("navigation.yml"), MenuFormat::kJekyll});
    trigger(window, "FileExportMenuData");
    QVERIFY(window.messages.isEmpty());
    QFile file(path("navigation.yml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The flat levels become a tree: "A" at level 1 goes under "Shop & More", and the two level 2
    // items under "A" as siblings. Each level indents by four more spaces, and "&" stays as it is,
    // since YAML needs no entity for it.
    QCOMPARE(file.readAll(), QByteArray("- title: \"Home\"\n  url: \"/\"\n"
                                        "- title: \"Shop & More\"\n  url: \"/shop/\"\n"
                                        "  children:\n"
                                        "    - title: \"A\"\n      url: \"/shop/a/\"\n"
                                        "      children:\n"
                                        "        - title: \"Deep\"\n"
                                        "          url: \"/shop/a/deep/\"\n"
                                        "        - title: \"Deeper\"\n"
                                        "          url: \"/shop/a/deeper/\"\n"));
}

void MenuExchangeWindowTest::exportNameFollowsTheChosenType_data() {
    QTest::addColumn<QString>("typed");
    // The format travels through the table as an int and is cast back to MenuFormat in the test.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("written");
    QTest::newRow("Hugo chosen, .json typed")
        << QStringLiteral("nav.json") << int(MenuFormat::kHugo) << QStringLiteral("nav.toml");
    QTest::newRow("JSON chosen, .toml typed")
        << QStringLiteral("menu.toml") << int(MenuFormat::kJson) << QStringLiteral("menu.json");
    // Only the last extension is exchanged: "a.b.yml" becomes "a.b.csv", not "a.csv".
    QTest::newRow("CSV chosen, .yml typed")
        << QStringLiteral("a.b.yml") << int(MenuFormat::kCsv) << QStringLiteral("a.b.csv");
    // Jekyll data goes by .yaml as well as .yml, so a name with either must not be rewritten to
    // the other.
    QTest::newRow("Jekyll chosen, .yaml kept")
        << QStringLiteral("nav.yaml") << int(MenuFormat::kJekyll) << QStringLiteral("nav.yaml");
    QTest::newRow("matching name kept")
        << QStringLiteral("nav.toml") << int(MenuFormat::kHugo) << QStringLiteral("nav.toml");
    QTest::newRow("no extension gets the type's")
        << QStringLiteral("nav") << int(MenuFormat::kCsv) << QStringLiteral("nav.csv");
    // An extension that belongs to no menu format counts as deliberate. It is neither replaced nor
    // followed by a second one.
    QTest::newRow("an extension of no menu type kept")
        << QStringLiteral("nav.txt") << int(MenuFormat::kJson) << QStringLiteral("nav.txt");
}

void MenuExchangeWindowTest::exportNameFollowsTheChosenType() {
    QFETCH(QString, typed);
    QFETCH(int, format);
    QFETCH(QString, written);
    GuardedWindow window;
    window->itemsPage()->setItems(MenuItemList(kPageItems));
    // Clears anything that setting up the window and items may have left, so the text checked
    // below comes from the export.
    window->statusBar()->clearMessage();
    ui::MenuDataExchange::setNextExportFile(std::pair{path(typed), MenuFormat(format)});
    trigger(window, "FileExportMenuData");
    QVERIFY(window.messages.isEmpty());
    QFile file(path(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes come from ExportMenu itself, so this shows that the chosen format, not
    // the typed extension, decided the content. The layout of a format is checked in the test
    // above.
    QCOMPARE(file.readAll(), QByteArray::fromStdString(ExportMenu(kPageItems, MenuFormat(format))));
    if (written != typed) {
        // The file must exist under the corrected name only, with no second copy under the typed
        // one.
        QVERIFY(!QFile::exists(path(typed)));
        // Said where the author looks, naming the file written.
        QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1Char('"') + written +
                                                                QLatin1Char('"')),
                 qPrintable(window->statusBar()->currentMessage()));
    } else {
        // A name written as typed calls for no notice.
        QVERIFY(window->statusBar()->currentMessage().isEmpty());
    }
    QFile::remove(path(written));
}

// The class with Q_OBJECT is declared in this .cpp, not in a header, so the moc output has to be
// included here, after the class definition, for its meta-object code to be compiled.
LARKSPAN_UI_TEST_MAIN(MenuExchangeWindowTest)
#include "menu_exchange_window_test.moc"
