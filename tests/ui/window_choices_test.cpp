// The project's template as a deliberate choice, the live preview, the preview's links and
// drops, and the details of the settings fields: with real key and mouse events.

#include "fake_browser_launcher.h"
#include "project_window_support.h"
#include "ui/code_page.h"
#include "ui/web_links.h"
#include "ui/window_preview_file.h"

#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using larkspan::test::GuardedWindow;

namespace {

// How long a page may take to show in a window whose renderer is starting.
constexpr int kRendererStartMs = 30000;

// Kept as std::string because template ids are passed and compared in that type, as with
// projectTemplateId().
const std::string kDropdown = "dropdown";

// Joins a template id and a field key into the object name a settings field is found by:
// "dropdown" and "backgroundColor" give "dropdown_backgroundColor". The key is read as Latin-1,
// the id as UTF-8.
QString fieldName(const std::string& templateId, const char* field) {
    return QString::fromStdString(templateId) + QLatin1Char('_') + QLatin1String(field);
}

} // namespace

// Qt Test runs the private slots as tests and wraps each one, and each data row, in init() and
// cleanup(), so a test starts with a window of its own. A slot ending in _data supplies the rows
// for the slot of the same name without the suffix. The helpers under plain private are not slots
// and so are not run as tests.
class WindowChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theTemplateChangesOnlyByChoice_data();
    void theTemplateChangesOnlyByChoice();
    void typingAColourShowsItLiveInOneRebuild();
    void keysThatChangeNothingKeepThePreview();
    void liveRebuildsKeepTheScrollPosition();
    void livePreviewOffShowsTheNoticeAndIsRemembered();
    void previewLinksNeverLeaveThePage_data();
    void previewLinksNeverLeaveThePage();
    void aProjectDroppedOnThePreviewOpens();
    void theColourDialogOpensOnTheFieldsColour();
    void undoEntriesNameTheFieldsLabel();
    void theWheelLeavesAnUnfocusedDropDownAlone();
    void theBannerFollowsADarkPalette();
    void aBrowserThatDoesNotStartIsReported();
    void twoWindowsShowTheirOwnPreviews();
    void pageFilesOfEndedProcessesAreRemoved();

private:
    // Asks the current window on each call, so a test that replaces the window gets the new one's
    // page.
    larkspan::ui::TemplatePage* page(const std::string& id) const {
        return window->form->templatePage(id);
    }
    void showPage(const std::string& id) { window->form->showPage(page(id)); }
    // Asks the page itself by script. A time-out gives an invalid QVariant, which reads as 0, so a
    // caller that expects a scrolled page fails instead of passing by accident.
    int previewScrollY() const {
        return larkspan::test::runJs(window->form->preview(), QStringLiteral("window.scrollY"))
            .toInt();
    }

    std::unique_ptr<GuardedWindow> window;
    // Addresses handed to the web link hook, in order. The hook set in init() appends to it and
    // the link test compares the whole list, so a link opened twice fails as well.
    QStringList opened;
};

// Builds the state the tests rely on: link hook set, fresh window, live preview on, window active.
// The hook goes in before the window exists, so an address opened from the very start is recorded.
void WindowChoicesTest::init() {
    opened.clear();
    larkspan::ui::setWebLinkHook([this](const QString& address) { opened << address; });
    window = std::make_unique<GuardedWindow>();
    // The toggle is remembered from one window to the next, so it is set here instead of relying
    // on how the previous test left it.
    window->find<QAction>("ViewLivePreview")->setChecked(true);
    window->form->activateWindow();
    // Focus changes and shortcuts work only in the active window; without this wait, the key
    // events that follow could go unanswered.
    QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
}

// The window goes first, while the hook is still set; the hook captures this object and is removed
// afterwards.
void WindowChoicesTest::cleanup() {
    window.reset();
    larkspan::ui::setWebLinkHook({});
}

// Each row gives key steps, the template expected at the end and the number of undo entries. Zero
// entries also means the window must stay unmodified.
void WindowChoicesTest::theTemplateChangesOnlyByChoice_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("chosen"); // the project's template afterwards
    QTest::addColumn<int>("undoSteps");
    // Steps: "next"/"previous" are Ctrl+Tab and Ctrl+Shift+Tab, "type" types into the page in
    // front, "refresh" presses F5, "use" presses Ctrl+U (Use for This Project).
    QTest::newRow("Ctrl+Tab through every tab") << QStringLiteral("next next next next next next "
                                                                  "next next")
                                                << QStringLiteral("horizontal") << 0;
    // The starting tab lies one before the Horizontal page, as the last row shows with "next use".
    // From there, three steps back reach Jump Menu, four Drop-down Menu and five Navigation Bar.
    QTest::newRow("Ctrl+Shift+Tab back through them")
        << QStringLiteral("previous previous previous previous") << QStringLiteral("horizontal")
        << 0;
    // One edit on a page that is not the project's leaves two undo entries, where F5 or Ctrl+U
    // leaves one. The two closing "next" steps show that moving to other tabs does not take the
    // choice back.
    QTest::newRow("typing on the Drop-down Menu page")
        << QStringLiteral("previous previous previous previous type next next")
        << QStringLiteral("dropdown") << 2;
    QTest::newRow("F5 on the Jump Menu page")
        << QStringLiteral("previous previous previous refresh previous")
        << QStringLiteral("jumpmenu") << 1;
    QTest::newRow("Ctrl+U on the Navigation Bar page")
        << QStringLiteral("previous previous previous previous previous use next next")
        << QStringLiteral("navbar") << 1;
    QTest::newRow("Ctrl+U where the page is the project's already")
        << QStringLiteral("next use") << QStringLiteral("horizontal") << 0;
}

// Replays the row's steps as key events, then checks the template, the undo count and the modified
// mark together. An unknown step word would be skipped silently, so new words need a branch here.
void WindowChoicesTest::theTemplateChangesOnlyByChoice() {
    QFETCH(QString, steps);
    QFETCH(QString, chosen);
    QFETCH(int, undoSteps);
    larkspan::ui::MainWindow& form = *window->form;
    QWidget* keys = &form;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("next")) {
            QTest::keyClick(keys, Qt::Key_Tab, Qt::ControlModifier);
        } else if (step == QLatin1String("previous")) {
            // Qt reports Tab with Shift held as Key_Backtab, so the event has to carry that key
            // and not Key_Tab.
            QTest::keyClick(keys, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (step == QLatin1String("refresh")) {
            QTest::keyClick(keys, Qt::Key_F5);
        } else if (step == QLatin1String("use")) {
            QTest::keyClick(keys, Qt::Key_U, Qt::ControlModifier);
        } else if (step == QLatin1String("type")) {
            // Takes the first colour field on the page in front. The step needs a page that has
            // one; otherwise the check below ends the test.
            auto* field = window->tabs()->currentWidget()->findChild<larkspan::ui::ColorField*>();
            QVERIFY(field != nullptr);
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("0"));
            // Tab moves the focus out of the field, so the edit is finished before the next step
            // changes the page.
            QTest::keyClick(field, Qt::Key_Tab);
        }
    }
    // The window's own answer and the project data must name the same template; a choice stored in
    // just one of them would fail here.
    QCOMPARE(QString::fromStdString(form.projectTemplateId()), chosen);
    QCOMPARE(QString::fromStdString(form.project().templateId), chosen);
    QCOMPARE(window->undo()->count(), undoSteps);
    QCOMPARE(form.isWindowModified(), undoSteps > 0);
    // The code page's title is compared only for rows that change something. It must read as the
    // template's title followed by " code".
    if (undoSteps > 0) {
        QCOMPARE(form.codePage()->shownTemplate(),
                 QString::fromStdString(larkspan::FindTemplate(chosen.toStdString())->title()) +
                     QStringLiteral(" code"));
        // Undoing every step gives back the first template and clears the mark.
        for (int i = 0; i < undoSteps; ++i) {
            window->undo()->undo();
        }
        QCOMPARE(form.projectTemplateId(), std::string("horizontal"));
        QVERIFY(!form.isWindowModified());
    }
}

// Types seven characters and expects one rebuild for all of them, then follows the colour through
// the page file, the drawn preview and the head code.
void WindowChoicesTest::typingAColourShowsItLiveInOneRebuild() {
    larkspan::ui::MainWindow& form = *window->form;
    showPage(kDropdown);
    // The markup, not the text shown: in a narrow window the list is folded behind its toggle.
    QTRY_VERIFY(larkspan::test::previewHtml(form.preview()).contains(QStringLiteral("Home")));
    auto* field = window->find<QLineEdit>(fieldName(kDropdown, "backgroundColor"));
    // Counted after the page has been shown, so the rebuild for showing it is not mistaken for the
    // one caused by typing.
    const int before = form.rebuildCount();
    field->setFocus();
    field->selectAll();
    // Typed at once, well within one pause.
    QTest::keyClicks(field, QStringLiteral("#123456"));
    // Compared without waiting: typing alone must choose the template, before any later rebuild.
    QCOMPARE(form.projectTemplateId(), kDropdown);
    QTRY_VERIFY(larkspan::test::fileBytes(larkspan::test::previewFile()).find("#123456") !=
                std::string::npos);
    // Seven key presses, one more rebuild. A rebuild for each key would give before + 7.
    QCOMPARE(form.rebuildCount(), before + 1);
    // The preview draws the new colour: the bar paints it, its entries lie over it.
    const QString background =
        QStringLiteral("getComputedStyle(document.querySelector('nav')).backgroundColor");
    // The browser reports computed colours in decimal: 0x12 is 18, 0x34 is 52 and 0x56 is 86.
    QTRY_COMPARE(larkspan::test::runJs(form.preview(), background).toString(),
                 QStringLiteral("rgb(18, 52, 86)"));
    QVERIFY(window->headView->text().contains(QStringLiteral("#123456")));
}

// Sends keys that move the cursor or the focus without editing, and checks that there is no page
// load, no rebuild and no modified mark.
void WindowChoicesTest::keysThatChangeNothingKeepThePreview() {
    larkspan::ui::MainWindow& form = *window->form;
    window->trigger("MenuSettings1");
    QTRY_VERIFY(larkspan::test::previewBodyText(form.preview()).contains(QStringLiteral("Home")));
    const int before = form.rebuildCount();
    // Created once the page is shown, so its first load is not counted.
    QSignalSpy loads(form.preview(), &QWebEngineView::loadStarted);
    auto* field = window->find<QLineEdit>("LabeledEdit1");
    field->setFocus();
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Tab,
                              Qt::Key_Backtab, Qt::Key_Shift}) {
        // Sent to whichever widget has the focus now, because Tab moves it on and Backtab then has
        // to start from the new place.
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // A rebuild would come one pause after a key. Waiting two pauses gives a wrongly started one
    // time to show up in the counts below.
    QTest::qWait(2 * larkspan::ui::MainWindow::kLivePreviewPauseMs);
    QCOMPARE(loads.count(), 0);
    QCOMPARE(form.rebuildCount(), before);
    QVERIFY(larkspan::test::previewBodyText(form.preview()).contains(QStringLiteral("Home")));
    QVERIFY(!form.isWindowModified());
}

// Scrolls a long list, changes a colour and expects the same scroll position in the rebuilt page.
void WindowChoicesTest::liveRebuildsKeepTheScrollPosition() {
    larkspan::ui::MainWindow& form = *window->form;
    larkspan::MenuItemList items;
    // Two hundred entries make the page much taller than the view, so there is room to scroll. The
    // last caption, "Entry 199", later tells that the whole list has arrived.
    for (int i = 0; i < 200; ++i) {
        items.Append({"Entry " + std::to_string(i), "/" + std::to_string(i)});
    }
    form.itemsPage()->setItems(items);
    window->trigger("VerticalMenu1");
    QTRY_VERIFY(larkspan::test::previewBodyText(form.preview()).contains(QStringLiteral("199")));
    larkspan::test::runJs(form.preview(), QStringLiteral("window.scrollTo(0, 900)"));
    QTRY_VERIFY(previewScrollY() > 800);
    // The position really reached is kept and compared later, so the test does not depend on
    // landing at exactly 900.
    const int scrolled = previewScrollY();
    QSignalSpy loaded(&form, &larkspan::ui::MainWindow::previewShown);
    auto* field = window->find<QLineEdit>("LabeledEdit7");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("#ABCDEF"));
    // These waits must come before the scroll check. The old page still stands at the old
    // position, so comparing too early would pass without any rebuild.
    QTRY_VERIFY(!loaded.isEmpty());
    QTRY_VERIFY(larkspan::test::previewHtml(form.preview()).contains(QStringLiteral("#ABCDEF")));
    // Retried, because the position may be restored a little after the new markup is there.
    QTRY_COMPARE(previewScrollY(), scrolled);
}

// With the toggle off, an edit must bring up the notice instead of a new preview, while F5 still
// rebuilds at once. A second window then checks that the setting was kept.
void WindowChoicesTest::livePreviewOffShowsTheNoticeAndIsRemembered() {
    QAction* live = window->find<QAction>("ViewLivePreview");
    QVERIFY(live->isCheckable());
    live->setChecked(false);
    window->trigger("MenuSettings1");
    auto* field = window->find<QLineEdit>("LabeledEdit1");
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("0"));
    QTRY_COMPARE(larkspan::test::previewBodyText(window->form->preview()),
                 QStringLiteral("Click \"Refresh\" to reload..."));
    // F5 is Refresh.
    const int before = window->form->rebuildCount();
    QTest::keyClick(window->form.get(), Qt::Key_F5);
    QCOMPARE(window->form->rebuildCount(), before + 1);

    // A new window starts with the toggle as it was left.
    window.reset();
    // The first window is gone by now, so the new one can know the toggle's state only from what
    // was remembered.
    window = std::make_unique<GuardedWindow>();
    QVERIFY(!window->find<QAction>("ViewLivePreview")->isChecked());
    // Puts the remembered setting back to on, as the other tests use it.
    window->find<QAction>("ViewLivePreview")->setChecked(true);
}

// Only the http and https rows expect an address in the hook's list. The site path and the mailto
// link must merely be named in the status bar.
void WindowChoicesTest::previewLinksNeverLeaveThePage_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opensInTheBrowser");
    QTest::newRow("https") << QStringLiteral("https://example.org/a") << true;
    QTest::newRow("http") << QStringLiteral("http://example.org/b") << true;
    QTest::newRow("a site path") << QStringLiteral("/products") << false;
    QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.org") << false;
}

// Clicks a real link in the drawn page. Whatever its kind, the preview must still show its own
// page file afterwards.
void WindowChoicesTest::previewLinksNeverLeaveThePage() {
    QFETCH(QString, link);
    QFETCH(bool, opensInTheBrowser);
    larkspan::ui::MainWindow& form = *window->form;
    larkspan::MenuItemList items;
    items.Append({"Away", link.toStdString()});
    form.itemsPage()->setItems(items);
    window->trigger("MenuSettings1");
    const QString page = QUrl::fromLocalFile(larkspan::test::previewFile()).toString();
    QTRY_COMPARE(larkspan::test::previewLocation(form.preview()), page);
    // The address can be right before the menu is in the document, so the click waits until links
    // exist.
    QTRY_VERIFY(larkspan::test::runJs(form.preview(),
                                      QStringLiteral("document.querySelectorAll('a').length"))
                    .toInt() > 0);
    // A click on the link, where it is drawn.
    const QVariant where = larkspan::test::runJs(
        form.preview(),
        QStringLiteral("(() => { const r = [...document.querySelectorAll('a')].find("
                       "a => a.textContent.includes('Away')).getBoundingClientRect(); "
                       "return [r.x + r.width / 2, r.y + r.height / 2]; })()"));
    // The script returns an array of x and y, the middle of the link. A script that times out
    // gives an empty list, and the size check stops the test before the elements are read.
    const QVariantList point = where.toList();
    QCOMPARE(point.size(), 2);
    // QWebEngineView passes input to an inner widget, its focus proxy. Mouse events sent to the
    // view itself would not reach the page.
    QWidget* surface = form.preview()->focusProxy();
    QVERIFY(surface != nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(point[0].toInt(), point[1].toInt()));
    QTRY_VERIFY(!form.statusBar()->currentMessage().isEmpty());
    QVERIFY2(form.statusBar()->currentMessage().contains(QUrl(link).toString()),
             qPrintable(form.statusBar()->currentMessage()));
    // A navigation would start after the click has been handled, so a short wait lets it show
    // before the address is compared again.
    QTest::qWait(300);
    QCOMPARE(larkspan::test::previewLocation(form.preview()), page);
    QCOMPARE(opened, opensInTheBrowser ? QStringList{QUrl(link).toString()} : QStringList{});
}

// Drops a project file on the preview while the window has unsaved changes, and checks that one
// question is asked and the file then becomes the open project.
void WindowChoicesTest::aProjectDroppedOnThePreviewOpens() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dropped.larkspan.json"));
    larkspan::Project project = larkspan::DefaultProject();
    project.items.Append({"Dropped", "/dropped"});
    larkspan::SaveProject(QFile::encodeName(path).toStdString(), project);
    // Unsaved changes first: the question comes, and Discard lets the project open.
    window->trigger("MenuSettings1");
    auto* field = window->find<QLineEdit>("LabeledEdit1");
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("0"));
    QTRY_VERIFY(window->form->isWindowModified());
    // Set before the drop, since the question comes up as a result of it and the test could not
    // answer later.
    window->answer = QMessageBox::Discard;

    QWidget* target = window->form->preview()->focusProxy();
    QVERIFY(target != nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    // A drop follows an accepted drag-enter, as in a real drag. Both events hold a plain pointer
    // to data, which therefore has to outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // The default project's single item plus "Dropped" makes two. Retried, because opening may
    // finish after the drop event returns.
    QTRY_COMPARE(window->items().size(), std::size_t(2));
    QCOMPARE(window->items().back().caption, std::string("Dropped"));
    QCOMPARE(window->questions.size(), 1);
    QCOMPARE(window->session()->filePath(), path);
}

void WindowChoicesTest::theColourDialogOpensOnTheFieldsColour() {
    showPage(kDropdown);
    auto* field = window->find<larkspan::ui::ColorField>(fieldName(kDropdown, "textColor"));
    field->setText(QStringLiteral("#336699"));
    QColor shownColour;
    QString title;
    // The watcher must be running before the click: the dialog's own event loop blocks mouseClick
    // until the dialog is closed.
    QPointer<QTimer> watch = larkspan::test::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (dialog != nullptr) {
            shownColour = dialog->currentColor();
            title = dialog->windowTitle();
        }
        // Outside the cast's check, so a modal window of another kind is closed too and cannot
        // block the test.
        modal->close();
    });
    QTest::mouseClick(field->button(), Qt::LeftButton);
    // Ends a watcher that is still waiting, before the locals it refers to go out of scope. If the
    // timer is already gone, the QPointer is null and the delete does nothing.
    delete watch;
    QCOMPARE(shownColour, QColor(0x33, 0x66, 0x99));
    QCOMPARE(title, QStringLiteral("Select Color: Text color"));
    // Closing the dialog without accepting a colour must leave the field as it was.
    QCOMPARE(field->text(), QStringLiteral("#336699"));
}

// An undo entry must carry the wording a user sees, "Font family", and not the key "fontFamily".
// Return ends each edit so that its entry exists when it is read.
void WindowChoicesTest::undoEntriesNameTheFieldsLabel() {
    showPage(kDropdown);
    auto* font = qobject_cast<QComboBox*>(page(kDropdown)->fieldControl("fontFamily"));
    QVERIFY(font != nullptr);
    font->setFocus();
    font->lineEdit()->selectAll();
    QTest::keyClicks(font, QStringLiteral("serif"));
    QTest::keyClick(font, Qt::Key_Return);
    QCOMPARE(window->undo()->undoText(), QStringLiteral("Change Font family"));
    window->trigger("MenuSettings1");
    auto* background = window->find<QLineEdit>("LabeledEdit1");
    background->setFocus();
    QTest::keyClicks(background, QStringLiteral("0"));
    QTest::keyClick(background, Qt::Key_Return);
    // The caption "Background:" names the field as screen readers do.
    QCOMPARE(window->undo()->undoText(), QStringLiteral("Change Background color"));
}

// Scrolling over a drop-down that lacks the focus must change neither its choice nor the focus.
void WindowChoicesTest::theWheelLeavesAnUnfocusedDropDownAlone() {
    window->trigger("MenuSettings1");
    auto* box = window->find<QComboBox>("ComboBox4");
    window->find<QLineEdit>("LabeledEdit1")->setFocus();
    QVERIFY(!box->hasFocus());
    const QString before = box->currentText();
    const QPointF at = box->rect().center();
    // An angle delta of -120 is one notch of an ordinary wheel, turned down, which would normally
    // select the next entry.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentText(), before);
    QVERIFY(!box->hasFocus());
}

void WindowChoicesTest::aBrowserThatDoesNotStartIsReported() {
    // The desktop's opener, not the test's hook, this time: it finds no browser (xdg-open's
    // code 3).
    // Help then tries the user guide installed with the program, which does not open either.
    larkspan::ui::setWebLinkHook({});
    larkspan::ui::setOfflineHook([] { return false; });
    const larkspan::test::FakeBrowserLauncher launcher(3);
    // An older message is cleared, so the one awaited below must come from this attempt.
    window->form->statusBar()->clearMessage();
    window->trigger("HelpOnline1");
    const QString guide = larkspan::ui::LocalGuidePath();
    QVERIFY(!guide.isEmpty());
    // The message names the guide and not the online address, because it reports the second
    // attempt, the last one made.
    QTRY_COMPARE(window->form->statusBar()->currentMessage(),
                 QStringLiteral("No web browser could be started to open %1 (xdg-open ended "
                                "with code 3)")
                     .arg(guide));
    // Both attempts must have reached the launcher, online help first and then the guide as a file
    // address.
    QCOMPARE(launcher.calls(), (QStringList{larkspan::ui::onlineHelpAddress(),
                                            QUrl::fromLocalFile(guide).toString()}));
    larkspan::ui::setOfflineHook({});
}

// The banner is navy under the starting palette, which would be hard to read on a dark window.
// With a dark palette it must take the palette's own text colour, without waiting.
void WindowChoicesTest::theBannerFollowsADarkPalette() {
    auto* banner = window->find<QLabel>("Panel1");
    QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QPalette dark = window->form->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    window->form->setPalette(dark);
    QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(0xEE, 0xEE, 0xEE));
}

// Needs only the class definition above, so it can stand before the last two test bodies. The
// settings folder is cleared once per run, not per test, so remembered settings do pass between
// tests.
LARKSPAN_UI_TEST_MAIN(WindowChoicesTest)
// Two windows of one process on two projects: each writes a page file of its own, in the same
// folder, and its preview shows its own items only; a closed window's file goes with it.
void WindowChoicesTest::twoWindowsShowTheirOwnPreviews() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Writes a project file with one item, whose caption later tells which window's project a page
    // came from, and returns its path.
    const auto project = [&](const char* name, const char* caption) {
        const QString path = folder.filePath(QLatin1String(name));
        larkspan::test::writeFile(
            path, QStringLiteral("{\"template\": \"horizontal\", \"items\": [{\"caption\": "
                                 "\"%1\", \"link\": \"/\"}]}\n")
                      .arg(QLatin1String(caption))
                      .toUtf8());
        return path;
    };
    QVERIFY(window->form->session()->openFile(project("first.larkspan.json", "FirstOnly")));
    auto second = std::make_unique<GuardedWindow>();
    QVERIFY(second->session()->openFile(project("second.larkspan.json", "SecondOnly")));
    const QString firstFile = window->form->previewFilePath();
    const QString secondFile = second->form->previewFilePath();
    QVERIFY(firstFile != secondFile);
    // Sharing one folder is what makes the different file names matter: with equal names, the
    // window writing last would replace the other's page.
    QCOMPARE(QFileInfo(firstFile).absolutePath(), QFileInfo(secondFile).absolutePath());

    // The second window previews last, then the first: neither page is the other's. A second
    // window starts a renderer of its own, which takes longer on a busy machine.
    second->form->showPage(second->form->templatePage("horizontal"));
    QTRY_VERIFY_WITH_TIMEOUT(larkspan::test::previewBodyText(second->form->preview())
                                 .contains(QStringLiteral("SecondOnly")),
                             kRendererStartMs);
    showPage("horizontal");
    QTRY_VERIFY_WITH_TIMEOUT(larkspan::test::previewBodyText(window->form->preview())
                                 .contains(QStringLiteral("FirstOnly")),
                             kRendererStartMs);
    // Reloading from the file shows the same, as a renderer's restart would: the text is read
    // once the reload has finished, not while the old document is still shown.
    const auto reloaded = [](QWebEngineView* view) {
        // The spy exists before reload() is called, so the signal cannot be missed. The result is
        // true only when the load ends in time and loadFinished itself reports success.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        view->reload();
        return finished.wait(kRendererStartMs) && finished.last().at(0).toBool();
    };
    QVERIFY(reloaded(window->form->preview()));
    const QString firstText = larkspan::test::previewBodyText(window->form->preview());
    QVERIFY2(firstText.contains(QStringLiteral("FirstOnly")), qPrintable(firstText));
    QVERIFY(!firstText.contains(QStringLiteral("SecondOnly")));
    QVERIFY(reloaded(second->form->preview()));
    const QString secondText = larkspan::test::previewBodyText(second->form->preview());
    QVERIFY2(secondText.contains(QStringLiteral("SecondOnly")), qPrintable(secondText));
    QVERIFY(!secondText.contains(QStringLiteral("FirstOnly")));
    QVERIFY(larkspan::test::fileBytes(firstFile).find("FirstOnly") != std::string::npos);
    QVERIFY(larkspan::test::fileBytes(secondFile).find("SecondOnly") != std::string::npos);

    // Destroying the window must remove its page file at once and leave the other window's file in
    // place.
    second.reset();
    QVERIFY(!QFileInfo::exists(secondFile));
    QVERIFY(QFileInfo::exists(firstFile));
}

// A page file whose process has ended is removed; those of running processes, and files that
// are no window's page file, stay.
void WindowChoicesTest::pageFilesOfEndedProcessesAreRemoved() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A child that exits at once gives a process id that really belonged to a process and has now
    // ended. It leaves through _exit, so none of the parent's exit handlers or Qt clean-up run in
    // the copy.
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    QVERIFY(ended > 0);
    int status = 0;
    // Until it is waited for, an ended child stays in the process table and its id can still look
    // alive.
    QCOMPARE(::waitpid(ended, &status, 0), ended);
    // Page files are named temp-, process id, dash, number. With an ended process 4242, both
    // temp-4242-1.html and temp-4242-12.html have to go, so a number of several digits counts too.
    const QString endedFile = QStringLiteral("temp-%1-1.html").arg(ended);
    const QString endedSecond = QStringLiteral("temp-%1-12.html").arg(ended);
    // The parent process is running and is not this one, so its file shows that other live
    // processes are respected.
    const QString running = QStringLiteral("temp-%1-1.html").arg(::getppid());
    const QString own = QStringLiteral("temp-%1-3.html").arg(::getpid());
    // Near misses: no process id, no second number, a letter in place of the number, and another
    // prefix. Three of them carry the ended id, so only the shape of the name keeps them.
    const QStringList others = {
        QStringLiteral("temp.html"), QStringLiteral("temp-%1.html").arg(ended),
        QStringLiteral("temp-%1-x.html").arg(ended), QStringLiteral("page-%1-1.html").arg(ended)};
    for (const QString& name : QStringList{endedFile, endedSecond, running, own} + others) {
        larkspan::test::writeFile(folder.filePath(name), "<p>page</p>");
    }
    larkspan::ui::WindowPreviewFile::removeLeftovers(
        QFile::encodeName(folder.path()).toStdString());
    QStringList expected = QStringList{running, own} + others;
    // The folder listing comes sorted by name, so the expected names are sorted as well before the
    // lists are compared.
    expected.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
}

#include "window_choices_test.moc"
