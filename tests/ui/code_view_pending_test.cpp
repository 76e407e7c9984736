// The code views take a rebuild's texts while their tab is hidden and put them in only when
// shown or read; every way of reading a view must still see the latest rebuild.

#include "pages_test_support.h"
#include "ui/save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using larkspan::test::ShownWindow;
using enum larkspan::test::Template;

namespace {

enum class Read { kCopy, kSave, kShowTab, kAccessor };

struct PartControls {
    const char* view;
    const char* copy;
    const char* save;
};

const PartControls kParts[] = {
    {"Memo1", "BitBtn13", "BitBtn14"},
    {"Memo2", "BitBtn16", "BitBtn15"},
    {"Memo3", "BitBtn17", "BitBtn18"},
};

std::string partText(const larkspan::GeneratedCode& code, int part) {
    return larkspan::LinesToText(part == 0 ? code.headCode : part == 1 ? code.bodyCode : code.page);
}

// The view's own document, read past CodeView, with CR LF line breaks.
std::string documentBytes(const QPlainTextEdit* view) {
    QString text = view->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdString();
}

} // namespace

Q_DECLARE_METATYPE(Read)

class CodeViewPendingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<ShownWindow>();
        QVERIFY(folder.isValid());
    }
    void cleanup() { window.reset(); }

    void everyReadSeesTheLatestRebuild_data();
    void everyReadSeesTheLatestRebuild();
    void aChangeOfTheDocumentAfterARebuildStands();

private:
    // Rebuilds the horizontal menu with a new class name from its settings page, with the
    // code page hidden, after the views once showed an older text. Returns the new code.
    larkspan::GeneratedCode rebuildWhileHidden();

    std::unique_ptr<ShownWindow> window;
    QTemporaryDir folder;
};

larkspan::GeneratedCode CodeViewPendingTest::rebuildWhileHidden() {
    window->trigger("MenuSettings1");
    for (const PartControls& part : kParts) {
        larkspan::test::showTabPage(window->find(part.view));
    }
    window->trigger("MenuSettings1");
    auto* className = window->find<QLineEdit>("LabeledEdit19");
    className->setText(QStringLiteral("pending_menu"));
    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    return larkspan::test::expected(*window->form, Horizontal);
}

void CodeViewPendingTest::everyReadSeesTheLatestRebuild_data() {
    QTest::addColumn<Read>("read");
    QTest::addColumn<int>("part");
    const char* const parts[] = {"head code", "body code", "page"};
    const std::pair<Read, const char*> reads[] = {{Read::kCopy, "Copy"},
                                                  {Read::kSave, "Save"},
                                                  {Read::kShowTab, "showing the tab"},
                                                  {Read::kAccessor, "text()"}};
    for (const auto& [read, readName] : reads) {
        for (int part = 0; part < 3; ++part) {
            QTest::addRow("%s of the %s", readName, parts[part]) << read << part;
        }
    }
}

void CodeViewPendingTest::everyReadSeesTheLatestRebuild() {
    QFETCH(Read, read);
    QFETCH(int, part);
    const PartControls& controls = kParts[part];
    const larkspan::GeneratedCode code = rebuildWhileHidden();
    const std::string expected = partText(code, part);
    auto* view = window->find<larkspan::ui::CodeView>(controls.view);
    // The case under test: the new text waits while the view still holds the older one.
    QVERIFY(!view->isVisible());
    QVERIFY(view->hasPendingCode());
    QVERIFY(documentBytes(view) != expected);

    switch (read) {
    case Read::kCopy:
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier content"));
        window->find<QPushButton>(controls.copy)->click();
        QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), expected);
        QCOMPARE(documentBytes(view), expected);
        break;
    case Read::kSave: {
        const QString path = folder.filePath(QStringLiteral("saved.html"));
        larkspan::ui::SaveDialog::setNextFileName(path);
        window->find<QPushButton>(controls.save)->click();
        QCOMPARE(larkspan::test::fileBytes(path), expected);
        break;
    }
    case Read::kShowTab:
        larkspan::test::showTabPage(view);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(documentBytes(view), expected);
        break;
    case Read::kAccessor:
        QCOMPARE(larkspan::test::viewBytes(view), expected);
        QCOMPARE(documentBytes(view), expected);
        break;
    }
    QVERIFY(window->messages.isEmpty());
}

void CodeViewPendingTest::aChangeOfTheDocumentAfterARebuildStands() {
    rebuildWhileHidden();
    larkspan::ui::CodeView* view = window->bodyView;
    QVERIFY(view->hasPendingCode());
    view->setPlainText(QStringLiteral("typed later"));
    QVERIFY(!view->hasPendingCode());
    larkspan::test::showTabPage(view);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->toPlainText(), QStringLiteral("typed later"));
    QCOMPARE(view->bytes(), std::string("typed later"));
}

QTEST_MAIN(CodeViewPendingTest)
#include "code_view_pending_test.moc"
