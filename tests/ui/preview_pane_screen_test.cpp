// On a real X server with a window manager (ctest starts Xvfb and openbox): on a small screen
// the preview's tool bar keeps every control in sight beside the window's Help and About, and
// side by side the two views stand where the pane puts them, each showing its page, with the
// room between them. The pixels are read from a grab of the screen.

#include "pages_test_support.h"
#include "ui/preview_pane.h"
#include "ui/remembered_state.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using larkspan::test::runJs;
using larkspan::test::ShownWindow;
using larkspan::test::waitUntil;

namespace {

QRect onScreenRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The colour the screen shows in the middle of rect (global coordinates).
QColor screenColour(QScreen* screen, const QRect& rect) {
    const QPoint centre = rect.center();
    const QImage pixel = screen->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage();
    return pixel.isNull() ? QColor() : QColor(pixel.pixel(0, 0));
}

} // namespace

class PreviewPaneScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QFile::remove(larkspan::ui::RememberedState::filePath());
        window = std::make_unique<ShownWindow>();
        window->form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->form.get()));
    }
    void cleanup() { window.reset(); }

    void toolBarAndBottomBarStayOnASmallScreen();
    void sideBySideViewsShowWhereThePanePutsThem();

private:
    std::unique_ptr<ShownWindow> window;
};

void PreviewPaneScreenTest::toolBarAndBottomBarStayOnASmallScreen() {
    QScreen* screen = window->form->screen();
    const QRect available = screen->availableGeometry();
    QVERIFY2(available.width() <= 800, "run on a small screen");
    QTRY_VERIFY(available.contains(window->form->frameGeometry()));
    QWidget* group = window->find("GroupBox1");
    for (const char* name : {"PreviewWidth", "PreviewZoom", "PreviewSideBySide",
                             "PreviewColourMode", "PreviewReducedMotion", "PreviewOpenSubmenus",
                             "PreviewShowFocus", "PreviewOpenInBrowser"}) {
        QWidget* control = window->find(name);
        QVERIFY2(control->isVisible(), name);
        QVERIFY2(onScreenRect(group).contains(onScreenRect(control)), name);
    }
    for (const char* name : {"BitBtn22", "BitBtn21", "BitBtn20"}) {
        QVERIFY2(available.contains(onScreenRect(window->find(name))), name);
    }
    // The preview keeps room to show a page.
    QVERIFY(window->form->preview()->height() >= 60);
}

void PreviewPaneScreenTest::sideBySideViewsShowWhereThePanePutsThem() {
    window->form->resize(760, 560);
    window->appendItems({{"Products", "/products", 0}, {"Laptops", "/laptops", 1}});
    larkspan::ui::PreviewPane* pane = window->form->previewPane();
    // Forced colours paint both pages' canvas black, unlike the room around them.
    auto* colours = window->find<QComboBox>("PreviewColourMode");
    colours->setCurrentIndex(colours->findText(QStringLiteral("Forced Colors")));
    window->find<QToolButton>("PreviewSideBySide")->click();
    window->form->showPage(window->form->templatePage("dropdown"));
    for (QWebEngineView* view : {pane->phoneView(), pane->primaryView()}) {
        QVERIFY(waitUntil([&] {
            return runJs(view, QStringLiteral("matchMedia('(forced-colors: active)').matches && "
                                              "!!document.querySelector('nav[data-enhanced]')"))
                .toBool();
        }));
    }
    QScreen* screen = window->form->screen();
    const QRect phone = onScreenRect(pane->phoneView());
    const QRect main = onScreenRect(pane->primaryView());
    QVERIFY(phone.right() < main.left());
    // Low in each view, below the menu: the page's canvas.
    const auto canvas = [](const QRect& view) {
        return QRect(view.left() + view.width() / 2, view.bottom() - 8, 1, 1);
    };
    QTRY_COMPARE_WITH_TIMEOUT(screenColour(screen, canvas(phone)).rgb(), QColor(Qt::black).rgb(),
                              15000);
    QTRY_COMPARE_WITH_TIMEOUT(screenColour(screen, canvas(main)).rgb(), QColor(Qt::black).rgb(),
                              15000);
    // Between them, the room.
    const QRect gap(phone.right() + 1, phone.top(), main.left() - phone.right() - 1,
                    phone.height());
    QVERIFY(gap.width() > 0);
    QCOMPARE(screenColour(screen, gap).rgb(), pane->palette().color(QPalette::Mid).rgb());
}

LARKSPAN_UI_TEST_MAIN(PreviewPaneScreenTest)
#include "preview_pane_screen_test.moc"
