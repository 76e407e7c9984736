#pragma once

// Helpers shared by the window and preview tests. Header-only; every wait has a time limit.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <functional>
#include <memory>

namespace larkspan::test {

// Runs script in the view's page and waits (handling events) for its result, at most
// timeoutMs. Returns an invalid QVariant on time-out. Scripts should return JSON-like data:
// strings, numbers, booleans, arrays, or JSON.stringify(...) of an object.
inline QVariant runJs(QWebEngineView* view, const QString& script, int timeoutMs = 10000) {
    struct State {
        bool done = false;
        QVariant result;
        QEventLoop loop;
    };
    auto state = std::make_shared<State>();
    std::weak_ptr<State> weak = state;
    view->page()->runJavaScript(script, [weak](const QVariant& result) {
        if (auto s = weak.lock()) {
            s->result = result;
            s->done = true;
            s->loop.quit();
        }
    });
    if (!state->done) {
        QTimer::singleShot(timeoutMs, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    return state->result;
}

// The text of the preview's document body ("" when there is no body).
inline QString previewBodyText(QWebEngineView* view, int timeoutMs = 10000) {
    return runJs(view, QStringLiteral("document.body ? document.body.innerText : ''"), timeoutMs)
        .toString();
}

// The whole markup of the preview's document ("" when there is none).
inline QString previewHtml(QWebEngineView* view, int timeoutMs = 10000) {
    return runJs(view,
                 QStringLiteral("document.documentElement ? "
                                "document.documentElement.outerHTML : ''"),
                 timeoutMs)
        .toString();
}

// The address of the document the preview shows.
inline QString previewLocation(QWebEngineView* view, int timeoutMs = 10000) {
    return runJs(view, QStringLiteral("String(document.location.href)"), timeoutMs).toString();
}

// Waits, handling events, until condition() holds or timeoutMs passes; returns the last answer.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Runs action on the next modal window to open (a dialog shown with exec()), from inside its
// own event loop, so a test can drive it and close it instead of blocking. The action must
// close the dialog on every path. Gives up after timeoutMs; delete the returned timer to stop
// waiting sooner (for instance when the step under test should not open a dialog at all).
inline QPointer<QTimer> onNextModal(std::function<void(QWidget*)> action, int timeoutMs = 10000) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, clock, action = std::move(action), timeoutMs]() {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal && modal->isVisible()) {
                             timer->stop();
                             timer->deleteLater();
                             action(modal);
                         } else if (clock->elapsed() > timeoutMs) {
                             timer->stop();
                             timer->deleteLater();
                         }
                     });
    timer->start();
    return timer;
}

} // namespace larkspan::test

// main() for a window or preview test: the preview needs OpenGL contexts shared before the
// application object exists, which QTEST_MAIN cannot arrange. Qt's own dialogs keep their
// settings in the test folders, never in the user's.
#define LARKSPAN_UI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        /* Every run starts with nothing remembered from an earlier one. */                        \
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))              \
            .removeRecursively();                                                                  \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
