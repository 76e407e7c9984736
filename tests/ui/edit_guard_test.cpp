// Never losing work: the Save / Discard / Cancel question before Close, New and Open, the
// modified mark, and undo and redo of every kind of change.

#include "project_window_support.h"

#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using namespace larkspan;
using namespace larkspan::test;

namespace {

// Open and Drop load the same other project, once through the file dialog and once by dropping the
// file on the window.
enum class Action { Close, New, Open, Drop };
// The order matters: undoRedo() takes Typed and everything after it for changes to template
// settings, and checks the generated code for those. A new kind of item change belongs before
// Typed.
enum class Change {
    Add,
    Edit,
    Delete,
    MoveUp,
    MoveDown,
    Indent,
    Outdent,
    Typed,
    Choice,
    Colour,
    SelectedItem
};

// Highlights row of the item list.
void setCurrentRow(GuardedWindow& window, int row) {
    auto* list = window->itemsPage()->findChild<QListView*>(QStringLiteral("ListBox1"));
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Alt+Right or Alt+Left on the item list's row, as typed.
void pressOnRow(GuardedWindow& window, int row, Qt::Key key) {
    auto* list = window->itemsPage()->findChild<QListView*>(QStringLiteral("ListBox1"));
    // A keyboard shortcut only reaches a window that is active. A failed check in this helper
    // returns from the helper alone; the calling test carries on.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
    list->setCurrentIndex(list->model()->index(row, 0));
    list->setFocus();
    // Taken before the key press, so that the wait below can tell when the list has changed.
    const larkspan::MenuItemList before = window->itemsPage()->items();
    QTest::keyClick(list, key, Qt::AltModifier);
    // A button's shortcut clicks it as an animated click, a moment later.
    QTRY_VERIFY(!(window->itemsPage()->items() == before));
}

QPushButton* itemButton(const GuardedWindow& window, const char* name) {
    return window->itemsPage()->findChild<QPushButton*>(QLatin1String(name));
}

// Makes change as the user would; returns what the Undo entry should say.
QString makeChange(GuardedWindow& window, Change change) {
    ui::TemplatePage* horizontal = pageOf(*window.form, Horizontal);
    // The changes count on the state startSaved() leaves: Home, About and, one level below it,
    // Blog, with About as the current row. Edit, Delete and MoveUp act on About.
    switch (change) {
    case Change::Add:
        // The click is handed over as a function, because it does not return until the item dialog
        // it opens has been answered.
        answerItemDialog([&] { itemButton(window, "BitBtn1")->click(); }, QStringLiteral("Shop"),
                         QStringLiteral("/shop/"));
        return QStringLiteral("Add Item");
    case Change::Edit:
        answerItemDialog([&] { itemButton(window, "BitBtn5")->click(); },
                         QStringLiteral("About us"), QStringLiteral("/about-us/"));
        return QStringLiteral("Edit Item");
    case Change::Delete:
        itemButton(window, "BitBtn2")->click();
        return QStringLiteral("Delete Item");
    case Change::MoveUp:
        itemButton(window, "BitBtn4")->click();
        return QStringLiteral("Move Item Up");
    case Change::MoveDown:
        // About with Blog under it already ends the list and could not go further down, so Home is
        // moved instead.
        setCurrentRow(window, 0);
        itemButton(window, "BitBtn3")->click();
        return QStringLiteral("Move Item Down");
    case Change::Indent:
        pressOnRow(window, 1, Qt::Key_Right);
        return QStringLiteral("Indent Item");
    case Change::Outdent:
        // Blog is the one item at level 1, so it is the only one that can move out a level.
        pressOnRow(window, 2, Qt::Key_Left);
        return QStringLiteral("Outdent Item");
    case Change::Typed: {
        window->showPage(horizontal);
        auto* edit = qobject_cast<QLineEdit*>(horizontal->fieldControl("className"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("topnav"));
        // Return ends the typing, and only then is there an undo step;
        // undoMenuRecordsFieldBeingTyped() shows the count still at 0 without it.
        QTest::keyClick(edit, Qt::Key_Return);
        return QStringLiteral("Change Class name");
    }
    case Change::Choice: {
        window->showPage(horizontal);
        auto* box = qobject_cast<QComboBox*>(horizontal->fieldControl("fontFamily"));
        // Chooses an entry other than the current one, since choosing the same again would change
        // nothing.
        chooseEntry(box, box->currentIndex() == 0 ? 1 : 0);
        return QStringLiteral("Change Font family");
    }
    case Change::Colour: {
        window->showPage(horizontal);
        auto* field = horizontal->fieldControl("backgroundColor");
        ui::ColorDialog::setNextColor(QColor(0x11, 0x22, 0x33));
        // The cast is unchecked and relies on the backgroundColor field having a ColorField as its
        // control.
        static_cast<ui::ColorField*>(field)->button()->click();
        return QStringLiteral("Change Background color");
    }
    case Change::SelectedItem: {
        window->showPage(horizontal);
        chooseEntry(qobject_cast<QComboBox*>(horizontal->fieldControl("selectedItem")), 2);
        return QStringLiteral("Change Selected item");
    }
    }
    return {};
}

// The whole project as the window shows it, without the template in front.
Project shownProject(const GuardedWindow& window) {
    Project project = window->project();
    // Some changes bring the Horizontal page to the front. Clearing the id keeps the template in
    // front from counting as a difference between two projects.
    project.templateId.clear();
    // Built anew from the plain items, which leaves out the list's current row; moving the
    // highlight would otherwise make equal projects differ.
    project.items = MenuItemList(project.items.items());
    return project;
}

} // namespace

// Every test makes its own GuardedWindow and brings it to a saved state with startSaved(), so that
// the modified mark, the undo stack and the file on disk have a known starting point.
class EditGuardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guard_data();
    void guard();
    void noQuestionWithoutChanges_data();
    void noQuestionWithoutChanges();
    void undoRedo_data();
    void undoRedo();
    void undoBackToSavedClearsMark();
    void editsOfOneFieldMerge();
    void undoMenuRecordsFieldBeingTyped();

private:
    // The window at the start of each test: three items, saved to saved_; another project in
    // other_.
    void startSaved(GuardedWindow& window);
    void act(GuardedWindow& window, Action action);

    std::unique_ptr<QTemporaryDir> folder_;
    QString saved_;
    QString other_;
};

void EditGuardTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    saved_ = folder_->filePath(QStringLiteral("saved.larkspan.json"));
    other_ = folder_->filePath(QStringLiteral("other.larkspan.json"));
    // Written straight to disk without a window, ready for Open and Drop. The file at saved_ does
    // not exist until startSaved() saves it.
    Project other = DefaultProject();
    other.items = MenuItemList({{"Other", "/other/", 0}});
    SaveProject(nativePath(other_), other);
}

void EditGuardTest::cleanup() {
    folder_.reset();
}

void EditGuardTest::startSaved(GuardedWindow& window) {
    window->showProject([] {
        Project project = DefaultProject();
        project.items =
            MenuItemList({{"Home", "/", 0}, {"About", "/about/", 0}, {"Blog", "/blog/", 1}});
        return project;
    }());
    window->showPage(window->itemsPage());
    // Makes About the current row, which makeChange() relies on.
    setCurrentRow(window, 1);
    ui::ProjectFileDialog::setNextFileName(saved_);
    // The project has no file yet, so it is saved under a name; that also sets the session's path,
    // which guard() compares with saved_.
    QVERIFY(window.session()->saveAs());
    QVERIFY(!window->isWindowModified());
}

void EditGuardTest::act(GuardedWindow& window, Action action) {
    switch (action) {
    case Action::Close:
        window->close();
        break;
    case Action::New:
        window.trigger("FileNew");
        break;
    case Action::Open:
        // The file name must be prepared before the trigger, as the file dialog asks for it during
        // that call.
        ui::ProjectFileDialog::setNextFileName(other_);
        window.trigger("FileOpen");
        break;
    case Action::Drop: {
        // The file dropped on the window, as a file manager drops it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(other_)});
        const QPoint centre = window->rect().center();
        // As in a real drag, the window first has to accept the entering drag before the drop is
        // sent.
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.form.get(), &drop);
        QVERIFY(drop.isAccepted());
        // Lets work the drop left to the event loop run before the caller looks at the result.
        QCoreApplication::processEvents();
        break;
    }
    }
}

void EditGuardTest::guard_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    const std::pair<const char*, Action> actions[] = {{"close", Action::Close},
                                                      {"new", Action::New},
                                                      {"open", Action::Open},
                                                      {"drop", Action::Drop}};
    const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
        {"save", QMessageBox::Save},
        {"discard", QMessageBox::Discard},
        {"cancel", QMessageBox::Cancel}};
    // Four actions by three answers give twelve rows, named like "close, save".
    for (const auto& [actionName, action] : actions) {
        for (const auto& [answerName, answer] : answers) {
            QTest::addRow("%s, %s", actionName, answerName) << action << answer;
        }
    }
}

// Makes an unsaved change, tries to leave the project and checks what the given answer must do to
// the window and to the file.
void EditGuardTest::guard() {
    QFETCH(Action, action);
    QFETCH(QMessageBox::StandardButton, answer);
    GuardedWindow window;
    startSaved(window);
    // The file's bytes before the change; after Cancel and Discard they must still be the same.
    const std::string savedBytes = fileBytes(saved_);
    makeChange(window, Change::Add);
    const std::vector<MenuItem> changed = window.items();
    QVERIFY(window->isWindowModified());

    // Set before act(), because the question is asked and answered while the action runs.
    window.answer = answer;
    act(window, action);
    QCOMPARE(window.questions.size(), 1);
    QVERIFY(window.questions[0].contains(QStringLiteral("saved.larkspan.json")));
    QVERIFY(window.messages.isEmpty());

    // Cancel must leave everything as it was: the changed items, the mark, the path and the file.
    if (answer == QMessageBox::Cancel) {
        QVERIFY(window->isVisible());
        QCOMPARE(window.items(), changed);
        QVERIFY(window->isWindowModified());
        QCOMPARE(window.session()->filePath(), saved_);
        QCOMPARE(fileBytes(saved_), savedBytes);
        return;
    }
    if (answer == QMessageBox::Save) {
        // Read back from disk, so the save must be finished by the time the action has gone
        // through, even when the window closes.
        QCOMPARE(LoadProject(nativePath(saved_)).items.items(), changed);
    } else {
        QCOMPARE(fileBytes(saved_), savedBytes);
    }
    switch (action) {
    case Action::Close:
        // The window closes as it is; nothing more to check.
        QVERIFY(!window->isVisible());
        return;
    case Action::New:
        QCOMPARE(window.items(), DefaultProject().items.items());
        QCOMPARE(window.session()->filePath(), QString());
        // Qt shows the modified mark in place of [*], so windowTitle() contains these characters
        // whether or not there are changes.
        QCOMPARE(window->windowTitle(), QStringLiteral("Untitled[*] \u2014 Larkspan"));
        break;
    case Action::Open:
    case Action::Drop:
        QCOMPARE(window.items(), (std::vector<MenuItem>{{"Other", "/other/", 0}}));
        QCOMPARE(window.session()->filePath(), other_);
        break;
    }
    QVERIFY(!window->isWindowModified());
    // The new project must not inherit undo steps that belong to the one left behind.
    QCOMPARE(window.undo()->count(), 0);
}

void EditGuardTest::noQuestionWithoutChanges_data() {
    QTest::addColumn<Action>("action");
    QTest::newRow("close") << Action::Close;
    QTest::newRow("new") << Action::New;
    QTest::newRow("open") << Action::Open;
    QTest::newRow("drop") << Action::Drop;
}

// With nothing changed since the save, the same four ways out must go through without a question.
void EditGuardTest::noQuestionWithoutChanges() {
    QFETCH(Action, action);
    GuardedWindow window;
    startSaved(window);
    act(window, action);
    QVERIFY(window.questions.isEmpty());
    QVERIFY(window.messages.isEmpty());
}

void EditGuardTest::undoRedo_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("add item") << Change::Add;
    QTest::newRow("edit item") << Change::Edit;
    QTest::newRow("delete item") << Change::Delete;
    QTest::newRow("move item up") << Change::MoveUp;
    QTest::newRow("move item down") << Change::MoveDown;
    QTest::newRow("indent item with Alt+Right") << Change::Indent;
    QTest::newRow("outdent item with Alt+Left") << Change::Outdent;
    QTest::newRow("typed setting") << Change::Typed;
    QTest::newRow("chosen setting") << Change::Choice;
    QTest::newRow("picked colour") << Change::Colour;
    QTest::newRow("selected item") << Change::SelectedItem;
}

void EditGuardTest::undoRedo() {
    QFETCH(Change, change);
    GuardedWindow window;
    startSaved(window);
    // Taken before and after the change, these two states are what undo and redo have to reach
    // again.
    const Project before = shownProject(window);
    const QString undoText = makeChange(window, change);
    const Project after = shownProject(window);
    QVERIFY(!(after == before));
    QCOMPARE(window.undo()->count(), 1);
    QVERIFY(window->isWindowModified());
    auto* undo = window.find<QAction>("EditUndo");
    auto* redo = window.find<QAction>("EditRedo");
    QCOMPARE(undo->text(), QStringLiteral("&Undo ") + undoText);

    // Counted after the change itself, so that only rebuilds made by the undo are seen.
    const int rebuilds = window.rebuilds();
    undo->trigger();
    QVERIFY(shownProject(window) == before);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(redo->text(), QStringLiteral("&Redo ") + undoText);
    // For item changes the comparison of the projects is the whole check; changed settings must
    // also show in the generated code.
    if (change >= Change::Typed) {
        // The page shows the undone values and was rebuilt from them.
        QVERIFY(window.rebuilds() > rebuilds);
        QVERIFY(showsGenerated(window, expected(*window.form, Horizontal)));
    }
    redo->trigger();
    QVERIFY(shownProject(window) == after);
    QVERIFY(window->isWindowModified());
    if (change >= Change::Typed) {
        QVERIFY(showsGenerated(window, expected(*window.form, Horizontal)));
    }
}

// The mark follows the distance from the saved state, not the number of changes: saved after two
// steps, the project is modified after one undo and clean again after the redo.
void EditGuardTest::undoBackToSavedClearsMark() {
    GuardedWindow window;
    startSaved(window);
    makeChange(window, Change::Add);
    makeChange(window, Change::Colour);
    QVERIFY(window->isWindowModified());
    ui::ProjectFileDialog::setNextFileName(saved_);
    QVERIFY(window.session()->save());
    QVERIFY(!window->isWindowModified());
    window.undo()->undo();
    QVERIFY(window->isWindowModified());
    window.undo()->redo();
    QVERIFY(!window->isWindowModified());
}

void EditGuardTest::editsOfOneFieldMerge() {
    GuardedWindow window;
    startSaved(window);
    ui::TemplatePage* page = pageOf(*window.form, Horizontal);
    window->showPage(page);
    auto* edit = qobject_cast<QLineEdit*>(page->fieldControl("className"));
    // Kept to check that a single undo goes back past both edits.
    const QString start = edit->text();
    edit->setFocus();
    // Two finished edits of the same field, each ended with Return, must share one step: undo
    // takes away "a" and "b" together.
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("b"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.undo()->count(), 1);
    window.undo()->undo();
    QCOMPARE(edit->text(), start);
    // The merged step begins at the saved state, so undoing it clears the mark.
    QVERIFY(!window->isWindowModified());
}

// Text still being typed is not on the undo stack. Opening the Edit menu has to record it first,
// or its Undo entry would know nothing of it.
void EditGuardTest::undoMenuRecordsFieldBeingTyped() {
    GuardedWindow window;
    startSaved(window);
    ui::TemplatePage* page = pageOf(*window.form, Horizontal);
    window->showPage(page);
    auto* edit = qobject_cast<QLineEdit*>(page->fieldControl("className"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("z"));
    QCOMPARE(window.undo()->count(), 0);
    // Sent by hand, as Qt sends it just before a menu opens, so no menu has to pop up in the test.
    emit window.find<QMenu>("EditMenu")->aboutToShow();
    QCOMPARE(window.undo()->count(), 1);
    QVERIFY(window.find<QAction>("EditUndo")->isEnabled());
}

LARKSPAN_UI_TEST_MAIN(EditGuardTest)
#include "edit_guard_test.moc"
