// On a real X server with a window manager (ctest starts Xvfb and openbox): the window's layout
// as the screen holds it, on a 1024 x 768 screen with the window maximised and on a 1600 x 1000
// screen at twice the scale. The window opens with the room beyond the settings' own height
// for the preview, no part lies over another, the pages scroll where they are short, every
// button of the item list is reached by the keyboard and the mouse, and the native window is
// made once.

#include "pages_test_support.h"
#include "ui/audit_panel.h"
#include "ui/items_page.h"
#include "ui/preview_pane.h"
#include "ui/remembered_state.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using larkspan::test::ShownWindow;

namespace {

// The widget's place in the window, from the screen's point of view.
QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The first pair of shown widgets whose places on the screen meet, or "" when none do.
QString overlap(const QList<QWidget*>& widgets) {
    for (int i = 0; i < widgets.size(); ++i) {
        for (int j = i + 1; j < widgets.size(); ++j) {
            if (widgets[i]->isVisible() && widgets[j]->isVisible() &&
                onScreen(widgets[i]).intersects(onScreen(widgets[j]))) {
                return widgets[i]->objectName() + QStringLiteral(" and ") +
                       widgets[j]->objectName();
            }
        }
    }
    return {};
}

} // namespace

class WindowLayoutScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheRoomForThePreview();
    void theNativeWindowIsMadeOnce();
    void everyPageFitsOrScrolls();
    void theListsButtonsAreReached();
    void hidingThePanelGivesItsRoomToThePreview();

private:
    QWidget* find(const char* name) const { return window->find(name); }
    // Maximised on the small screen, as opened elsewhere; settled once the window manager has
    // placed it.
    bool maximise() const {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen->devicePixelRatio() == 1.0 && screen->size().width() <= 1024;
    }
    // The parts of the window one under another.
    QList<QWidget*> parts() const {
        return {find("Panel1"), find("SettingsScroll"), find("GroupBox1"),
                window->form->auditPanel(), find("Panel2")};
    }
    void setPanel(bool shown) const {
        auto* action = window->form->findChild<QAction*>(QStringLiteral("ViewAccessibilityPanel"));
        if (action->isChecked() != shown) {
            action->trigger();
        }
        QTRY_COMPARE(window->form->auditPanel()->isVisible(), shown);
    }

    QTemporaryDir runtimeFolder;
    std::unique_ptr<ShownWindow> window;
};

void WindowLayoutScreenTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Windows of tests beside this one take no window places it counts on.
    QVERIFY(runtimeFolder.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
}

void WindowLayoutScreenTest::init() {
    // Each window opens as the first one ever: nothing remembered.
    QFile::remove(larkspan::ui::RememberedState::filePath());
    window = std::make_unique<ShownWindow>();
    if (maximise()) {
        window->form->showMaximized();
        const QRect available = window->form->screen()->availableGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(window->form->isMaximized() &&
                                     window->form->frameGeometry().width() == available.width(),
                                 30000);
    }
    window->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
}

void WindowLayoutScreenTest::cleanup() {
    window.reset();
}

void WindowLayoutScreenTest::opensWithTheRoomForThePreview() {
    if (maximise()) {
        window.reset();
        QFile::remove(larkspan::ui::RememberedState::filePath());
        window = std::make_unique<ShownWindow>();
        QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
    }
    larkspan::ui::MainWindow& form = *window->form;
    const QRect available = form.screen()->availableGeometry();
    // The free room but a strip at the right and the bottom, where the next two windows step
    // (32 px each); within what the window manager's frame takes.
    const QSize room = available.size() - QSize(64, 64);
    QTRY_VERIFY_WITH_TIMEOUT(available.contains(form.frameGeometry()), 30000);
    QVERIFY2(form.frameGeometry().width() >= room.width() - 16 &&
                 form.frameGeometry().height() >= room.height() - 48,
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(form.frameGeometry().width())
                            .arg(form.frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    // The settings keep their design height where there is room for it; all else goes to the
    // preview, never less than its minimum.
    auto* splitter = window->find<QSplitter>("SettingsPreviewSplitter");
    const int settings = find("SettingsScroll")->height();
    QVERIFY(settings <= 320);
    QVERIFY(form.preview()->height() >= larkspan::ui::PreviewPane::kMinimumViewHeight);
    QCOMPARE(find("GroupBox1")->height(), splitter->height() - settings - splitter->handleWidth());
    QCOMPARE(overlap(parts()), QString());
}

void WindowLayoutScreenTest::theNativeWindowIsMadeOnce() {
    // The engine's drawing surface arrives once the preview has drawn a page: the window's
    // native window made at the first show stays the one shown.
    larkspan::ui::MainWindow& form = *window->form;
    const WId native = form.winId();
    const QWindow* handle = form.windowHandle();
    QTRY_COMPARE_WITH_TIMEOUT(larkspan::test::previewBodyText(form.preview()).trimmed(),
                              QStringLiteral("Home"), 20000);
    QVERIFY(form.preview()->focusProxy() != nullptr);
    QTRY_VERIFY(form.preview()->focusProxy()->isVisible());
    QCOMPARE(form.windowHandle(), handle);
    QCOMPARE(form.winId(), native);
    // A second window, too.
    ShownWindow second;
    const WId secondNative = second.form->winId();
    QTRY_COMPARE_WITH_TIMEOUT(larkspan::test::previewBodyText(second.form->preview()).trimmed(),
                              QStringLiteral("Home"), 20000);
    QTRY_VERIFY(second.form->preview()->focusProxy() != nullptr);
    QCOMPARE(second.form->winId(), secondNative);
}

void WindowLayoutScreenTest::everyPageFitsOrScrolls() {
    larkspan::ui::MainWindow& form = *window->form;
    auto* settings = window->find<QScrollArea>("SettingsScroll");
    QTabWidget* tabs = window->tabs();
    for (const bool panel : {false, true}) {
        setPanel(panel);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(tab).center());
            QTRY_COMPARE(tabs->currentIndex(), tab);
            const QString where = tabs->tabText(tab) + (panel ? QStringLiteral(", panel shown")
                                                              : QStringLiteral(", panel hidden"));
            QVERIFY2(overlap(parts()).isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + overlap(parts())));
            QVERIFY2(form.preview()->height() >= larkspan::ui::PreviewPane::kMinimumViewHeight,
                     qPrintable(where));
            // The pages are never squeezed below what their controls need: the area scrolls.
            QWidget* page = tabs->currentWidget();
            QVERIFY2(page->height() >= page->minimumSizeHint().height() &&
                         page->height() >= page->minimumHeight(),
                     qPrintable(where + QStringLiteral(" %1 %2 %3 %4")
                                            .arg(page->height())
                                            .arg(page->minimumSizeHint().height())
                                            .arg(page->minimumHeight())
                                            .arg(tabs->height())));
            QVERIFY2(settings->verticalScrollBar()->isVisible() ==
                         (settings->widget()->height() > settings->viewport()->height()),
                     qPrintable(where));
            // Every shown control of the page lies inside it: none is laid over another page's
            // part of the window.
            for (QWidget* control : page->findChildren<QWidget*>()) {
                if (control->isVisible() && control->parentWidget() == page) {
                    QVERIFY2(QRect(QPoint(0, 0), page->size())
                                 .contains(QRect(control->pos(), control->size())),
                             qPrintable(where + QStringLiteral(": ") + control->objectName()));
                }
            }
        }
    }
    setPanel(false);
}

void WindowLayoutScreenTest::theListsButtonsAreReached() {
    larkspan::ui::MainWindow& form = *window->form;
    // Three items, the second current: every button of the list is shown. The settings are
    // dragged as short as the splitter lets them, with the panel shown.
    window->appendItems({{"Products", "/products", 0}, {"Contact", "/contact", 0}});
    auto* list = window->find<QListView>("ListBox1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(form.itemsPage()->items().currentIndex(), 1);
    setPanel(true);
    auto* splitter = window->find<QSplitter>("SettingsPreviewSplitter");
    QList<int> sizes = splitter->sizes();
    sizes[1] += sizes[0];
    sizes[0] = 0;
    splitter->setSizes(sizes);
    auto* settings = window->find<QScrollArea>("SettingsScroll");
    QTRY_VERIFY(settings->verticalScrollBar()->isVisible());
    QCOMPARE(overlap(parts()), QString());

    // Tab walks to Delete, the area scrolls it into sight, and Space presses it: twice, the
    // row after the deleted one being current each time.
    auto* deleteButton = window->find<QPushButton>("BitBtn2");
    list->setFocus();
    for (int press = 0; press < 20 && QApplication::focusWidget() != deleteButton; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), deleteButton);
    const QRect shown = onScreen(settings->viewport());
    QTRY_VERIFY(shown.contains(onScreen(deleteButton)));
    QTest::keyClick(deleteButton, Qt::Key_Space);
    QCOMPARE(form.itemsPage()->items().Count(), 2);
    QCOMPARE(form.itemsPage()->items().currentIndex(), 1);
    // The mouse reaches it where the screen shows it.
    QTRY_VERIFY(shown.contains(onScreen(deleteButton)));
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    QCOMPARE(form.itemsPage()->items().Count(), 1);
    QCOMPARE(form.itemsPage()->items().ItemAt(0).caption, std::string("Home"));
    QCOMPARE(form.itemsPage()->items().currentIndex(), 0);
    setPanel(false);
}

void WindowLayoutScreenTest::hidingThePanelGivesItsRoomToThePreview() {
    setPanel(true);
    auto* settings = find("SettingsScroll");
    auto* group = find("GroupBox1");
    larkspan::ui::AuditPanel* panel = window->form->auditPanel();
    QTRY_VERIFY(panel->height() >= panel->minimumSizeHint().height());
    const int settingsHeight = settings->height();
    const int taken = group->height() + panel->height();
    setPanel(false);
    // All of the panel's height goes to the preview, none to the settings.
    QTRY_VERIFY2(group->height() >= taken, qPrintable(QString::number(group->height())));
    QCOMPARE(settings->height(), settingsHeight);
}

LARKSPAN_UI_TEST_MAIN(WindowLayoutScreenTest)
#include "window_layout_screen_test.moc"
