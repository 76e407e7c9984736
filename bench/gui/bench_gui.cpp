// Cost of the window around the generators, measured in one process, offscreen:
//   rss-mb <n>                      peak resident memory after start-up and one rebuild
//   ratio gui-rebuild 1000 <x>      a full rebuild of the horizontal menu of 1,000 items after a
//                                   change of settings / the generator call alone for the same
//                                   list and settings
//   ratio preview-load 1000 <x>     ShowPreviewFile of the 1,000-item page until the view's
//                                   loadFinished / a bare QWebEngineView loading the same file
// Timings are the fastest of several repetitions (wall clock), the figure least disturbed by
// other work on the machine. Before each timed preview load the event queue is drained.

#include "generator/page_file.h"
#include "generator/template_registry.h"
#include "preview/preview.h"
#include "ui/code_page.h"
#include "ui/items_page.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/template_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 1000;
constexpr int kRebuildRuns = 30;
constexpr int kGeneratorRuns = 200;
constexpr int kLoadRuns = 7;

larkspan::MenuItemList makeItems(int count) {
    std::vector<larkspan::MenuItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        items.push_back({"Menu entry " + number, "/section/page-" + number + ".html"});
    }
    return larkspan::MenuItemList(std::move(items));
}

double fastest(int runs, const std::function<void()>& run, const std::function<void()>& between) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        if (between) {
            between();
        }
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void drainEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs start, then waits for the view's next loadFinished; milliseconds, or -1 on time-out.
double timeLoad(QWebEngineView* view, const std::function<void()>& start) {
    QEventLoop loop;
    bool finished = false;
    const auto connection = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    start();
    if (!finished) {
        loop.exec();
    }
    const double took = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return finished ? took : -1.0;
}

long peakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int errors = 0;
    larkspan::ui::setMessageHook([&errors](const larkspan::ui::ShownMessage& message) {
        ++errors;
        std::fprintf(stderr, "error report: %s\n", qPrintable(message.text));
    });

    larkspan::ui::MainWindow form;
    form.show();
    drainEvents(500);
    const larkspan::MenuTemplate& horizontal = *larkspan::FindTemplate("horizontal");
    larkspan::ui::TemplatePage* settings = form.templatePage(horizontal.id());
    QWebEngineView* webView = form.preview();

    // Start-up and one rebuild, as a user opening the "Horizontal Menu" tab.
    form.showPage(settings);
    drainEvents(1000);
    std::printf("rss-mb %ld\n", (peakRssKiB() + 512) / 1024);

    // 1,000 items.
    form.itemsPage()->setItems(makeItems(kItems));
    form.rebuild(horizontal);
    drainEvents(500);

    // Each timed rebuild follows a change of the class name, so every code view takes a new
    // text, as when the user changes a setting and presses "Refresh".
    auto* classField = form.findChild<QLineEdit*>(QStringLiteral("LabeledEdit19"));
    int round = 0;
    const double rebuild = fastest(
        kRebuildRuns, [&] { form.rebuild(horizontal); },
        [&] {
            drainEvents(20);
            classField->setText(QStringLiteral("h_mnu_%1").arg(++round % 2));
        });
    const double again = fastest(
        kRebuildRuns, [&] { form.rebuild(horizontal); }, [] { drainEvents(20); });
    const larkspan::MenuItemList& items = form.itemsPage()->items();
    std::size_t sink = 0;
    const double generate = fastest(kGeneratorRuns,
                                    [&] {
                                        const larkspan::GeneratedCode code =
                                            horizontal.generate(items, settings->values());
                                        sink += code.page.size();
                                    },
                                    {});
    std::printf("gui-rebuild 1000: rebuild %.3f ms (unchanged settings %.3f ms), generator "
                "%.3f ms (%zu)\n",
                rebuild, again, generate, sink > 0 ? std::size_t{1} : std::size_t{0});
    // Where a rebuild's time goes.
    const larkspan::GeneratedCode code = horizontal.generate(items, settings->values());
    const double views = fastest(
        kRebuildRuns, [&] { form.codePage()->showCode(code); },
        [&] {
            // A different text each time, as after a change of settings.
            for (QPlainTextEdit* view : form.codePage()->findChildren<QPlainTextEdit*>()) {
                view->setPlainText(QString());
            }
        });
    const double file = fastest(
        kRebuildRuns, [&] { larkspan::WritePreviewFile(code.page); }, [] { drainEvents(5); });
    const QString page = QFile::decodeName(larkspan::PreviewFilePath().c_str());
    const double show = fastest(
        kRebuildRuns, [&] { larkspan::preview::ShowPreviewFile(webView, page); },
        [] { drainEvents(20); });
    std::printf("gui-rebuild 1000 parts: code views %.3f ms, page file %.3f ms, preview call "
                "%.3f ms\n",
                views, file, show);
    std::printf("ratio gui-rebuild 1000 %.2f\n", rebuild / generate);

    // Preview: the window's view through ShowPreviewFile against a bare view, same file.
    form.rebuild(horizontal);
    const QString path = QFile::decodeName(larkspan::PreviewFilePath().c_str());
    QWebEngineView bare;
    bare.resize(webView->size());
    bare.show();
    timeLoad(&bare, [&] { bare.load(QUrl::fromLocalFile(path)); }); // warm-up of both
    timeLoad(webView, [&] { larkspan::preview::ShowPreviewFile(webView, path); });
    double window = std::numeric_limits<double>::max();
    double plain = std::numeric_limits<double>::max();
    for (int i = 0; i < kLoadRuns; ++i) {
        drainEvents(50);
        const double w =
            timeLoad(webView, [&] { larkspan::preview::ShowPreviewFile(webView, path); });
        drainEvents(50);
        const double b = timeLoad(&bare, [&] { bare.load(QUrl::fromLocalFile(path)); });
        if (w > 0) {
            window = std::min(window, w);
        }
        if (b > 0) {
            plain = std::min(plain, b);
        }
    }
    std::printf("preview-load 1000: window %.3f ms, bare view %.3f ms\n", window, plain);
    std::printf("ratio preview-load 1000 %.2f\n", window / plain);
    std::fflush(stdout);
    larkspan::ui::setMessageHook({});
    return errors == 0 ? 0 : 1;
}
