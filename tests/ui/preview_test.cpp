// The preview's three operations against a real web view, offscreen.

#include "preview/preview.h"
#include "preview/renderer_watch.h"
#include "ui/main_window.h"
#include "ui/template_page.h"
#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <csignal>
#include <sys/types.h>

using larkspan::preview::clearlists;
using larkspan::preview::NormaliseLineBreaks;
using larkspan::preview::RendererWatch;
using larkspan::preview::ShowPreviewFile;
using larkspan::preview::WBLoadHTML;
using larkspan::test::previewBodyText;
using larkspan::test::previewLocation;
using larkspan::test::runJs;

namespace {

// The bytes of the document that WBLoadHTML handed over, read back from the in-memory
// document's own address (a data: URL), so line breaks can be seen as the view got them.
const QString kDocumentBytesScript = QStringLiteral(
    "(function () {"
    "  var h = String(document.location.href);"
    "  if (h.indexOf('data:') !== 0) return null;"
    "  var i = h.indexOf(',');"
    "  var meta = h.substring(0, i), data = h.substring(i + 1);"
    "  var raw = meta.indexOf(';base64') >= 0 ? atob(data) : decodeURIComponent(data);"
    "  return Array.from(raw, function (c) { return c.charCodeAt(0); });"
    "})()");

// Turns the script's list of character codes back into bytes: 13 and 10 become CR and LF. A page
// whose address isn't a data: URL gives null and so an empty array, the same result as an empty
// document; a caller expecting no bytes must check the address as well.
QByteArray documentBytes(QWebEngineView* view) {
    QByteArray bytes;
    for (const QVariant& code : runJs(view, kDocumentBytesScript).toList()) {
        bytes.append(static_cast<char>(code.toInt()));
    }
    return bytes;
}

// Replaces the whole file. Truncate matters because a later version can be shorter, as
// third-version is after second-version, and the old tail would otherwise remain. The file is
// closed on return, so its content is written out before the caller loads it. The function must
// return void for the QVERIFY macros to compile.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

// Ends the view's renderer the way the row names: a SIGKILL to its process, as the system does
// when memory runs short, or the renderer's own crash on the debug address.
void endRenderer(QWebEngineView* view, const QString& how) {
    // Any value other than "kill" takes the crash branch.
    if (how == QLatin1String("kill")) {
        const qint64 pid = view->page()->renderProcessPid();
        // The check has to come before kill(): a pid of 0 would send SIGKILL to the test's own
        // process group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    } else {
        view->load(QUrl(QStringLiteral("chrome://crash")));
    }
}

// Presses Enter on the stop page's Reload link, as a keyboard user would.
void pressReload(QWebEngineView* view) {
    // Polls because the stop page loads asynchronously. The script both focuses the link and
    // confirms that it has the focus, since Enter acts on the focused element.
    QTRY_VERIFY_WITH_TIMEOUT(
        runJs(view, QStringLiteral("(function () { var a = document.getElementById('reload');"
                                   " if (!a) return false; a.focus();"
                                   " return document.activeElement === a; })()"))
            .toBool(),
        15000);
    view->setFocus();
    // The key goes to the focus proxy, the inner widget through which a QWebEngineView takes its
    // input, and not to the view itself.
    QTest::keyClick(view->focusProxy(), Qt::Key_Return);
}

} // namespace

// Loads are asynchronous, so the tests start an operation and then poll the page's address, text
// or bytes until the expected state appears. view_ is new for every test, while dir_ and the
// temp.html in it last for the whole run. The tests that need a MainWindow make their own and use
// its preview in place of view_.
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void normalisesLineBreaks_data();
    void normalisesLineBreaks();
    void documentHoldsTheNormalisedText_data();
    void documentHoldsTheNormalisedText();
    void textEndsAtFirstNul();
    void emptyTextGivesEmptyDocument();
    void oversizedTextFallsBackToBlankPage();
    // Must stay ahead of the tests that call writeFile(): Qt Test runs the slots in the order
    // declared here, dir_ is shared by them all, and this test expects it to hold no files.
    void loadingTextWritesNoFile();
    void sameFileShowsItsCurrentContent();
    void clearlistsShowsBlankPage();
    void lastOperationWins_data();
    void lastOperationWins();
    void windowStartsOnTheProjectsTemplate();
    void endedRendererIsSaidAndReloadShowsThePageAgain_data();
    void endedRendererIsSaidAndReloadShowsThePageAgain();
    void checkLineSaysThePreviewStoppedUntilItRunsAgain();
    void pageFileBeyondTheLimitIsSaidTooLargeWithoutLoadingIt_data();
    void pageFileBeyondTheLimitIsSaidTooLargeWithoutLoadingIt();

private:
    // Owned by the test: made in init(), deleted in cleanup().
    QWebEngineView* view_ = nullptr;
    // The blank in the folder's name is deliberate, as it makes every file test cover a path that
    // needs encoding in a URL. The folder is removed when the test object goes.
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/larkspan preview XXXXXX")};
};

void PreviewTest::init() {
    QVERIFY(dir_.isValid());
    view_ = new QWebEngineView;
    view_->resize(400, 300);
    view_->show();
    // Puts every test on the same known page and waits for it, so a late first load can't land in
    // the middle of a test. It also means that about:blank is the state before a test begins; a
    // test that expects a blank page has to show something else first.
    clearlists(view_);
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(view_), QStringLiteral("about:blank"), 15000);
}

void PreviewTest::cleanup() {
    // Dropping the view after each test also drops its pending loads and its page, so a renderer
    // ended by one test isn't met by the next.
    delete view_;
    view_ = nullptr;
}

void PreviewTest::normalisesLineBreaks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The last line is closed even when the text leaves it open; text that already ends in a break
    // gains no second one, as the rows below show.
    QTest::newRow("one line without break gains CR LF") << QByteArray("a") << QByteArray("a\r\n");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR only") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    // Only CR followed by LF counts as one break. Here LF ends the line "a", CR ends an empty
    // line, and "b" gets its closing CR LF.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("empty lines kept") << QByteArray("\n\na") << QByteArray("\r\n\r\na\r\n");
    // The length is given because the constructor would otherwise stop at the NUL itself and leave
    // nothing to test. Of the 7 bytes the first 3, "a\nb", count, and "b" is then closed like any
    // last line.
    QTest::newRow("text ends at NUL") << QByteArray("a\nb\0c\nd", 7) << QByteArray("a\r\nb\r\n");
    // With nothing before the NUL the result is empty, without the CR LF that an unfinished line
    // would gain.
    QTest::newRow("NUL first gives empty") << QByteArray("\0abc", 4) << QByteArray();
    // The byte FF can't occur in UTF-8, so this row would change if the text were decoded and
    // encoded again on its way.
    QTest::newRow("8-bit bytes unchanged")
        << QByteArray("\xc3\xa9\xff\n") << QByteArray("\xc3\xa9\xff\r\n");
}

void PreviewTest::normalisesLineBreaks() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(NormaliseLineBreaks(text), expected);
}

void PreviewTest::documentHoldsTheNormalisedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("LF separators become CR LF")
        << QByteArray("<html><body><pre>one\ntwo</pre>\n<p>mark-lf</p></body></html>")
        << QByteArray("<html><body><pre>one\r\ntwo</pre>\r\n<p>mark-lf</p></body></html>\r\n");
    // The final CR turns into CR LF and already closes the last line, so nothing more is added.
    QTest::newRow("CR separators become CR LF")
        << QByteArray("<html><body>\r<p>mark-cr</p></body></html>\r")
        << QByteArray("<html><body>\r\n<p>mark-cr</p></body></html>\r\n");
    QTest::newRow("refresh notice gains a final CR LF")
        << QByteArray("<html><body>Click \"Refresh\" to reload...</body></html>")
        << QByteArray("<html><body>Click \"Refresh\" to reload...</body></html>\r\n");
}

void PreviewTest::documentHoldsTheNormalisedText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    WBLoadHTML(view_, text);
    // Compares the document's source as the view received it. The page's DOM couldn't show this,
    // because the HTML parser turns CR LF into LF.
    QTRY_COMPARE_WITH_TIMEOUT(documentBytes(view_), expected, 15000);
    // The parser reads the CR LF pairs as line breaks: the <pre> keeps two lines.
    if (text.contains("<pre>")) {
        QCOMPARE(
            runJs(view_, QStringLiteral("document.querySelector('pre').textContent")).toString(),
            QStringLiteral("one\ntwo"));
    }
}

void PreviewTest::textEndsAtFirstNul() {
    // The 35 bytes are 17 before the NUL, the NUL, 16 after it and the literal's own terminator,
    // so the second paragraph really is in the array passed on.
    WBLoadHTML(view_, QByteArray("<p>before-nul</p>\0<p>after-nul</p>", 35));
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(view_).contains(QStringLiteral("before-nul")), 15000);
    QVERIFY(!previewBodyText(view_).contains(QStringLiteral("after-nul")));
}

void PreviewTest::emptyTextGivesEmptyDocument() {
    // Some text has to be showing first, or the empty body awaited below could be the one init()
    // left.
    WBLoadHTML(view_, QByteArray("<p>something-first</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(view_).contains(QStringLiteral("something-first")),
                             15000);
    WBLoadHTML(view_, QByteArray());
    // Both conditions are needed: about:blank has an empty body too, and only the data: address
    // shows that an empty document was loaded instead.
    QTRY_VERIFY_WITH_TIMEOUT(previewLocation(view_).startsWith(QLatin1String("data:")) &&
                                 previewBodyText(view_).isEmpty(),
                             15000);
    // Empty text stays empty, with no CR LF added. The address was checked above, so an empty
    // result can't mean a page of another kind.
    QCOMPARE(documentBytes(view_), QByteArray());
    // Not even a text node of white space may be left in the body.
    QCOMPARE(runJs(view_, QStringLiteral("document.body.childNodes.length")).toInt(), 0);
}

void PreviewTest::oversizedTextFallsBackToBlankPage() {
    // init() leaves the view on about:blank, so without this page the checks at the end would hold
    // before the oversized text had any effect.
    WBLoadHTML(view_, QByteArray("<p>before-oversized</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(view_).contains(QStringLiteral("before-oversized")),
                             15000);
    // The filler alone is 3,145,728 bytes, over the 2 MB that Qt WebEngine can show as a data:
    // URL. The expected result is a blank page, not the page before it.
    WBLoadHTML(view_, QByteArray("<p>") + QByteArray(3 * 1024 * 1024, 'x') + QByteArray("</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(view_), QStringLiteral("about:blank"), 15000);
    QCOMPARE(previewBodyText(view_), QString());
}

void PreviewTest::loadingTextWritesNoFile() {
    const QString besideExecutable =
        QCoreApplication::applicationDirPath() + QStringLiteral("/temp.html");
    // Removes a file that an earlier run may have left, so that one found afterwards can only come
    // from this load.
    QFile::remove(besideExecutable);
    WBLoadHTML(view_, QByteArray("<p>in-memory-only</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(view_).contains(QStringLiteral("in-memory-only")),
                             15000);
    QVERIFY(!QFile::exists(besideExecutable));
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

void PreviewTest::sameFileShowsItsCurrentContent() {
    // The folder's name holds blanks; the path goes to the view as it is.
    const QString path = dir_.filePath(QStringLiteral("temp.html"));
    QVERIFY(path.contains(QLatin1Char(' ')));
    writeFile(path, "<html><body><p>first-version</p></body></html>\r\n");
    ShowPreviewFile(view_, path);
    // Waiting for each version before writing the next makes sure the view has really shown the
    // old content and could have kept it in its cache.
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(view_), QStringLiteral("first-version"), 15000);

    writeFile(path, "<html><body><p>second-version</p></body></html>\r\n");
    ShowPreviewFile(view_, path);
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(view_), QStringLiteral("second-version"), 15000);

    // And a third time, straight after, to rule out an alternation between cache and file.
    writeFile(path, "<html><body><p>third-version</p></body></html>\r\n");
    ShowPreviewFile(view_, path);
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(view_), QStringLiteral("third-version"), 15000);
    // toLocalFile() decodes the address, turning %20 back into a blank, so it can be compared with
    // the plain path.
    QCOMPARE(QUrl(previewLocation(view_)).toLocalFile(), path);
}

void PreviewTest::clearlistsShowsBlankPage() {
    // Shown first because init() already left the view blank, and clearing a blank page would
    // prove nothing.
    WBLoadHTML(view_, QByteArray("<p>to-be-cleared</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(view_).contains(QStringLiteral("to-be-cleared")),
                             15000);
    clearlists(view_);
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(view_), QStringLiteral("about:blank"), 15000);
    QCOMPARE(previewBodyText(view_), QString());
}

// Each step is "html:<marker>", "file:<marker>" or "blank"; the last one must be what stays.
void PreviewTest::lastOperationWins_data() {
    // Each marker differs from the others in its row, so the text left in the view tells which
    // step it came from.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("text, file, text") << QStringList{
        QStringLiteral("html:a1"), QStringLiteral("file:a2"), QStringLiteral("html:a3")};
    QTest::newRow("file, text") << QStringList{QStringLiteral("file:b1"),
                                               QStringLiteral("html:b2")};
    QTest::newRow("text, file") << QStringList{QStringLiteral("html:c1"),
                                               QStringLiteral("file:c2")};
    QTest::newRow("file, text, blank") << QStringList{
        QStringLiteral("file:d1"), QStringLiteral("html:d2"), QStringLiteral("blank")};
    QTest::newRow("blank, text") << QStringList{QStringLiteral("blank"), QStringLiteral("html:e2")};
    QTest::newRow("blank, file") << QStringList{QStringLiteral("blank"), QStringLiteral("file:f2")};
    QTest::newRow("many texts") << QStringList{QStringLiteral("html:g1"), QStringLiteral("html:g2"),
                                               QStringLiteral("html:g3"), QStringLiteral("html:g4"),
                                               QStringLiteral("html:g5")};
    // Both steps write the same path, so the first load may find either content; only h2 may
    // remain.
    QTest::newRow("same file rewritten twice")
        << QStringList{QStringLiteral("file:h1"), QStringLiteral("file:h2")};
}

void PreviewTest::lastOperationWins() {
    QFETCH(QStringList, steps);
    // Something else is shown first, so the final state is a change.
    WBLoadHTML(view_, QByteArray("<p>start-marker</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(view_).contains(QStringLiteral("start-marker")),
                             15000);

    const QString path = dir_.filePath(QStringLiteral("temp.html"));
    // Nothing here waits for a step to finish, so the next operation can begin while the one
    // before is still loading. That overlap is what the test is about.
    for (const QString& step : steps) {
        if (step == QLatin1String("blank")) {
            clearlists(view_);
        } else if (step.startsWith(QLatin1String("html:"))) {
            // mid(5) drops the prefix, as "html:" and "file:" are both five characters: "html:a3"
            // gives a3.
            WBLoadHTML(view_, QStringLiteral("<p>%1</p>").arg(step.mid(5)).toUtf8());
        } else {
            writeFile(path, QStringLiteral("<p>%1</p>").arg(step.mid(5)).toUtf8());
            ShowPreviewFile(view_, path);
        }
    }

    const QString last = steps.last();
    // The text is compared whole, so a marker left over from another step fails it. A blank end
    // needs the address as well, because an empty document has no text either.
    auto lastIsShown = [&] {
        if (last == QLatin1String("blank")) {
            return previewLocation(view_) == QLatin1String("about:blank") &&
                   previewBodyText(view_).isEmpty();
        }
        return previewBodyText(view_) == last.mid(5);
    };
    QTRY_VERIFY_WITH_TIMEOUT(lastIsShown(), 15000);
    // It stays so: no earlier operation lands afterwards.
    QTest::qWait(400);
    // Checked again without polling: a QTRY macro would pass if the right page merely came back,
    // but here it must still be showing after the pause.
    QVERIFY(lastIsShown());
}

void PreviewTest::windowStartsOnTheProjectsTemplate() {
    // The Menu Items tab in front previews the list in the project's template.
    larkspan::ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The address is checked before the text, to show that the window previews its own file and
    // not text loaded from memory.
    QTRY_COMPARE_WITH_TIMEOUT(previewLocation(window.preview()),
                              QUrl::fromLocalFile(window.previewFilePath()).toString(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(window.preview()).trimmed(), QStringLiteral("Home"),
                              15000);
}

void PreviewTest::endedRendererIsSaidAndReloadShowsThePageAgain_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("problem");
    // The expected wording comes from describe() with the status and exit code the row should
    // produce; 9 is the number of SIGKILL. A change of wording there needs no change here.
    QTest::newRow("killed by a signal")
        << QStringLiteral("kill")
        << RendererWatch::describe(QWebEnginePage::KilledTerminationStatus, 9);
    QTest::newRow("crashed") << QStringLiteral("crash")
                             << RendererWatch::describe(QWebEnginePage::CrashedTerminationStatus,
                                                        0);
}

void PreviewTest::endedRendererIsSaidAndReloadShowsThePageAgain() {
    QFETCH(QString, how);
    QFETCH(QString, problem);
    // The watch and both spies exist before the first load, so the counts below cover everything
    // from that load on.
    auto* watch = new RendererWatch(view_);
    QSignalSpy stopped(watch, &RendererWatch::stopped);
    QSignalSpy running(watch, &RendererWatch::running);
    const QString path = dir_.filePath(QStringLiteral("temp.html"));
    writeFile(path, "<p>the menu page</p>");
    ShowPreviewFile(view_, path);
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(view_), QStringLiteral("the menu page"), 15000);

    endRenderer(view_, how);
    // The end of the process is reported through the event loop, so the signal has to be waited
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 15000);
    QVERIFY(watch->isStopped());
    QCOMPARE(watch->problem(), problem);
    // Said in the view itself, in place of the grey of a dead page.
    QTRY_VERIFY_WITH_TIMEOUT(
        previewBodyText(view_).startsWith(QStringLiteral("The preview stopped: ") + problem +
                                          QStringLiteral(". Reload")),
        15000);

    pressReload(view_);
    QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(view_), QStringLiteral("the menu page"), 15000);
    // The location keeps the folder's blank as %20. FullyEncoded writes it the same way, while the
    // default toString() would give a plain blank and never match.
    QCOMPARE(previewLocation(view_), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    // A count of one since before the first load means that neither that load nor the stop page
    // was announced as running, only the return after the stop.
    QTRY_COMPARE_WITH_TIMEOUT(running.count(), 1, 15000);
    QVERIFY(!watch->isStopped());
    QVERIFY(watch->problem().isEmpty());
}

void PreviewTest::checkLineSaysThePreviewStoppedUntilItRunsAgain() {
    larkspan::ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showPage(window.templatePage("horizontal"));
    // Waits until the page is up, so there is a live renderer showing the menu when it is ended
    // below.
    QTRY_VERIFY_WITH_TIMEOUT(previewBodyText(window.preview()).contains(QStringLiteral("Home")),
                             15000);
    QLabel* line = window.checkLine();
    QCOMPARE(line->text(), QStringLiteral("No problems found"));

    endRenderer(window.preview(), QStringLiteral("kill"));
    // The stop message goes in front and the result of the code checks is kept behind it, so the
    // line still says that the code itself had no problems.
    const QString stopped = QStringLiteral("The preview stopped: ") +
                            RendererWatch::describe(QWebEnginePage::KilledTerminationStatus, 9) +
                            QStringLiteral(". The code checks found no problems.");
    QTRY_COMPARE_WITH_TIMEOUT(line->text(), stopped, 15000);
    // A rebuild meanwhile keeps saying so until a page shows again.
    pressReload(window.preview());
    // The line goes back to its earlier text once the page shows again, without the item list or
    // the template being touched.
    QTRY_COMPARE_WITH_TIMEOUT(line->text(), QStringLiteral("No problems found"), 15000);
    QVERIFY(previewBodyText(window.preview()).contains(QStringLiteral("Home")));
}

void PreviewTest::pageFileBeyondTheLimitIsSaidTooLargeWithoutLoadingIt_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("loaded");
    // The limit itself is still allowed; the first size refused is one byte above it.
    QTest::newRow("at the limit") << larkspan::preview::kMaxPreviewFileBytes << true;
    QTest::newRow("one byte more") << larkspan::preview::kMaxPreviewFileBytes + 1 << false;
}

void PreviewTest::pageFileBeyondTheLimitIsSaidTooLargeWithoutLoadingIt() {
    QFETCH(qint64, size);
    QFETCH(bool, loaded);
    // A page quick to load whatever its size: a paragraph, then a comment filling the rest.
    QByteArray page("<p>big page</p><!--");
    // The opening is 19 bytes and the closing "-->" takes 3, so the filler is size minus 22. It is
    // all x, so nothing in it can end the comment early.
    page.append(QByteArray(size - page.size() - 3, 'x'));
    page.append("-->");
    QCOMPARE(page.size(), size);
    const QString path = dir_.filePath(QStringLiteral("temp.html"));
    writeFile(path, page);
    ShowPreviewFile(view_, path);
    if (loaded) {
        // Reading a page of the largest size allowed gets 60 seconds in all, against the 15 used
        // for the small pages.
        QTRY_COMPARE_WITH_TIMEOUT(previewBodyText(view_, 30000), QStringLiteral("big page"), 60000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        previewBodyText(view_).contains(QStringLiteral("Too large to preview")), 15000);
    // Both figures read 8.0 MB because the file is one byte over the limit, which is lost when
    // rounding to one decimal.
    QVERIFY(
        previewBodyText(view_).contains(QStringLiteral("This menu's page is 8.0 MB; the preview "
                                                       "shows pages up to 8.0 MB.")));
    // A file: address here would mean that the page had been loaded after all; the notice has to
    // come from somewhere other than the file.
    QVERIFY(!previewLocation(view_).startsWith(QStringLiteral("file:")));
}

LARKSPAN_UI_TEST_MAIN(PreviewTest)
#include "preview_test.moc"
