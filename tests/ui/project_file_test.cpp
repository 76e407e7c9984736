// Saving and opening projects in the window: the round trip through a file, the same file
// driving larkspan-gen, bad and newer files, a failed save, the title, recent files and
// what the window remembers between runs.

#include "project_window_support.h"
#include "ui/remembered_state.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <iterator>

using namespace larkspan;
using namespace larkspan::test;

namespace {

// The captions and links carry characters that HTML or JSON must escape (&, <, >, double quotes)
// along with an apostrophe and multi-byte UTF-8 text written as hex escapes. A step that skips
// escaping, or reads the bytes in another encoding, changes them and fails the comparisons.
const std::vector<MenuItem> kRichItems = {
    {"Home", "/", 0},
    {"Caf\xC3\xA9 & <Bar>", "/caf\xC3\xA9?a=1&b=\"2\"", 0},
    {"It's \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC", "/it's/", 0},
};

// The templates whose every field takes an unusual value; later ones check some of their
// values (a language tag, say), so they keep their defaults.
const char* const kOriginalTemplates[] = {"horizontal", "vertical", "combobox"};

bool isOriginal(const MenuTemplate& menuTemplate) {
    return std::find(std::begin(kOriginalTemplates), std::end(kOriginalTemplates),
                     menuTemplate.id()) != std::end(kOriginalTemplates);
}

// Builds a project in the window: rich items, the second one selected in every selected-item
// field, unusual values on the original templates' pages, the vertical page in front.
void buildProject(const GuardedWindow& window) {
    // The items go in before the page values, because those values include selected-item fields,
    // which need the list to select from.
    window->itemsPage()->setItems(MenuItemList(kRichItems));
    for (const char* id : kOriginalTemplates) {
        window->templatePage(id)->setValues(unusualValues(*FindTemplate(id)));
    }
    // The page in front and the chosen template are set by separate calls. The round trip checks
    // both after opening the file.
    window->showPage(window->templatePage("vertical"));
    window->chooseTemplate("vertical");
}

// Runs the command-line generator on a saved project and returns its standard output. A failure
// comes back as text rather than an assertion, since QVERIFY can't be used in a function that
// returns a value; the caller's QCOMPARE then fails and prints the generator's error output.
QString generatorOutput(const QString& path, const std::string& templateId, const char* part) {
    QProcess gen;
    gen.start(QStringLiteral(LARKSPAN_GEN_PATH),
              {QString::fromStdString(templateId), QStringLiteral("--project"), path,
               QStringLiteral("--part"), QLatin1String(part)});
    // The wait gives up after 30000 ms and also returns false if the program could not start. The
    // exit code is read only once the process has finished.
    if (!gen.waitForFinished(30000) || gen.exitCode() != 0) {
        return QStringLiteral("<larkspan-gen failed: %1>")
            .arg(QString::fromUtf8(gen.readAllStandardError()));
    }
    return QString::fromUtf8(gen.readAllStandardOutput());
}

} // namespace

class ProjectFileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each data row, so each run starts
    // with an empty folder of its own.
    void init();

    void roundTripRestoresEveryControl();
    // Qt Test pairs a slot ending in _data with the test of the same name and takes its rows from
    // there; it is not run as a test itself. Renaming one means renaming the other.
    void generatorMatchesWindow_data();
    void generatorMatchesWindow();
    void titleNamesFileAndMark();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void fileWithoutFormatOpens();
    void siteSectionSurvivesSaving();
    void siteChangeIsAnUndoStep();
    void failedSaveKeepsFileAndMark();
    void saveAsAddsEnding();
    void recentFiles();
    void fileMenuEntries_data();
    void fileMenuEntries();
    void rememberedStateStaysInTestFolder();
    void rememberedBetweenRuns();

private:
    // Only builds the name inside the current temporary folder; no file is created. It needs the
    // folder made by init.
    QString path(const char* name) const { return folder_->filePath(QLatin1String(name)); }

    // Held by pointer so that init can replace it. Dropping the old QTemporaryDir also deletes its
    // files, so no test can rely on what an earlier one wrote.
    std::unique_ptr<QTemporaryDir> folder_;
};

void ProjectFileTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void ProjectFileTest::roundTripRestoresEveryControl() {
    const QString file = path("site.larkspan.json");
    // Outlives the first window, so the values that went into the file can be compared with those
    // read back into the second.
    std::map<std::string, FieldValues> saved;
    std::map<std::string, GeneratedCode> shown;
    {
        GuardedWindow window;
        buildProject(window);
        // The file name must be set before saveAs, which takes it in place of asking the user.
        ui::ProjectFileDialog::setNextFileName(file);
        QVERIFY(window.session()->saveAs());
        QVERIFY(window.messages.isEmpty());
        // Values are read back from the pages because the templates outside the original three
        // keep their defaults. For those three the comparison first proves that the page took the
        // unusual values unchanged.
        for (const MenuTemplate& menuTemplate : Templates()) {
            saved[menuTemplate.id()] = window->templatePage(menuTemplate.id())->values();
            if (isOriginal(menuTemplate)) {
                QCOMPARE(saved[menuTemplate.id()], unusualValues(menuTemplate));
            }
        }
    }
    // The first window is destroyed by now, so the project can reach this one only through the
    // file.
    GuardedWindow fresh;
    QVERIFY(fresh.session()->openFile(file));
    QVERIFY(fresh.messages.isEmpty());
    QCOMPARE(fresh.items(), kRichItems);
    // The file's template is in front and shown.
    QCOMPARE(fresh.tabs()->currentWidget()->isAncestorOf(fresh->templatePage("vertical")), true);
    QVERIFY(showsGenerated(fresh, expected(*fresh.form, templateOf(Vertical))));
    // The expected page is generated from the constant items and the recorded values, not from the
    // new window, so a value lost on opening can't hide on both sides. Each page is brought to the
    // front before the preview file is read, as the preview follows the page shown.
    for (const MenuTemplate& menuTemplate : Templates()) {
        ui::TemplatePage* page = fresh->templatePage(menuTemplate.id());
        QCOMPARE(page->values(), saved[menuTemplate.id()]);
        fresh->showPage(page);
        QCOMPARE(
            fileBytes(previewFile()),
            LinesToText(
                menuTemplate.generate(MenuItemList(kRichItems), saved[menuTemplate.id()]).page));
        if (!isOriginal(menuTemplate)) {
            continue;
        }
        // Every control shows the saved text; the selectors show the second item.
        for (const Field& field : menuTemplate.fields()) {
            QWidget* control = page->fieldControl(field.name);
            // The second item sits at index 2, not 1, because one entry stands ahead of the items
            // in the selector.
            if (field.kind == FieldKind::kSelectedItem) {
                QCOMPARE(qobject_cast<QComboBox*>(control)->currentIndex(), 2);
            } else {
                QCOMPARE(controlText(control).toStdString(), unusualValue(field));
            }
        }
    }
    // Neither opening the file nor walking through the pages counts as a change.
    QVERIFY(!fresh->isWindowModified());
}

void ProjectFileTest::generatorMatchesWindow_data() {
    QTest::addColumn<QString>("templateId");
    for (const char* id : {"horizontal", "vertical", "combobox"}) {
        QTest::newRow(id) << QString::fromLatin1(id);
    }
}

void ProjectFileTest::generatorMatchesWindow() {
    QFETCH(QString, templateId);
    const QString file = path("build.larkspan.json");
    GuardedWindow window;
    buildProject(window);
    ui::ProjectFileDialog::setNextFileName(file);
    QVERIFY(window.session()->saveAs());
    const std::string id = templateId.toStdString();
    // The project was saved with the vertical template chosen, yet each row can use it: the
    // generator gets its template id as an argument, and the window is switched to match.
    window->showPage(window->templatePage(id));
    window->chooseTemplate(id);
    QCOMPARE(QString::fromStdString(viewBytes(window.headView)), generatorOutput(file, id, "head"));
    QCOMPARE(QString::fromStdString(viewBytes(window.bodyView)), generatorOutput(file, id, "body"));
    QCOMPARE(QString::fromStdString(viewBytes(window.pageView)), generatorOutput(file, id, "page"));
}

void ProjectFileTest::titleNamesFileAndMark() {
    GuardedWindow window;
    // windowTitle returns the [*] placeholder as it stands; Qt replaces it with an asterisk only
    // on display. The title text therefore says nothing about unsaved changes, and the mark is
    // checked separately.
    QCOMPARE(window->windowTitle(), QStringLiteral("Untitled[*] \u2014 Larkspan"));
    QVERIFY(!window->isWindowModified());
    // An item added through New, as the user adds one.
    ui::ItemDialog::setNextItem(MenuItem{"About", "/about/"});
    window->itemsPage()->addItem();
    QVERIFY(window->isWindowModified());
    ui::ProjectFileDialog::setNextFileName(path("menu.larkspan.json"));
    // With no file yet, save needs a name just as saveAs does, so one is set beforehand.
    QVERIFY(window.session()->save());
    QCOMPARE(window->windowTitle(), QStringLiteral("menu.larkspan.json[*] \u2014 Larkspan"));
    QVERIFY(!window->isWindowModified());
    // Typing in a field sets the mark before the edit is finished.
    auto* edit =
        qobject_cast<QLineEdit*>(pageOf(*window.form, Horizontal)->fieldControl("className"));
    QVERIFY(edit);
    // The page has to be in front before its field can take the focus and the key presses.
    window->showPage(pageOf(*window.form, Horizontal));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_X);
    // QTRY_VERIFY keeps running the event loop until the mark appears or the wait runs out, so the
    // mark need not be set within the key press itself.
    QTRY_VERIFY(window->isWindowModified());
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace brings back the saved text and the mark goes: it reflects a difference from the
    // saved state, not merely that something was typed.
    QTRY_VERIFY(!window->isWindowModified());
}

void ProjectFileTest::badFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    // The missing value after "caption" is on the third line, counting from 1, and the message
    // must name that line. The column is left open.
    QTest::newRow("malformed JSON") << QByteArray("{\n  \"items\": [\n    {\"caption\": }\n]}")
                                    << QStringLiteral("line 3, column");
    QTest::newRow("wrong type") << QByteArray("{\n\"items\": 5}")
                                << QStringLiteral("line 2, column");
    QTest::newRow("unknown key") << QByteArray("{\n\n\"colour\": \"red\"}")
                                 << QStringLiteral("line 3, column");
    // This is well-formed JSON with a valid empty item list, so the format number is the reason
    // for refusing it.
    QTest::newRow("newer format") << QByteArray("{\"format\": 4, \"items\": []}")
                                  << QStringLiteral("format 4 is newer");
}

void ProjectFileTest::badFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const QString file = path("bad.json");
    writeFile(file, bytes);
    GuardedWindow window;
    // Gives the window something to lose: an open that cleared the list before the file had been
    // read in full would show up below.
    window.appendItems({{"Kept", "/kept/"}});
    const std::vector<MenuItem> before = window.items();
    const QString title = window->windowTitle();
    ui::ProjectFileDialog::setNextFileName(file);
    window.trigger("FileOpen");
    QCOMPARE(window.messages.size(), 1);
    QCOMPARE(window.messages[0].icon, QMessageBox::Critical);
    const QString text = window.messages[0].text;
    QVERIFY2(text.contains(file), qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));
    QCOMPARE(window.items(), before);
    QCOMPARE(window->windowTitle(), title);
    // No path is taken over from the failed open, so the session doesn't treat the bad file as its
    // own.
    QVERIFY(window.session()->filePath().isEmpty());
}

void ProjectFileTest::fileWithoutFormatOpens() {
    const QString file = path("old.json");
    // Besides having no format number, the file gives just one field of one template, so a partial
    // file must be accepted as well.
    writeFile(file, QByteArray("{\"items\": [{\"caption\": \"Old\", \"link\": \"/old/\"}],"
                               " \"horizontal\": {\"className\": \"oldnav\"}}"));
    GuardedWindow window;
    QVERIFY(window.session()->openFile(file));
    QVERIFY(window.messages.isEmpty());
    QCOMPARE(window.items(), (std::vector<MenuItem>{{"Old", "/old/", 0}}));
    QCOMPARE(controlText(pageOf(*window.form, Horizontal)->fieldControl("className")),
             QStringLiteral("oldnav"));
    // The session keeps an absolute path, so the expected name is made absolute before comparing.
    QCOMPARE(window.session()->filePath(), QFileInfo(file).absoluteFilePath());
}

void ProjectFileTest::siteSectionSurvivesSaving() {
    const QString file = path("site.json");
    writeFile(file, QByteArray(
                        "{\"format\": 2, \"items\": [{\"caption\": \"A\", \"link\": \"/\"}],"
                        " \"site\": {\"folder\": \"www\", \"baseUrl\": \"https://example.org\"}}"));
    {
        GuardedWindow window;
        QVERIFY(window.session()->openFile(file));
        QVERIFY(window.messages.isEmpty());
        QVERIFY(window.session()->save());
    }
    QFile savedFile(file);
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    const QByteArray saved = savedFile.readAll();
    // The input was a single line, so the line breaks and indentation prove that the file was
    // written anew. The format number stays at 2.
    QVERIFY2(saved.startsWith("{\n  \"format\": 2,\n"), saved.constData());
    QVERIFY2(saved.contains(
                 "  \"site\": {\"folder\": \"www\", \"baseUrl\": \"https://example.org\"},\n"),
             saved.constData());
    // A new project has no site.
    GuardedWindow window;
    // The file with a site is opened first; otherwise the project would have no site to clear and
    // the check would prove nothing.
    QVERIFY(window.session()->openFile(file));
    window.session()->newProject();
    QCOMPARE(window->project().site, SiteSettings{});
}

void ProjectFileTest::siteChangeIsAnUndoStep() {
    GuardedWindow window;
    QVERIFY(!window->isWindowModified());
    // The dialog is modal: it is edited and closed from the event loop it runs.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->objectName(), QStringLiteral("SiteDialog"));
        auto* folder = dialog->findChild<QLineEdit*>(QStringLiteral("SiteFolder"));
        folder->setFocus();
        QTest::keyClicks(folder, QStringLiteral("www"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SiteClose")),
                          Qt::LeftButton);
    });
    window.find<QAction>("FileSite")->trigger();
    QCOMPARE(window->project().site.folder, std::string("www"));
    QVERIFY(window->isWindowModified());
    // The three typed letters form one step: a single undo takes the folder from "www" back to
    // empty and clears the mark.
    window->undoStack()->undo();
    QCOMPARE(window->project().site, SiteSettings{});
    QVERIFY(!window->isWindowModified());
}

void ProjectFileTest::failedSaveKeepsFileAndMark() {
    const QString file = path("kept.larkspan.json");
    GuardedWindow window;
    ui::ProjectFileDialog::setNextFileName(file);
    // A first successful save gives the session a file and known bytes, which the failed save must
    // leave alone.
    QVERIFY(window.session()->saveAs());
    const std::string savedBytes = fileBytes(file);
    ui::ItemDialog::setNextItem(MenuItem{"New", "/new/"});
    window->itemsPage()->addItem();
    QVERIFY(window->isWindowModified());

    // The parent folder doesn't exist in the new temporary folder, so the file can't be created.
    const QString missing = path("missing-folder/menu.larkspan.json");
    ui::ProjectFileDialog::setNextFileName(missing);
    QVERIFY(!window.session()->saveAs());
    QCOMPARE(window.messages.size(), 1);
    QCOMPARE(window.messages[0].icon, QMessageBox::Critical);
    QVERIFY2(window.messages[0].text.contains(missing), qPrintable(window.messages[0].text));
    QVERIFY(!QFile::exists(missing));
    // After the failure the change still counts as unsaved, the session still points to the first
    // file and that file's bytes are the same. Switching to the new path before the write succeeds
    // would break this.
    QVERIFY(window->isWindowModified());
    QCOMPARE(window.session()->filePath(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(fileBytes(file), savedBytes);
}

void ProjectFileTest::saveAsAddsEnding() {
    GuardedWindow window;
    // A name without an ending, "site", becomes "site.larkspan.json". A name such as "p9.json" in
    // the recent files test keeps the ending it has.
    ui::ProjectFileDialog::setNextFileName(path("site"));
    QVERIFY(window.session()->saveAs());
    QCOMPARE(window.session()->filePath(), path("site.larkspan.json"));
    QVERIFY(QFile::exists(path("site.larkspan.json")));
    QCOMPARE(ui::RememberedState::lastFolder(ui::RememberedState::Folder::kProjects),
             folder_->path());
}

void ProjectFileTest::recentFiles() {
    // The recent list is kept outside the per-test folder, so entries from earlier tests would
    // otherwise be counted here.
    ui::RememberedState::clearRecentFiles();
    GuardedWindow window;
    // Ten saves against a limit of eight, newest first: p9 down to p2 remain, while p0 and p1 drop
    // off.
    for (int i = 0; i < 10; ++i) {
        ui::ProjectFileDialog::setNextFileName(path("p%1.json").arg(i));
        QVERIFY(window.session()->saveAs());
    }
    QStringList recent = ui::RememberedState::recentFiles();
    QCOMPARE(recent.size(), 8);
    QCOMPARE(recent.first(), path("p9.json"));
    QCOMPARE(recent.last(), path("p2.json"));

    auto* menu = window.find<QMenu>("FileOpenRecent");
    QVERIFY(menu);
    // The menu is filled when it is about to show. The signal is emitted by hand here and after
    // each change, as the actions would otherwise be out of date.
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 8 + 2);
    // Opening an older entry moves it to the top.
    window.appendItems({{"Changed", "/"}});
    // The added item leaves unsaved changes, so opening another file raises a question; this
    // answer lets it go ahead.
    window.answer = QMessageBox::Discard;
    // Entry names count from 1. With p9, p8, p7 at the top, the third entry is p7.
    menu->findChild<QAction*>(QStringLiteral("RecentFile3"))->trigger();
    QCOMPARE(window.session()->filePath(), path("p7.json"));
    QCOMPARE(ui::RememberedState::recentFiles().first(), path("p7.json"));
    emit menu->aboutToShow();
    menu->findChild<QAction*>(QStringLiteral("ClearRecentFiles"))->trigger();
    QVERIFY(ui::RememberedState::recentFiles().isEmpty());
    emit menu->aboutToShow();
    // The two entries that aren't files stay when the list is empty, with the last one disabled.
    QCOMPARE(menu->actions().size(), 2);
    QVERIFY(!menu->actions().last()->isEnabled());
}

void ProjectFileTest::fileMenuEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("New") << QStringLiteral("FileNew") << QStringLiteral("&New")
                         << QKeySequence(QStringLiteral("Ctrl+N"));
    QTest::newRow("Open") << QStringLiteral("FileOpen") << QStringLiteral("&Open\u2026")
                          << QKeySequence(QStringLiteral("Ctrl+O"));
    // An empty key sequence means that no shortcut is expected. This entry is the action in the
    // File menu, while FileOpenRecent is the submenu itself.
    QTest::newRow("Open Recent") << QStringLiteral("FileOpenRecentEntry")
                                 << QStringLiteral("Open &Recent") << QKeySequence();
    QTest::newRow("Save") << QStringLiteral("FileSave") << QStringLiteral("&Save")
                          << QKeySequence(QStringLiteral("Ctrl+S"));
    QTest::newRow("Save As") << QStringLiteral("FileSaveAs") << QStringLiteral("Save &As\u2026")
                             << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
    QTest::newRow("Exit") << QStringLiteral("Exit1") << QStringLiteral("E&xit")
                          << QKeySequence(QStringLiteral("Ctrl+Q"));
    QTest::newRow("Undo") << QStringLiteral("EditUndo") << QStringLiteral("&Undo")
                          << QKeySequence(QStringLiteral("Ctrl+Z"));
    QTest::newRow("Redo") << QStringLiteral("EditRedo") << QStringLiteral("&Redo")
                          << QKeySequence(QStringLiteral("Ctrl+Shift+Z"));
}

void ProjectFileTest::fileMenuEntries() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    GuardedWindow window;
    auto* action = window.find<QAction>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    // The project entries come first in the File menu, then Import and Export Menu Data, then
    // the ones it always had.
    const QList<QAction*> file = window.find<QMenu>("File1")->actions();
    // These are fixed positions, so adding or moving an entry ahead of them shifts the later
    // indexes. Positions 1 to 4 are not compared here.
    QCOMPARE(file.at(0)->objectName(), QStringLiteral("FileNew"));
    QCOMPARE(file.at(5)->objectName(), QStringLiteral("FileProjectSeparator"));
    QCOMPARE(file.at(6)->objectName(), QStringLiteral("FileImport"));
    QCOMPARE(file.at(7)->objectName(), QStringLiteral("FileExportMenuData"));
    QCOMPARE(file.at(8)->objectName(), QStringLiteral("FileExchangeSeparator"));
    QCOMPARE(file.at(9)->objectName(), QStringLiteral("MenuItems1"));
}

void ProjectFileTest::rememberedStateStaysInTestFolder() {
    const QString file = ui::RememberedState::filePath();
    // In its test mode QStandardPaths uses a .qttest folder under the home directory on Unix. The
    // check guards the user's own settings against being overwritten by test runs.
    QVERIFY2(file.contains(QStringLiteral("/.qttest/")), qPrintable(file));
    QVERIFY2(file.startsWith(QDir::homePath()), qPrintable(file));
    ui::RememberedState::addRecentFile(path("x.json"));
    QVERIFY(QFile::exists(file));
}

void ProjectFileTest::rememberedBetweenRuns() {
    QRect geometry;
    {
        GuardedWindow window;
        window->resize(700, 650);
        window->move(40, 30);
        // The closing sequence is not waited for: the state file must exist as soon as an entry
        // has been added.
        QColorDialog::setCustomColor(3, QColor(0x12, 0x34, 0x56));
        geometry = window->geometry();
        // The window is closed, not just destroyed, as at the end of a real run, and the close
        // must not be refused.
        QVERIFY(window->close());
    }
    // Custom colours belong to the whole process, not to a window. Overwriting the slot with white
    // ensures that the colour found later was read from the remembered state.
    QColorDialog::setCustomColor(3, Qt::white);
    GuardedWindow again;
    // Only the size is compared; the position set above is not checked.
    QCOMPARE(again->size(), geometry.size());
    QCOMPARE(QColorDialog::customColor(3), QColor(0x12, 0x34, 0x56));
}

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file, not in a
// header.
LARKSPAN_UI_TEST_MAIN(ProjectFileTest)
#include "project_file_test.moc"
