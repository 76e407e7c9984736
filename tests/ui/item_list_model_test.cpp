// The item list's model under Qt's own model checks (QAbstractItemModelTester): every kind of
// edit, made and taken back, announces exactly the rows it changes, and leaves the list
// written here by hand.

#include "document/item_edit.h"
#include "generator/template_registry.h"
#include "ui/document_adaptor.h"
#include "ui/item_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUndoStack>
#include <memory>

using larkspan::ItemEdit;
using larkspan::MenuItem;
using larkspan::MenuItemList;
using larkspan::ui::DocumentAdaptor;
using larkspan::ui::ItemListModel;

Q_DECLARE_METATYPE(ItemEdit)

namespace {

// "A0 B1 C2": captions with their levels, one word per item; each link is "/" + caption.
MenuItemList ListOf(const QString& words) {
    std::vector<MenuItem> items;
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::string caption = word.chopped(1).toStdString();
        items.push_back(MenuItem{caption, "/" + caption, word.back().digitValue()});
    }
    return MenuItemList(std::move(items));
}

// The model's rows in the same words.
QString WordsOf(const ItemListModel& model) {
    QStringList words;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        words << index.data().toString() +
                     QString::number(index.data(ItemListModel::kLevelRole).toInt());
    }
    return words.join(QLatin1Char(' '));
}

ItemEdit Edit(ItemEdit::Kind kind, int row, int count = 1, int target = 0) {
    ItemEdit edit;
    edit.kind = kind;
    edit.row = row;
    edit.count = count;
    edit.target = target;
    return edit;
}

} // namespace

class ItemListModelTest : public QObject {
    Q_OBJECT

private slots:
    void editsAndUndoPassTheModelChecks_data();
    void editsAndUndoPassTheModelChecks();
};

void ItemListModelTest::editsAndUndoPassTheModelChecks_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<ItemEdit>("edit");
    QTest::addColumn<QString>("after");
    using Kind = ItemEdit::Kind;

    ItemEdit add = Edit(Kind::kAdd, 1);
    add.after = MenuItem{"N", "/N", 0};
    QTest::newRow("add between") << "A0 B0" << add << "A0 N0 B0";
    ItemEdit addLast = Edit(Kind::kAdd, 2);
    addLast.after = MenuItem{"N", "/N", 1};
    QTest::newRow("add at the end") << "A0 B1" << addLast << "A0 B1 N1";

    ItemEdit remove = Edit(Kind::kDelete, 0);
    remove.before = MenuItem{"A", "/A", 0};
    QTest::newRow("delete the first") << "A0 B0 C0" << remove << "B0 C0";
    // The third-level entries below a deleted second-level one go one level up with it.
    ItemEdit removeNested = Edit(Kind::kDelete, 1);
    removeNested.before = MenuItem{"B", "/B", 1};
    removeNested.outdented = 2;
    QTest::newRow("delete, entries below go up")
        << "A0 B1 C2 D2 E0" << removeNested << "A0 C1 D1 E0";

    ItemEdit change = Edit(Kind::kEdit, 1);
    change.before = MenuItem{"B", "/B", 1};
    change.after = MenuItem{"Z", "/Z", 1};
    QTest::newRow("edit a nested entry's parent") << "A0 B1 C2" << change << "A0 Z1 C2";

    QTest::newRow("move a block down")
        << "A0 B0 C1 D0" << Edit(Kind::kMoveDown, 1, 2, 2) << "A0 D0 B0 C1";
    QTest::newRow("move up") << "A0 B0 C0" << Edit(Kind::kMoveUp, 2, 1, 1) << "A0 C0 B0";
    QTest::newRow("move a block to the top")
        << "A0 B0 C1 D2" << Edit(Kind::kMoveUp, 1, 3, 0) << "B0 C1 D2 A0";

    QTest::newRow("indent with the entries inside")
        << "A0 B0 C1 D0" << Edit(Kind::kIndent, 1, 2) << "A0 B1 C2 D0";
    // Outdented after its former parent's other entries, so that those keep their parent.
    QTest::newRow("outdent past the siblings")
        << "A0 B1 C1 D1 E0" << Edit(Kind::kOutdent, 1, 1, 3) << "A0 C1 D1 B0 E0";
    QTest::newRow("outdent the last") << "A0 B1" << Edit(Kind::kOutdent, 1, 1, 1) << "A0 B0";

    ItemEdit replaceAll = Edit(Kind::kReplaceAll, 0);
    replaceAll.listBefore = std::make_shared<MenuItemList>(ListOf(QStringLiteral("A0 B1")));
    replaceAll.listAfter = std::make_shared<MenuItemList>(ListOf(QStringLiteral("X0 Y0 Z1")));
    QTest::newRow("replace the whole list") << "A0 B1" << replaceAll << "X0 Y0 Z1";
}

void ItemListModelTest::editsAndUndoPassTheModelChecks() {
    QFETCH(QString, before);
    QFETCH(ItemEdit, edit);
    QFETCH(QString, after);
    // The list as the window holds it: in the document, each edit an undo step.
    DocumentAdaptor document;
    ItemListModel model(&document);
    const QAbstractItemModelTester tester(&model,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    larkspan::Project project = larkspan::DefaultProject();
    project.items = ListOf(before);
    document.open(project);
    QCOMPARE(WordsOf(model), before);

    document.editItems(edit);
    QCOMPARE(WordsOf(model), after);
    document.stack()->undo();
    QCOMPARE(WordsOf(model), before);
    document.stack()->redo();
    QCOMPARE(WordsOf(model), after);
}

QTEST_GUILESS_MAIN(ItemListModelTest)
#include "item_list_model_test.moc"
