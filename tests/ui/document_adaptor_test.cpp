// The project document's Qt side without a window: each edit one undo step named as the Edit
// menu names it, undo and redo giving the project back, typing as one step, the modified mark,
// the signals the pages and the session hear, the item list's model checked by Qt's own tester,
// and a recovery copy of the document read back.

#include "document/item_edit.h"
#include "generator/template_registry.h"
#include "ui/document_adaptor.h"
#include "ui/item_list_model.h"
#include "ui/recovery_store.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <functional>

using larkspan::FieldValues;
using larkspan::FindTemplate;
using larkspan::ItemEdit;
using larkspan::MenuItemList;
using larkspan::Project;
using larkspan::ui::DocumentAdaptor;

namespace {

using Edit = std::function<void(DocumentAdaptor&)>;

// Starts from the defaults on each call, so the result differs from them in one field only and
// nothing carries over from an earlier call. The field name must exist in the template: the index
// is used without a check.
FieldValues horizontalWith(const char* field, const char* value) {
    const larkspan::MenuTemplate& horizontal = *FindTemplate("horizontal");
    FieldValues values = horizontal.defaults();
    values[*horizontal.fieldIndex(field)] = value;
    return values;
}

} // namespace

// Lets QtTest keep an Edit in a data column and fetch it again. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Edit)

class DocumentAdaptorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode sends the standard paths to separate places, away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void editIsOneNamedStepThatUndoesAndRedoes_data();
    void editIsOneNamedStepThatUndoesAndRedoes();
    void typingMarksModifiedAndBecomesOneStep();
    void editsOfOneFieldMergeIntoOneStep();
    void openingForgetsTheHistory();
    void undoOfItemsIsAnnouncedAroundTheChange();
    void modelFollowsEveryEditAndUndo();
    void recoveryCopyReadsBackAsTheProject();
};

// Each row holds an edit, the name its undo step must carry, and the signal it must send. The
// signal is kept as SIGNAL() text, so one test can spy on signals with different parameters.
void DocumentAdaptorTest::editIsOneNamedStepThatUndoesAndRedoes_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("add item") << Edit([](DocumentAdaptor& d) {
        ItemEdit edit;
        edit.kind = ItemEdit::Kind::kAdd;
        // A new document holds the single item Home, so row 1 is the place right after it.
        edit.row = 1;
        edit.after = {"About", "about.html", 0};
        d.editItems(edit);
    }) << QStringLiteral("Add Item")
                              << QByteArray(SIGNAL(itemsChanged()));
    // Replacing the whole list with a longer one is also named "Add Item".
    QTest::newRow("import more items") << Edit([](DocumentAdaptor& d) {
        d.replaceItems(MenuItemList({{"A", "a.html", 0}, {"B", "b.html", 0}}));
    }) << QStringLiteral("Add Item") << QByteArray(SIGNAL(itemsChanged()));
    // The step is named after the field's label, "Class name", not after its key className.
    QTest::newRow("field") << Edit([](DocumentAdaptor& d) {
        d.setValues("horizontal", horizontalWith("className", "topnav"));
    }) << QStringLiteral("Change Class name")
                           << QByteArray(SIGNAL(valuesChanged(std::string)));
    QTest::newRow("template") << Edit([](DocumentAdaptor& d) { d.chooseTemplate("combobox"); })
                              << QStringLiteral("Use Combo-Box Menu for This Project")
                              << QByteArray(SIGNAL(templateChanged()));
    QTest::newRow("site") << Edit([](DocumentAdaptor& d) {
        d.setSite({"site", "https://example.org"});
    }) << QStringLiteral("Change Site")
                          << QByteArray(SIGNAL(siteChanged()));
}

// Runs one edit forwards, back and forwards again, comparing whole projects, so a part that undo
// forgot to restore would show.
void DocumentAdaptorTest::editIsOneNamedStepThatUndoesAndRedoes() {
    QFETCH(Edit, edit);
    QFETCH(QString, name);
    QFETCH(QByteArray, signal);
    DocumentAdaptor document;
    // Both spies are set up before the edit, so their counts begin at zero: the signal must come
    // once for the edit, once for the undo and once for the redo, giving 1, 2 and 3.
    QSignalSpy changed(&document, signal.constData());
    QSignalSpy modified(&document, &DocumentAdaptor::modifiedChanged);
    const Project before = document.project();
    edit(document);
    const Project after = document.project();
    QVERIFY(after != before);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(document.stack()->count(), 1);
    QCOMPARE(document.stack()->undoText(), name);
    QVERIFY(document.isModified());
    QCOMPARE(modified.count(), 1);
    document.stack()->undo();
    QVERIFY(document.project() == before);
    // A new document counts as unmodified, so undoing its only step must clear the mark again.
    QVERIFY(!document.isModified());
    QCOMPARE(changed.count(), 2);
    document.stack()->redo();
    QVERIFY(document.project() == after);
    QCOMPARE(changed.count(), 3);
}

// typeValues() changes the project at once but leaves the undo stack alone; finishAllTyping() then
// turns what was typed into a step.
void DocumentAdaptorTest::typingMarksModifiedAndBecomesOneStep() {
    DocumentAdaptor document;
    document.typeValues("horizontal", horizontalWith("className", "t"));
    document.typeValues("horizontal", horizontalWith("className", "to"));
    QVERIFY(document.isModified());
    QCOMPARE(document.stack()->count(), 0);
    document.finishAllTyping();
    QCOMPARE(document.stack()->count(), 1);
    QCOMPARE(document.stack()->undoText(), QStringLiteral("Change Class name"));
    // Saving here makes the state after the typing the clean one. The undo below therefore leaves
    // the saved state, and the document must count as modified again.
    document.markSaved();
    QVERIFY(!document.isModified());
    QSignalSpy restored(&document, &DocumentAdaptor::valuesRestored);
    document.stack()->undo();
    // Back to the defaults and not to "t": both typed states belong to the one step.
    QCOMPARE(document.project().settings.at("horizontal"), FindTemplate("horizontal")->defaults());
    QCOMPARE(restored.count(), 1);
    // The signal carries the id of the template whose values came back.
    QCOMPARE(restored.at(0).at(0).value<std::string>(), std::string("horizontal"));
    QVERIFY(document.isModified());
}

void DocumentAdaptorTest::editsOfOneFieldMergeIntoOneStep() {
    DocumentAdaptor document;
    document.setValues("horizontal", horizontalWith("className", "a"));
    document.setValues("horizontal", horizontalWith("className", "ab"));
    QCOMPARE(document.stack()->count(), 1);
    // These values also put className back to its default, as horizontalWith() starts from the
    // defaults. The change still makes one new step and does not merge with the className step.
    document.setValues("horizontal", horizontalWith("fontSize", "14px"));
    QCOMPARE(document.stack()->count(), 2);
    // Back where the field began: the step goes.
    document.setValues("vertical", FindTemplate("vertical")->defaults());
    // Giving a template that was not edited its default values adds no step.
    QCOMPARE(document.stack()->count(), 2);
}

// Opening has to drop both kinds of pending history: the recorded template step and typing that
// was never finished.
void DocumentAdaptorTest::openingForgetsTheHistory() {
    DocumentAdaptor document;
    document.chooseTemplate("combobox");
    document.typeValues("horizontal", horizontalWith("className", "x"));
    QSignalSpy replaced(&document, &DocumentAdaptor::projectReplaced);
    Project opened = larkspan::DefaultProject();
    opened.items = MenuItemList({{"Only", "only.html", 0}});
    document.open(opened);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(document.stack()->count(), 0);
    QVERIFY(!document.isModified());
    QVERIFY(document.project() == opened);
}

void DocumentAdaptorTest::undoOfItemsIsAnnouncedAroundTheChange() {
    DocumentAdaptor document;
    document.replaceItems(MenuItemList({{"A", "a.html", 0}}));
    QStringList heard;
    // The handlers read the document while the signal is being sent, so the texts record its state
    // at that very moment as well as the order of the signals.
    connect(&document, &DocumentAdaptor::itemsAboutToBeRestored, this,
            [&] { heard << QStringLiteral("before %1").arg(document.project().items.Count()); });
    connect(&document, &DocumentAdaptor::itemsRestored, this,
            [&] { heard << QStringLiteral("after %1").arg(document.project().items.Count()); });
    document.stack()->undo();
    // Both lists have one item, A before and the default one after, so these texts show the order;
    // the comparison of the items below shows which list came back.
    QCOMPARE(heard, (QStringList{QStringLiteral("before 1"), QStringLiteral("after 1")}));
    QCOMPARE(document.project().items, MenuItemList());
}

void DocumentAdaptorTest::modelFollowsEveryEditAndUndo() {
    DocumentAdaptor document;
    larkspan::ui::ItemListModel model(&document);
    // The tester listens to the model's signals and fails the test when they do not fit its rows.
    // It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Reads through the model, not the document, so a change the model missed would show.
    const auto rows = [&model] {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r) {
            texts << model.index(r).data().toString();
        }
        return texts;
    };
    document.replaceItems(MenuItemList({{"A", "a", 0}, {"A1", "a1", 1}, {"B", "b", 0}}));
    // Moves A together with its child A1: two rows starting at row 0. With target 1 the block
    // starts at row 1, and B comes up to row 0.
    ItemEdit move;
    move.kind = ItemEdit::Kind::kMoveDown;
    move.row = 0;
    move.count = 2;
    move.target = 1;
    document.editItems(move);
    QCOMPARE(rows(), (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A1")}));
    // Levels count from 0 in the items but from 1 in the description, so level 1 reads "Level 2".
    QCOMPARE(model.index(2).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Level 2, inside A"));
    // Only A is deleted; its former child A1 stays and moves up to row 1.
    ItemEdit remove;
    remove.kind = ItemEdit::Kind::kDelete;
    remove.row = 1;
    remove.before = {"A", "a", 0};
    remove.outdented = 0;
    document.editItems(remove);
    QCOMPARE(rows(), (QStringList{QStringLiteral("B"), QStringLiteral("A1")}));
    // The first undo brings A back, the second reverses the move, which gives the order of the
    // replaced list again.
    document.stack()->undo();
    document.stack()->undo();
    QCOMPARE(rows(), (QStringList{QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("B")}));
    // The third undo takes back replaceItems() itself, leaving the default list with Home.
    document.stack()->undo();
    QCOMPARE(rows(), QStringList{QStringLiteral("Home")});
}

void DocumentAdaptorTest::recoveryCopyReadsBackAsTheProject() {
    QTemporaryDir state;
    QVERIFY(state.isValid());
    // Set before the store is made, so that the recovery copies go into the temporary folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    DocumentAdaptor document;
    document.replaceItems(MenuItemList({{"Start", "index.html", 0}, {"Sub", "sub.html", 1}}));
    document.chooseTemplate("vertical");
    document.setSite({"site", ""});
    larkspan::ui::RecoveryStore store;
    const QString project = state.filePath(QStringLiteral("menu.json"));
    // The project path only serves to name the copy; menu.json itself is not created here. flush()
    // comes before the read, so that the copy is written by then.
    store.write(project, document.project());
    store.flush();
    const larkspan::ui::RecoveryStore::ReadCopy copy = store.read(store.copyPath(project));
    QVERIFY2(copy.project.has_value(), qPrintable(copy.error));
    Project expected = document.project();
    expected.items.setCurrentIndex(-1); // the current item is no part of a file
    QVERIFY(*copy.project == expected);
}

// No widget is created here, so the test runs with a plain core application and needs no display.
QTEST_GUILESS_MAIN(DocumentAdaptorTest)
#include "document_adaptor_test.moc"
