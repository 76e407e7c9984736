// The "HTML/CSS Code" tab: layout and captions, Copy, Save through the shared save dialog, and
// a save that fails.

#include "pages_test_support.h"
#include "ui/code_page.h"
#include "ui/save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

using larkspan::test::ShownWindow;
using enum larkspan::test::Template;

namespace {

// Both strings are compared character for character with what the dialog reports from
// nameFilters() and selectedNameFilter(), so a change of wording or pattern there has to be
// repeated here.
const QString kHtmlFilter = QStringLiteral("HTML Files (*.html *.htm)");
const QString kCssFilter = QStringLiteral("CSS Files (*.css)");

// Unscoped, so that partText() can compare it with the plain int that comes out of a data row.
enum Part { Head, Body, Page };

// Gives the bytes a saved file must hold for one part of the generated code, with CR LF line ends.
// A value that is neither Head nor Body selects the whole page.
std::string partText(const larkspan::GeneratedCode& code, int part) {
    return larkspan::LinesToText(part == Head   ? code.headCode
                                 : part == Body ? code.bodyCode
                                                : code.page);
}

} // namespace

// Drives the code tab through a real window: a test rebuilds code with a menu action or a Refresh
// click, presses a Copy or Save button, then compares the clipboard or the file with code
// generated separately from the same form. Saves are answered in advance through
// SaveDialog::setNextFileName(), where a path stands for accepting and nullopt for cancelling; two
// tests let the real dialog open and close it from onNextModal(). The answer or the handler must
// be in place before the click.
class CodePageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row, so each starts
    // with empty views and no save dialog. A failed check here keeps the test function from
    // running.
    void init() {
        window = std::make_unique<ShownWindow>();
        QVERIFY(folder.isValid());
    }
    // Runs after a failed test too. QVERIFY and QCOMPARE return early from the test function, so
    // destroying the window there could be skipped.
    void cleanup() { window.reset(); }

    void groupsAndBarsInOrder_data();
    void groupsAndBarsInOrder();
    void viewsAreEditableWithoutWrapping();
    void keyboardOrderInTheBars();
    void saveDialogSettings();
    void copyPutsTheWholeTextOnTheClipboard_data();
    void copyPutsTheWholeTextOnTheClipboard();
    void saveWritesTheViewWithCrLf_data();
    void saveWritesTheViewWithCrLf();
    void saveBeforeAnyRebuildWritesZeroBytes();
    void theChosenNameIsProposedNextTime();
    void theRealDialogOpensWithFilterSuffixAndName();
    void anEditedViewIsSavedAndCopiedAsEdited();
    void cancelWritesNothing();
    void aFailedSaveIsReportedAndKeepsWhatIsThere();
    void anEditedViewSaysSoAndPutsTheCodeBack_data();
    void anEditedViewSaysSoAndPutsTheCodeBack();
    void viewsShowCodeInAFixedPitchFont_data();
    void viewsShowCodeInAFixedPitchFont();
    void thePageSheetNamesTheKindOfPage_data();
    void thePageSheetNamesTheKindOfPage();

private:
    // Null until the first save has made the dialog, so tests that dereference the result do so
    // after a Save click.
    QFileDialog* saveDialog() const { return window->find<QFileDialog>("SaveDialog1"); }

    std::unique_ptr<ShownWindow> window;
    // One folder serves the whole run and is deleted with its contents when the test object goes.
    // Tests therefore use different file names, so that a file left by one cannot satisfy or upset
    // the checks of another.
    QTemporaryDir folder;
};

void CodePageTest::groupsAndBarsInOrder_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("save");
    // A value of zero or less leaves the group's height unchecked, as the page row does with -1.
    QTest::addColumn<int>("groupHeight");
    QTest::addColumn<int>("barHeight");
    QTest::newRow("head code")
        << QStringLiteral("GroupBox3")
        << QStringLiteral(" CSS/JS Code (to be plased between <HEAD> and </HEAD> tags): ")
        << QStringLiteral("Memo1") << QStringLiteral("Panel5") << QStringLiteral("BitBtn13")
        << QStringLiteral("BitBtn14") << 95 << 41;
    // The button numbers run the other way here: BitBtn16 copies and BitBtn15 saves, while in the
    // other two rows the lower number is Copy.
    QTest::newRow("body code") << QStringLiteral("GroupBox4")
                               << QStringLiteral(
                                      " Menu Code (to be placed between <BODY> and </BODY>):")
                               << QStringLiteral("Memo2") << QStringLiteral("Panel4")
                               << QStringLiteral("BitBtn16") << QStringLiteral("BitBtn15") << 90
                               << 37;
    QTest::newRow("page") << QStringLiteral("GroupBox5") << QStringLiteral(" New XHTML File: ")
                          << QStringLiteral("Memo3") << QStringLiteral("Panel6")
                          << QStringLiteral("BitBtn17") << QStringLiteral("BitBtn18") << -1 << 37;
}

void CodePageTest::groupsAndBarsInOrder() {
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, view);
    QFETCH(QString, bar);
    QFETCH(QString, copy);
    QFETCH(QString, save);
    QFETCH(int, groupHeight);
    QFETCH(int, barHeight);
    auto* g = window->find<QGroupBox>(group);
    auto* v = window->find<larkspan::ui::CodeView>(view);
    auto* b = window->find<QFrame>(bar);
    auto* c = window->find<QPushButton>(copy);
    auto* s = window->find<QPushButton>(save);
    QVERIFY(g && v && b && c && s);
    // The tab has to be in front before anything is measured, because a page that has not been
    // shown may not have its final layout yet.
    larkspan::test::showTabPage(g);
    QTRY_VERIFY(g->isVisible());
    QCOMPARE(g->title(), title);
    QCOMPARE(v->parentWidget(), g);
    if (groupHeight > 0) {
        QCOMPARE(g->height(), groupHeight);
    }
    QCOMPARE(b->height(), barHeight);
    // Both y values are relative to the parent widget, so this holds for a group and a bar placed
    // in the same parent: a group at y 0 with height 95 needs its bar at y 95, with no gap.
    QCOMPARE(b->y(), g->y() + g->height());
    QCOMPARE(b->width(), g->width());
    QCOMPARE(c->text(), QStringLiteral("Copy to Clipboard"));
    QCOMPARE(s->text(), QStringLiteral("Save to File"));
    QCOMPARE(c->size(), QSize(135, 25));
    QCOMPARE(s->size(), QSize(135, 25));
    QVERIFY(!c->icon().isNull() && !s->icon().isNull());
    // Copy to the left of Save, both at the bar's right-hand side.
    QVERIFY(c->x() + c->width() <= s->x());
    // Allows a right margin of up to 16 pixels: in a bar 600 wide, Save must end at 584 or beyond.
    QVERIFY(s->x() + s->width() >= b->width() - 16);
    QVERIFY(c->x() > b->width() / 2);
}

void CodePageTest::viewsAreEditableWithoutWrapping() {
    for (larkspan::ui::CodeView* view : {window->headView, window->bodyView, window->pageView}) {
        QVERIFY(!view->isReadOnly());
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Without this setting a QPlainTextEdit takes Tab as text, and the keyboard could not
        // leave the view with it.
        QVERIFY(view->tabChangesFocus());
        QVERIFY(view->text().isEmpty());
    }
    // Enter inserts a line break; Tab moves the focus on.
    larkspan::test::showTabPage(window->bodyView);
    // The check after Tab needs the focus to have been here first; otherwise "no longer has focus"
    // would be true from the start.
    window->bodyView->setFocus();
    QTest::keyClicks(window->bodyView, QStringLiteral("a"));
    QTest::keyClick(window->bodyView, Qt::Key_Return);
    QTest::keyClicks(window->bodyView, QStringLiteral("b"));
    // text() gives one "\n" per line break; the CR LF form appears in the clipboard, in files and
    // in viewBytes().
    QCOMPARE(window->bodyView->text(), QStringLiteral("a\nb"));
    QTest::keyClick(window->bodyView, Qt::Key_Tab);
    QTRY_VERIFY(!window->bodyView->hasFocus());
    // The text is compared again to show that Tab left no character behind.
    QCOMPARE(window->bodyView->text(), QStringLiteral("a\nb"));
}

void CodePageTest::keyboardOrderInTheBars() {
    // The next widget that Tab reaches.
    const auto next = [](QWidget* w) {
        // Qt's focus chain is a ring that also holds widgets Tab passes over, so the loop steps on
        // until one accepts Tab. It asks isHidden(), not isVisible(): a widget on a tab page that
        // is not in front is invisible without being hidden itself, and the walk must still stop
        // at it.
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden());
        return w;
    };
    QCOMPARE(next(window->find("Memo1")), window->find("BitBtn13"));
    QCOMPARE(next(window->find("BitBtn13")), window->find("BitBtn14"));
    QCOMPARE(next(window->find("BitBtn14")), window->find("Memo2"));
    // Copy comes before Save in this bar as well, hence 16 before 15.
    QCOMPARE(next(window->find("Memo2")), window->find("BitBtn16"));
    QCOMPARE(next(window->find("BitBtn16")), window->find("BitBtn15"));
    QCOMPARE(next(window->find("Memo3")), window->find("BitBtn17"));
    QCOMPARE(next(window->find("BitBtn17")), window->find("BitBtn18"));
}

void CodePageTest::saveDialogSettings() {
    // The dialog is made at the first save, not with the window.
    QVERIFY(saveDialog() == nullptr);
    // The cancel answer lets the click create and set up the dialog without writing a file.
    larkspan::ui::SaveDialog::setNextFileName(std::nullopt);
    window->find<QPushButton>("BitBtn18")->click();
    QFileDialog* dialog = saveDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->objectName(), QStringLiteral("SaveDialog1"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The list comparison also fixes the order in which the filters are offered.
    QCOMPARE(dialog->nameFilters(),
             QStringList({kHtmlFilter, kCssFilter, QStringLiteral("All Files (*.*)")}));
    // "html" belongs to the page's Save button pressed above; the head code's button sets "css" on
    // the same dialog.
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("html"));
    // With this option off, Qt asks before an existing file is replaced.
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(!dialog->testOption(QFileDialog::ReadOnly));
    QVERIFY(!dialog->isVisible());
}

void CodePageTest::copyPutsTheWholeTextOnTheClipboard_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("view");
    QTest::newRow("BitBtn13 head code") << QStringLiteral("BitBtn13") << QStringLiteral("Memo1");
    QTest::newRow("BitBtn16 body code") << QStringLiteral("BitBtn16") << QStringLiteral("Memo2");
    QTest::newRow("BitBtn17 page") << QStringLiteral("BitBtn17") << QStringLiteral("Memo3");
}

// Clicks Copy and checks three results: the clipboard's text, the selection left in the view, and
// that no message appeared.
void CodePageTest::copyPutsTheWholeTextOnTheClipboard() {
    QFETCH(QString, button);
    QFETCH(QString, view);
    window->trigger("ComboBoxMenu1");
    auto* v = window->find<larkspan::ui::CodeView>(view);
    QVERIFY(!v->text().isEmpty());
    // Known content goes in first, so that text left by an earlier row cannot pass for a
    // successful copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier content"));
    larkspan::test::showTabPage(v);
    QTest::mouseClick(window->find<QPushButton>(button), Qt::LeftButton);
    // Compared with viewBytes(), not text(), because the copy carries CR LF: a view holding "a\nb"
    // is copied as "a\r\nb".
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), larkspan::test::viewBytes(v));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("\r\n")));
    const QTextCursor cursor = v->textCursor();
    QCOMPARE(cursor.selectionStart(), 0);
    // characterCount() includes the document's closing paragraph separator, which cannot be
    // selected. For a view holding "ab" it is 3, and a full selection ends at 2.
    QCOMPARE(cursor.selectionEnd(), v->document()->characterCount() - 1);
    QVERIFY(window->messages.isEmpty());
}

void CodePageTest::saveWritesTheViewWithCrLf_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    // The cast matches the column's declared type; Qt Test checks the type of each value streamed
    // into a row.
    QTest::newRow("BitBtn14 head code as CSS")
        << QStringLiteral("BitBtn14") << int(Head) << kCssFilter << QStringLiteral("css");
    QTest::newRow("BitBtn15 body code as HTML")
        << QStringLiteral("BitBtn15") << int(Body) << kHtmlFilter << QStringLiteral("html");
    QTest::newRow("BitBtn18 page as HTML")
        << QStringLiteral("BitBtn18") << int(Page) << kHtmlFilter << QStringLiteral("html");
}

void CodePageTest::saveWritesTheViewWithCrLf() {
    QFETCH(QString, button);
    QFETCH(int, part);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    // The name holds a letter that takes two bytes in UTF-8, and name and link hold characters
    // with a meaning in HTML, so the byte comparison also covers encoding and escaping.
    window->appendItems({{"Caf\xc3\xa9 & <b>", "/a?b=1&c=\"2\""}});
    window->trigger("MenuSettings1");
    // Taken after the item is added, because the expected code is generated from the form's
    // present state.
    const larkspan::GeneratedCode code = larkspan::test::expected(*window->form, Horizontal);

    // A name typed without an ending gets the default suffix.
    const QString typed = folder.filePath(button);
    larkspan::ui::SaveDialog::setNextFileName(typed);
    QTest::mouseClick(window->find<QPushButton>(button), Qt::LeftButton);
    // For the first row the typed name "BitBtn14" must become "BitBtn14.css".
    const QString path = typed + QLatin1Char('.') + suffix;
    QVERIFY(QFileInfo::exists(path));
    const std::string bytes = larkspan::test::fileBytes(path);
    QCOMPARE(bytes, partText(code, part));
    QVERIFY(bytes.ends_with("\r\n"));
    QCOMPARE(saveDialog()->selectedNameFilter(), filter);
    QCOMPARE(saveDialog()->defaultSuffix(), suffix);
    QCOMPARE(saveDialog()->selectedFiles().value(0), path);
    QVERIFY(window->messages.isEmpty());

    // A confirmed replacement overwrites the whole file.
    QFile big(path);
    QVERIFY(big.open(QIODevice::WriteOnly));
    // If the save wrote over the start of the file without cutting it, the x characters beyond the
    // new text would remain and the comparison would fail.
    big.write(QByteArray(200000, 'x'));
    big.close();
    // This name already has its ending, so the text must arrive at the same path with no second
    // suffix.
    larkspan::ui::SaveDialog::setNextFileName(path);
    QTest::mouseClick(window->find<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(larkspan::test::fileBytes(path), partText(code, part));
}

// No menu action comes first, so the page view is still empty. An empty view is no error: the file
// is created with size 0 and no message appears.
void CodePageTest::saveBeforeAnyRebuildWritesZeroBytes() {
    const QString path = folder.filePath(QStringLiteral("empty.html"));
    larkspan::ui::SaveDialog::setNextFileName(path);
    QTest::mouseClick(window->find<QPushButton>("BitBtn18"), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(window->messages.isEmpty());
}

void CodePageTest::theChosenNameIsProposedNextTime() {
    window->trigger("VerticalMenu1");
    const QString first = folder.filePath(QStringLiteral("menu.css"));
    larkspan::ui::SaveDialog::setNextFileName(first);
    QTest::mouseClick(window->find<QPushButton>("BitBtn14"), Qt::LeftButton);
    QCOMPARE(saveDialog()->selectedFiles().value(0), first);
    // Another view's Save proposes the same name, with its own filter and suffix.
    QFileDialog* dialog = saveDialog();
    QString proposed;
    QString filter;
    QString suffix;
    // No answer is preset for the second save, so the real dialog opens and the click blocks until
    // it closes. The handler has to be installed before that click, and its captured locals are
    // still alive when it runs.
    larkspan::test::onNextModal([&](QWidget* modal) {
        // Values are read just from the dialog the first save made. If some other modal window
        // came up, the strings would stay empty and the comparisons below would fail.
        if (modal == dialog) {
            proposed = dialog->selectedFiles().value(0);
            filter = dialog->selectedNameFilter();
            suffix = dialog->defaultSuffix();
        }
        // Closing the modal window lets the click return; otherwise the test would hang.
        modal->close();
    });
    QTest::mouseClick(window->find<QPushButton>("BitBtn15"), Qt::LeftButton);
    QCOMPARE(proposed, first);
    QCOMPARE(filter, kHtmlFilter);
    QCOMPARE(suffix, QStringLiteral("html"));
}

void CodePageTest::theRealDialogOpensWithFilterSuffixAndName() {
    // The first save makes the dialog and opens it.
    QFileDialog* dialog = nullptr;
    QString filter;
    QString suffix;
    larkspan::test::onNextModal([&](QWidget* modal) {
        dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog != nullptr) {
            filter = dialog->selectedNameFilter();
            suffix = dialog->defaultSuffix();
            // Rejecting ends the dialog's event loop as a cancel, so nothing is written and the
            // click returns.
            dialog->reject();
        }
    });
    QTest::mouseClick(window->find<QPushButton>("BitBtn14"), Qt::LeftButton);
    QVERIFY(dialog != nullptr);
    // The window that opened must be the one that a search by object name finds.
    QCOMPARE(dialog, saveDialog());
    QCOMPARE(filter, kCssFilter);
    QCOMPARE(suffix, QStringLiteral("css"));
    QVERIFY(!dialog->isVisible());
    QVERIFY(window->messages.isEmpty());
}

void CodePageTest::anEditedViewIsSavedAndCopiedAsEdited() {
    window->trigger("MenuSettings1");
    // Worked out before the edits, and used at the end as the text a rebuild must bring back.
    const larkspan::GeneratedCode code = larkspan::test::expected(*window->form, Horizontal);
    larkspan::ui::CodeView* body = window->bodyView;
    larkspan::test::showTabPage(body);
    body->setFocus();
    // The generated code ends with a line break, so text typed at the end starts on a line of its
    // own.
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, QStringLiteral("<p>"));
    QTest::keyClick(body, Qt::Key_Return);
    QTest::keyClicks(body, QStringLiteral("end"));
    const QString bodyPath = folder.filePath(QStringLiteral("edited.html"));
    larkspan::ui::SaveDialog::setNextFileName(bodyPath);
    QTest::mouseClick(window->find<QPushButton>("BitBtn15"), Qt::LeftButton);
    // Return becomes CR LF in the file, and since "end" is the last thing typed, no break is added
    // after it.
    QCOMPARE(larkspan::test::fileBytes(bodyPath),
             larkspan::LinesToText(code.bodyCode) + "<p>\r\nend");
    QTest::mouseClick(window->find<QPushButton>("BitBtn16"), Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("</div>\r\n<p>\r\nend")));

    // Removing the final line break: the file ends without one.
    larkspan::ui::CodeView* head = window->headView;
    head->setFocus();
    head->moveCursor(QTextCursor::End);
    // One Backspace removes one line break from the view, which is two bytes in the file; the
    // expected text is therefore shortened by 2.
    QTest::keyClick(head, Qt::Key_Backspace);
    const QString headPath = folder.filePath(QStringLiteral("edited.css"));
    larkspan::ui::SaveDialog::setNextFileName(headPath);
    QTest::mouseClick(window->find<QPushButton>("BitBtn14"), Qt::LeftButton);
    std::string headText = larkspan::LinesToText(code.headCode);
    headText.resize(headText.size() - 2);
    QCOMPARE(larkspan::test::fileBytes(headPath), headText);

    // The next rebuild discards the edits in every view.
    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    // Editing a view does not touch the menu's settings, so the code from the start of the test is
    // still the right one.
    QVERIFY(larkspan::test::showsGenerated(*window, code));
}

void CodePageTest::anEditedViewSaysSoAndPutsTheCodeBack_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("undo"); // how the edit goes: "restore" button or "undo" key
    // Three views times two ways back give six rows, such as "Memo2, Ctrl+Z".
    for (const char* view : {"Memo1", "Memo2", "Memo3"}) {
        QTest::addRow("%s, Restore Generated Code", view)
            << QString::fromLatin1(view) << QStringLiteral("restore");
        QTest::addRow("%s, Ctrl+Z", view) << QString::fromLatin1(view) << QStringLiteral("undo");
    }
}

void CodePageTest::anEditedViewSaysSoAndPutsTheCodeBack() {
    QFETCH(QString, view);
    QFETCH(QString, undo);
    QTest::mouseClick(window->find<QPushButton>("BitBtn7"), Qt::LeftButton);
    const larkspan::GeneratedCode code = larkspan::test::expected(*window->form, Horizontal);
    QCOMPARE(window->form->codePage()->shownTemplate(), QStringLiteral("Horizontal Menu code"));
    auto* edited = window->find<larkspan::ui::CodeView>(view);
    // The notice and the button are found by the view's name plus a suffix, such as
    // "Memo1EditedNotice" and "Memo1Restore".
    auto* notice = window->find<QLabel>(view + QStringLiteral("EditedNotice"));
    auto* restore = window->find<QPushButton>(view + QStringLiteral("Restore"));
    // isVisible() is false for anything on a page that is not in front, so without this step the
    // two checks below would prove nothing.
    larkspan::test::showTabPage(edited);
    const QString generated = edited->text();
    QVERIFY(!notice->isVisible());
    QVERIFY(!restore->isVisible());

    edited->setFocus();
    QTest::keyClicks(edited, QStringLiteral("x"));
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Edited by hand"));
    QVERIFY(restore->isVisible());
    QVERIFY(edited->text() != generated);
    // Passing the tabs leaves the edit alone: the code it was made from has not changed.
    window->trigger("ComboBoxMenu1");
    window->trigger("MenuCode1");
    // isHidden() looks at the label's own state, so the check does not depend on the view's sheet
    // being in front at this moment.
    QVERIFY(!notice->isHidden());
    larkspan::test::showTabPage(edited);

    if (undo == QLatin1String("restore")) {
        QTest::mouseClick(restore, Qt::LeftButton);
    } else {
        edited->setFocus();
        // A single undo is enough because a single character was typed. Returning to the generated
        // text by this route must clear the notice just as the button does.
        QTest::keyClick(edited, Qt::Key_Z, Qt::ControlModifier);
    }
    QTRY_VERIFY(!notice->isVisible());
    QVERIFY(!restore->isVisible());
    QCOMPARE(edited->text(), generated);
    // All three views are compared, so restoring one must leave the other two with their generated
    // code.
    QCOMPARE(larkspan::test::viewBytes(window->headView), larkspan::LinesToText(code.headCode));
    QCOMPARE(larkspan::test::viewBytes(window->bodyView), larkspan::LinesToText(code.bodyCode));
    QCOMPARE(larkspan::test::viewBytes(window->pageView), larkspan::LinesToText(code.page));
}

void CodePageTest::cancelWritesNothing() {
    window->trigger("MenuSettings1");
    const QString kept = folder.filePath(QStringLiteral("kept.html"));
    larkspan::ui::SaveDialog::setNextFileName(kept);
    QTest::mouseClick(window->find<QPushButton>("BitBtn18"), Qt::LeftButton);
    // The content from the accepted save is kept, to show that the cancelled one leaves the file
    // untouched.
    const std::string before = larkspan::test::fileBytes(kept);
    window->trigger("ComboBoxMenu1");
    larkspan::ui::SaveDialog::setNextFileName(std::nullopt);
    QTest::mouseClick(window->find<QPushButton>("BitBtn18"), Qt::LeftButton);
    QCOMPARE(larkspan::test::fileBytes(kept), before);
    // Cancelling must not lose the name chosen earlier.
    QCOMPARE(saveDialog()->selectedFiles().value(0), kept);
    QVERIFY(window->messages.isEmpty());
}

// Forces a write error by naming a path that is already a folder, then checks the message, the
// folder's contents, leftover files and the view.
void CodePageTest::aFailedSaveIsReportedAndKeepsWhatIsThere() {
    window->trigger("MenuSettings1");
    // A folder sits where the file should go; it holds a file of its own.
    const QString path = folder.filePath(QStringLiteral("taken.html"));
    // mkdir() returns false if the path exists, so no other test may use the name "taken.html" in
    // the shared folder.
    QVERIFY(QDir().mkdir(path));
    QFile inner(path + QStringLiteral("/inside.txt"));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.write("keep me");
    inner.close();

    larkspan::ui::SaveDialog::setNextFileName(path);
    QTest::mouseClick(window->find<QPushButton>("BitBtn15"), Qt::LeftButton);
    // Exactly one message, so a failure is reported once.
    QCOMPARE(window->messages.size(), 1);
    QCOMPARE(window->messages[0].icon, QMessageBox::Critical);
    QCOMPARE(window->messages[0].title, QStringLiteral("Larkspan"));
    QCOMPARE(window->messages[0].text,
             QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(path));
    // The folder must be neither replaced nor emptied by the attempt.
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(larkspan::test::fileBytes(path + QStringLiteral("/inside.txt")), "keep me");
    // No half-written file is left beside it.
    QCOMPARE(QDir(folder.path())
                 .entryList({QStringLiteral(".taken.html*")}, QDir::Files | QDir::Hidden)
                 .size(),
             0);
    // The view is unchanged.
    QVERIFY(larkspan::test::showsGenerated(*window,
                                           larkspan::test::expected(*window->form, Horizontal)));
}

void CodePageTest::viewsShowCodeInAFixedPitchFont_data() {
    QTest::addColumn<QString>("view");
    QTest::newRow("head code") << QStringLiteral("Memo1");
    QTest::newRow("body code") << QStringLiteral("Memo2");
    QTest::newRow("page") << QStringLiteral("Memo3");
}

// Code reads in columns: in every view's font a narrow letter takes as much room as a wide one,
// while the window's own texts keep the window's proportional font.
void CodePageTest::viewsShowCodeInAFixedPitchFont() {
    QFETCH(QString, view);
    auto* v = window->find<larkspan::ui::CodeView>(view);
    QVERIFY(v != nullptr);
    const QFontMetricsF code(v->font());
    // Both strings have six characters, so equal widths mean that narrow and wide letters advance
    // alike.
    QCOMPARE(code.horizontalAdvance(QStringLiteral("iiiiil")),
             code.horizontalAdvance(QStringLiteral("WWWWWm")));
    // The counter-check: if the window's font were fixed-pitch too, equal widths in the view would
    // say nothing about the view's own font.
    const QFontMetricsF label(window->find<QGroupBox>("GroupBox3")->font());
    QVERIFY(label.horizontalAdvance(QStringLiteral("iiiiil")) <
            label.horizontalAdvance(QStringLiteral("WWWWWm")));
}

void CodePageTest::thePageSheetNamesTheKindOfPage_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("title");
    // Rows come from the template list itself, so a template added there is tested without a
    // change here.
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        const bool html5 = menuTemplate.capabilities().page == larkspan::PageKind::kHtml5;
        QTest::newRow(menuTemplate.id().c_str())
            << QString::fromStdString(menuTemplate.id())
            << (html5 ? QStringLiteral("HTML Page:") : QStringLiteral("XHTML File:"))
            << (html5 ? QStringLiteral(" New HTML Page: ") : QStringLiteral(" New XHTML File: "));
    }
}

// An HTML5 page is no XHTML file: the page's sheet says "HTML Page" for it, and keeps the
// original captions for the XHTML templates and while no code is shown.
void CodePageTest::thePageSheetNamesTheKindOfPage() {
    QFETCH(QString, id);
    QFETCH(QString, tab);
    QFETCH(QString, title);
    // The dereference relies on the id having come from Templates() in the data function, so the
    // lookup finds it.
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(id.toStdString());
    auto* page = window->find<larkspan::ui::CodePage>("TabSheet5");
    auto* sheets = window->find<QTabWidget>("PageControl3");
    auto* group = window->find<QGroupBox>("GroupBox5");
    QCOMPARE(sheets->tabText(1), QStringLiteral("XHTML File:"));
    // Hands the page code made from the template's defaults directly, without going through a
    // settings page, so the captions depend on the template alone.
    page->showCode(
        menuTemplate.generate(window->form->itemsPage()->items(), menuTemplate.defaults()),
        QString::fromStdString(menuTemplate.title()));
    QCOMPARE(sheets->tabText(1), tab);
    QCOMPARE(group->title(), title);
    // Matters most for the HTML5 rows, where the captions have to change back; for the XHTML rows
    // they read the same throughout.
    page->showNoCode();
    QCOMPARE(sheets->tabText(1), QStringLiteral("XHTML File:"));
    QCOMPARE(group->title(), QStringLiteral(" New XHTML File: "));
}

LARKSPAN_UI_TEST_MAIN(CodePageTest)
#include "code_page_test.moc"
