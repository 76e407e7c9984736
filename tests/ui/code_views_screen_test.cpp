// On a real X server (ctest starts its own Xvfb): the code views draw their text when their tab
// comes to the front, by a click or by Ctrl+Tab, and after a resize. The pixels are read from a
// grab of the screen, which shows what the X server holds, not what the widget would paint.
// The window opens entirely on the screen's free area at any scale factor.

#include "pages_test_support.h"
#include "ui/code_page.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using larkspan::test::ShownWindow;

namespace {

// The view's area as the screen shows it.
QImage onScreen(QWidget* view) {
    const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
    QScreen* screen = view->screen();
    return screen->grabWindow(0, topLeft.x(), topLeft.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between the two pictures by more than a small amount in any channel.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24) {
                ++count;
            }
        }
    }
    return count;
}

// Pixels of the view's text colour family: clearly darker than its background.
int textPixels(const QImage& image, const QColor& background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) + 80 < qGray(background.rgb())) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class CodeViewsScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { window.reset(); }

    void codeViewsDrawWhenShown_data();
    void codeViewsDrawWhenShown();
    void windowOpensOnTheScreen();
    void aSecondWindowOpensBesideTheFirst();

private:
    // Window places are shared by every window of the user, through the runtime folder; the
    // test's windows get a folder of their own, so that windows of tests run beside it do not
    // take the places it counts on.
    QTemporaryDir runtimeFolder;
    std::unique_ptr<ShownWindow> window;
};

void CodeViewsScreenTest::initTestCase() {
    QVERIFY(runtimeFolder.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
}

void CodeViewsScreenTest::init() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window = std::make_unique<ShownWindow>();
    window->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
}

void CodeViewsScreenTest::codeViewsDrawWhenShown_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click on the tab") << QStringLiteral("click");
    QTest::newRow("Ctrl+Tab from the template before it") << QStringLiteral("ctrl+tab");
    QTest::newRow("resize while shown") << QStringLiteral("resize");
}

void CodeViewsScreenTest::codeViewsDrawWhenShown() {
    QFETCH(QString, how);
    larkspan::ui::MainWindow& form = *window->form;
    QTabWidget* tabs = window->tabs();
    // The last template before the code tab becomes the project's by its Refresh.
    QWidget* lastTemplateTab = tabs->widget(tabs->count() - 2);
    larkspan::test::showTabPage(lastTemplateTab);
    auto* page = form.templatePage(larkspan::Templates().back().id());
    QTest::mouseClick(page->findChild<QPushButton*>(
                          QString::fromStdString(larkspan::Templates().back().id() + "Refresh")),
                      Qt::LeftButton);
    QVERIFY(!window->headView->isVisible());

    if (how == QLatin1String("ctrl+tab")) {
        QTest::keyClick(window->form.get(), Qt::Key_Tab, Qt::ControlModifier);
    } else {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->count() - 1).center());
    }
    QCOMPARE(tabs->currentWidget(), form.codePage());
    if (how == QLatin1String("resize")) {
        form.resize(form.width() + 60, form.height() + 40);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    for (larkspan::ui::CodeView* view : {window->headView, window->bodyView}) {
        QVERIFY(view->isVisible());
        QVERIFY(!view->toPlainText().isEmpty());
        const QColor base = view->palette().color(QPalette::Base);
        // What the view paints now, and what the screen shows, agree once painting is done.
        QTRY_VERIFY2_WITH_TIMEOUT(
            differingPixels(onScreen(view), view->grab().toImage().convertToFormat(
                                                QImage::Format_RGB32)) < view->width(),
            qPrintable(view->objectName()), 5000);
        const QImage shown = onScreen(view);
        QVERIFY2(textPixels(shown, base) > 200, qPrintable(view->objectName()));
        // The view's own background fills the area (no other page's pixels left over).
        QVERIFY(shown.pixelColor(shown.width() - 3, shown.height() - 3) == base);
    }
    QVERIFY(form.codePage()->shownTemplate().startsWith(
        QString::fromStdString(larkspan::Templates().back().title())));
}

void CodeViewsScreenTest::windowOpensOnTheScreen() {
    larkspan::ui::MainWindow& form = *window->form;
    const QRect available = form.screen()->availableGeometry();
    QTRY_VERIFY2(available.contains(form.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                .arg(form.frameGeometry().x())
                                .arg(form.frameGeometry().y())
                                .arg(form.frameGeometry().width())
                                .arg(form.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
    QVERIFY(form.preview()->height() > 0);
}

void CodeViewsScreenTest::aSecondWindowOpensBesideTheFirst() {
    const QPoint first = window->form->frameGeometry().topLeft();
    {
        ShownWindow second;
        second.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(second.form.get()));
        // A title bar's height down and right: both titles stay in sight.
        QTRY_COMPARE(second.form->frameGeometry().topLeft(), first + QPoint(32, 32));
        ShownWindow third;
        QVERIFY(QTest::qWaitForWindowExposed(third.form.get()));
        QTRY_COMPARE(third.form->frameGeometry().topLeft(), first + QPoint(64, 64));
    }
    // The places of closed windows are taken again.
    ShownWindow again;
    QVERIFY(QTest::qWaitForWindowExposed(again.form.get()));
    QTRY_COMPARE(again.form->frameGeometry().topLeft(), first + QPoint(32, 32));
}

LARKSPAN_UI_TEST_MAIN(CodeViewsScreenTest)
#include "code_views_screen_test.moc"
