// Cost of the window around the generators, measured in one process, offscreen.
//
// The Google Benchmark table times single operations of the window (a rebuild, an added item).
// After it, the summary runs interleaved rounds, so that a disturbance of the machine reaches
// both sides of a ratio alike, and prints one line per figure:
//   ratio <name> <n> <min> <median>
// with min and median over the rounds:
//   gui-stall <n>              the longest the event loop went without turning (a 0 ms timer's
//                              largest gap, ms) from a change of settings until the window's
//                              previewShown (a load finished or the page updated in place),
//                              horizontal menu of n items, one change a round
//                              (15 rounds at 1,000 items, 5 at 10,000, 3 at 50,000)
//   gui-rebuild-overhead 10000 a whole rebuild / (generate + the same three texts set into
//                              plain QPlainTextEdits + the page file written); the editors are
//                              shown, unwrapped and of the code views' size; 15 rounds
//   gui-rebuild-overhead-read 10000  the same with the three views read (text()) right after
//                              the rebuild, so that their texts are laid out as well
//   gui-add 50000              one item added through New in a shown main window with its
//                              items page in front (undo step included), list laid out and
//                              painted, at 50,000 items / the same at 1,000 items; 15 rounds
//                              of 10 adds on each side
//   live-update 50             a change of settings on a 50-item menu (rebuilt at once, without
//                              the live preview's pause) until the second animation frame
//                              after the window's previewShown / a bare QWebEngineView of the
//                              same size reloading the same file until the second frame after
//                              its loadFinished; the bare view first every other round; 21
//                              rounds
//   startup                    larkspan started with a 50-item project on its command line
//                              until its preview has drawn the page (the second animation
//                              frame after it shows) / the bare program (a QWebEngineView of
//                              the preview's size) showing the same page file; min over min and
//                              median over median of 11 rounds, in alternating order
//   preview 1000               the window's preview load of the 1,000-item page until
//                              loadFinished(ok) / a bare QWebEngineView of the same size, shown,
//                              loading the same file; every other round the bare view loads
//                              first; loads that finish with ok = false are not counted; 21
//                              rounds
//   preview-audit 1000         the window's preview load of the same page followed by an
//                              accessibility audit of it (axe-core, as the Accessibility panel
//                              runs it) until the audit's result / the same load alone; every
//                              other round the load alone comes first; 11 rounds
// and before them rss-mb, the peak resident memory after start-up and one rebuild.
//
// LARKSPAN_BENCH_ONLY=<name>[,<name>...] runs only those figures of the summary (with
// --benchmark_filter=NONE, no table either); LARKSPAN_BENCH_TRACE=1 prints each round.

#include "app/preview_drawn_probe.h"
#include "files/preview_file_location.h"
#include "files/whole_file_writer.h"
#include "generator/template_registry.h"
#include "preview/accessibility_audit.h"
#include "preview/preview.h"
#include "project/project_file.h"
#include "ui/code_page.h"
#include "ui/code_view.h"
#include "ui/item_dialog.h"
#include "ui/items_page.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/template_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 15;
// A change at 10,000 items takes a second or more until the preview has loaded, one at 50,000
// items 10 to 30 s; the whole of `make bench` has three minutes.
constexpr int kSlowRounds = 5;
constexpr int kSlowestRounds = 3;
constexpr int kAddsPerRound = 10;
// A load of the 1,000-item page takes some 100 ms and single loads vary by half: more rounds
// than the others keep the median steady.
constexpr int kPreviewRounds = 21;
// Each start of a program with a web view takes about a second.
constexpr int kStartupRounds = 11;
// An audit of the 1,000-item page takes a second or more.
constexpr int kAuditRounds = 11;

larkspan::MenuItemList makeItems(int count) {
    std::vector<larkspan::MenuItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        items.push_back({"Menu entry " + number, "/section/page-" + number + ".html"});
    }
    return larkspan::MenuItemList(std::move(items));
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRatio(const char* name, int n, const std::vector<double>& rounds) {
    std::printf("ratio %s %d %.3f %.3f\n", name, n, *std::min_element(rounds.begin(), rounds.end()),
                median(rounds));
    std::fflush(stdout);
}

void drainEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of the calling thread, ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs start inside the event loop, then waits for the view's next loadFinished. Returns the
// milliseconds, whether the load succeeded (-1 ms on time-out) and the CPU time this thread
// spent meanwhile, which is the window's own share of the load.
struct Load {
    double ms = -1;
    bool ok = false;
    double cpuMs = 0;
};

template <typename Sender, typename Signal>
Load timeSignal(Sender* sender, Signal signal, const std::function<void()>& start) {
    QEventLoop loop;
    Load load;
    Clock::time_point begun;
    double cpuBegun = 0;
    const auto connection = QObject::connect(sender, signal, &loop, [&](bool ok) {
        load = {msSince(begun), ok, threadCpuMs() - cpuBegun};
        loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        begun = Clock::now();
        cpuBegun = threadCpuMs();
        start();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return load;
}

Load timeLoad(QWebEngineView* view, const std::function<void()>& start) {
    return timeSignal(view, &QWebEngineView::loadFinished, start);
}

// Runs start, waits for sender's signal that the view shows the new page, then for the second
// animation frame after it, when the new page's pixels have been drawn; ms to that frame.
template <typename Sender, typename Signal>
Load timeToPixels(QWebEngineView* view, Sender* sender, Signal signal,
                  const std::function<void()>& start) {
    static int frames = 0;
    const QString mark = QStringLiteral("frame-%1").arg(++frames);
    QEventLoop loop;
    Load load;
    Clock::time_point begun;
    const auto shown = QObject::connect(sender, signal, &loop, [&](bool ok) {
        load.ok = ok;
        view->page()->runJavaScript(
            QStringLiteral("requestAnimationFrame(function () { requestAnimationFrame("
                           "function () { document.title = '%1'; }); });")
                .arg(mark),
            QWebEngineScript::ApplicationWorld);
    });
    const auto titled =
        QObject::connect(view, &QWebEngineView::titleChanged, &loop, [&](const QString& title) {
            if (title == mark) {
                load.ms = msSince(begun);
                loop.quit();
            }
        });
    QTimer::singleShot(0, &loop, [&] {
        begun = Clock::now();
        start();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(shown);
    QObject::disconnect(titled);
    return load;
}

// The largest gap between turns of the event loop while change runs and the window's preview
// shows what it asked for, in ms.
double longestStall(larkspan::ui::MainWindow* form, const std::function<void()>& change) {
    QTimer ticker;
    ticker.setInterval(0);
    Clock::time_point last = Clock::now();
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    drainEvents(30);
    ticker.start();
    drainEvents(5);
    longest = 0;
    last = Clock::now();
    timeSignal(form, &larkspan::ui::MainWindow::previewShown, change);
    ticker.stop();
    // The gap still open when the load finished counts as well.
    return std::max(longest, msSince(last));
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

// Starts program until it prints "preview drawn ..." on standard output: ms from the start to
// that line, and the line; -1 ms when it never came.
struct Start {
    double ms = -1;
    QString line;
};

Start timeStart(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    Start start;
    const Clock::time_point begun = Clock::now();
    process.start(program, arguments);
    QByteArray out;
    while (process.waitForReadyRead(60000)) {
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf("preview drawn ");
        const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
        if (end >= 0) {
            start.ms = msSince(begun);
            start.line = QString::fromUtf8(out.mid(at, end - at));
            break;
        }
    }
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return start;
}

// The window with the horizontal settings page in front, as a user changing its settings.
class Window {
public:
    Window() {
        form_.show();
        drainEvents(500);
        form_.showPage(settings());
        drainEvents(1000);
        // The page makes its controls when first shown.
        classField_ = form_.findChild<QLineEdit*>(QStringLiteral("LabeledEdit19"));
    }

    larkspan::ui::MainWindow& form() { return form_; }
    const larkspan::MenuTemplate& horizontal() const { return horizontal_; }
    larkspan::ui::TemplatePage* settings() const { return form_.templatePage(horizontal_.id()); }

    void setItems(int count) {
        if (form_.itemsPage()->items().Count() != count) {
            form_.itemsPage()->setItems(makeItems(count));
            form_.rebuild(horizontal_);
            drainEvents(200);
        }
    }

    // A class name never used before, so that every code view takes a text it has not shown: a
    // name that came back every other change left a view that had been read showing the text
    // the next change asked for, and the read then cost nothing.
    void changeSettings() { classField_->setText(QStringLiteral("h_mnu_%1").arg(++changes_)); }

    void rebuild() { form_.rebuild(horizontal_); }

private:
    larkspan::ui::MainWindow form_;
    const larkspan::MenuTemplate& horizontal_ = *larkspan::FindTemplate("horizontal");
    QLineEdit* classField_ = nullptr;
    int changes_ = 0;
};

// An items page of its own, shown, holding count items.
class ShownItemsPage {
public:
    explicit ShownItemsPage(int count)
        : dialog_(std::make_unique<larkspan::ui::ItemDialog>(nullptr)),
          page_(std::make_unique<larkspan::ui::ItemsPage>(dialog_.get())) {
        page_->setItems(makeItems(count));
        page_->show();
        drainEvents(100);
    }

    // Adds one item through New and lets the list lay out and paint it; ms.
    double timeAdd() {
        larkspan::ui::ItemDialog::setNextItem(larkspan::MenuItem{"Added entry", "/added.html"});
        const Clock::time_point start = Clock::now();
        page_->addItem();
        QCoreApplication::processEvents();
        return msSince(start);
    }

    // Deletes the item just added (the current one).
    void removeAdded() {
        page_->deleteCurrentItem();
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<larkspan::ui::ItemDialog> dialog_;
    std::unique_ptr<larkspan::ui::ItemsPage> page_;
};

// A main window of its own, shown with its items page in front, holding count items: an add
// through New there pays for everything the window does on an add (the undo history as well).
class ShownWindowItems {
public:
    explicit ShownWindowItems(int count) {
        form_.show();
        drainEvents(300);
        form_.showPage(form_.itemsPage());
        form_.itemsPage()->setItems(makeItems(count));
        form_.undoStack()->clear();
        drainEvents(300);
    }

    // Adds one item through New and lets the list lay out and paint it; ms.
    double timeAdd() {
        larkspan::ui::ItemDialog::setNextItem(larkspan::MenuItem{"Added entry", "/added.html"});
        const Clock::time_point start = Clock::now();
        form_.itemsPage()->addItem();
        QCoreApplication::processEvents();
        return msSince(start);
    }

    // Deletes the item just added (the current one) and forgets both changes.
    void removeAdded() {
        form_.itemsPage()->deleteCurrentItem();
        QCoreApplication::processEvents();
        form_.undoStack()->clear();
    }

private:
    larkspan::ui::MainWindow form_;
};

// The essential work of a rebuild, without the window: generate, the three texts into plain
// QPlainTextEdits, the page file. Each editor is a shown top-level of the size of the window's
// view it stands for and unwrapped like it: a never-shown editor lays its text out against a
// default size, which costs more than the window's views pay.
class BareRebuild {
public:
    explicit BareRebuild(const std::array<QSize, 3>& sizes) {
        for (std::size_t i = 0; i < views_.size(); ++i) {
            views_[i].setLineWrapMode(QPlainTextEdit::NoWrap);
            views_[i].resize(sizes[i]);
            views_[i].show();
        }
        drainEvents(100);
    }

    double time(const larkspan::MenuTemplate& menuTemplate, const larkspan::MenuItemList& items,
                const larkspan::FieldValues& values) {
        const Clock::time_point start = Clock::now();
        const larkspan::GeneratedCode code = menuTemplate.generate(items, values);
        const std::array<const larkspan::Lines*, 3> texts = {&code.headCode, &code.bodyCode,
                                                             &code.page};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QString plain = QString::fromStdString(larkspan::LinesToText(*texts[i]));
            plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            views_[i].setPlainText(plain);
        }
        larkspan::WritePreviewFile(code.page.text());
        return msSince(start);
    }

private:
    std::array<QPlainTextEdit, 3> views_;
};

Window* window = nullptr;

void BM_Rebuild(benchmark::State& state) {
    window->setItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->changeSettings();
        const Clock::time_point start = Clock::now();
        window->rebuild();
        state.SetIterationTime(msSince(start) / 1000);
        drainEvents(20);
    }
}

void BM_AddItem(benchmark::State& state) {
    ShownItemsPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(page.timeAdd() / 1000);
        page.removeAdded();
    }
}

// True unless LARKSPAN_BENCH_ONLY names other figures (a comma-separated list of names).
bool wanted(const char* name) {
    const QString only = qEnvironmentVariable("LARKSPAN_BENCH_ONLY");
    return only.isEmpty() || only.split(QLatin1Char(',')).contains(QLatin1String(name));
}

void summary() {
    Window& w = *window;
    QWebEngineView* view = w.form().preview();

    for (const int n : {1000, 10000, 50000}) {
        if (!wanted("gui-stall")) {
            break;
        }
        w.setItems(n);
        drainEvents(500);
        const int rounds = n >= 50000 ? kSlowestRounds : n >= 10000 ? kSlowRounds : kRounds;
        std::vector<double> stalls;
        for (int r = 0; r < rounds; ++r) {
            const Clock::time_point start = Clock::now();
            stalls.push_back(longestStall(&w.form(), [&] {
                w.changeSettings();
                w.rebuild();
            }));
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr, "stall %d: %.1f ms, round %.1f ms\n", n, stalls.back(),
                             msSince(start));
            }
        }
        printRatio("gui-stall", n, stalls);
    }

    if (wanted("gui-rebuild-overhead")) {
        constexpr int n = 10000;
        w.setItems(n);
        const QList<larkspan::ui::CodeView*> views =
            w.form().codePage()->findChildren<larkspan::ui::CodeView*>();
        // The code views get their size when their tab is first shown; each is brought to the
        // front once, then the settings page again.
        std::array<QSize, 3> sizes;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            auto* view = w.form().codePage()->findChild<larkspan::ui::CodeView*>(
                QStringLiteral("Memo%1").arg(i + 1));
            w.form().showPage(view);
            drainEvents(100);
            sizes[i] = view->size();
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr, "Memo%zu %dx%d\n", i + 1, sizes[i].width(), sizes[i].height());
            }
        }
        w.form().showPage(w.settings());
        drainEvents(300);
        BareRebuild bare(sizes);
        std::vector<double> ratios;
        std::vector<double> readRatios;
        for (int r = 0; r < kRounds; ++r) {
            w.changeSettings();
            drainEvents(20);
            Clock::time_point start = Clock::now();
            w.rebuild();
            const double rebuild = msSince(start);
            drainEvents(20);
            w.changeSettings();
            start = Clock::now();
            w.rebuild();
            for (larkspan::ui::CodeView* codeView : views) {
                codeView->text();
            }
            const double rebuildAndRead = msSince(start);
            drainEvents(20);
            const double essential =
                bare.time(w.horizontal(), w.form().itemsPage()->items(), w.settings()->values());
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr, "rebuild %.1f ms, read %.1f ms, bare %.1f ms\n", rebuild,
                             rebuildAndRead, essential);
            }
            ratios.push_back(rebuild / essential);
            readRatios.push_back(rebuildAndRead / essential);
        }
        printRatio("gui-rebuild-overhead", n, ratios);
        printRatio("gui-rebuild-overhead-read", n, readRatios);
    }

    if (wanted("gui-add")) {
        ShownWindowItems small(1000);
        ShownWindowItems large(50000);
        std::vector<double> ratios;
        for (int r = 0; r < kRounds; ++r) {
            double smallMs = 0;
            double largeMs = 0;
            for (int a = 0; a < kAddsPerRound; ++a) {
                smallMs += small.timeAdd();
                small.removeAdded();
                largeMs += large.timeAdd();
                large.removeAdded();
            }
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr, "add in window: 1000 %.2f ms, 50000 %.2f ms\n",
                             smallMs / kAddsPerRound, largeMs / kAddsPerRound);
            }
            ratios.push_back(largeMs / smallMs);
        }
        printRatio("gui-add", 50000, ratios);
    }

    if (wanted("live-update")) {
        // An edit on a 50-item menu, the live preview's pause left out (the rebuild is asked
        // for at once), to the new page's pixels in the window, against a bare view reloading
        // the same file to its pixels; the bare view goes first every other round.
        constexpr int n = 50;
        w.setItems(n);
        w.changeSettings();
        w.rebuild();
        drainEvents(500);
        const QString path = w.form().previewFilePath();
        QWebEngineView bare;
        bare.resize(view->size());
        bare.show();
        const auto editWindow = [&] {
            return timeToPixels(view, &w.form(), &larkspan::ui::MainWindow::previewShown, [&] {
                w.changeSettings();
                w.rebuild();
            });
        };
        const auto reloadBare = [&] {
            return timeToPixels(&bare, &bare, &QWebEngineView::loadFinished,
                                [&] { bare.load(QUrl::fromLocalFile(path)); });
        };
        reloadBare(); // warm-up of both
        editWindow();
        std::vector<double> ratios;
        for (int r = 0; r < kPreviewRounds; ++r) {
            const bool windowFirst = r % 2 == 0;
            drainEvents(50);
            const Load first = windowFirst ? editWindow() : reloadBare();
            drainEvents(50);
            const Load second = windowFirst ? reloadBare() : editWindow();
            const Load& windowEdit = windowFirst ? first : second;
            const Load& bareReload = windowFirst ? second : first;
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr, "live-update: window %.1f ms, bare %.1f ms\n", windowEdit.ms,
                             bareReload.ms);
            }
            if (windowEdit.ok && bareReload.ok && windowEdit.ms > 0 && bareReload.ms > 0) {
                ratios.push_back(windowEdit.ms / bareReload.ms);
            }
        }
        if (!ratios.empty()) {
            printRatio("live-update", n, ratios);
        }
    }

    if (wanted("startup")) {
        // larkspan started with a 50-item project on its command line until its preview has
        // drawn the page, against the bare program showing the same page file in a view of the
        // same size; every other round the bare program starts first. The window's settings
        // live in a scratch folder, so that every start finds what the first one left.
        QTemporaryDir scratch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            const QString folder = scratch.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            environment.insert(QString::fromLatin1(name), folder);
        }
        const QString runtime = scratch.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        larkspan::Project project = larkspan::DefaultProject();
        project.items = makeItems(50);
        project.templateId = "horizontal";
        const std::string json = larkspan::ProjectToJson(project);
        int projects = 0;
        const auto startWindow = [&] {
            // A file of its own each time, so that no start meets the lock of the one before.
            const QString path = scratch.filePath(QStringLiteral("menu-%1.json").arg(++projects));
            larkspan::WriteFileAtomically(path.toStdString(), json);
            return timeStart(
                QStringLiteral(LARKSPAN_APP_PATH),
                {QString::fromLatin1(larkspan::app::kQuitWhenPreviewDrawnOption), path},
                environment);
        };
        const Start first = startWindow(); // warm-up, and what the bare program shows
        const QStringList drawn = first.line.split(QLatin1Char(' '));
        if (drawn.size() < 5) {
            std::printf("startup: the window never drew its preview\n");
        } else {
            const QStringList bareArguments{QUrl(drawn[4]).toLocalFile(), drawn[2], drawn[3]};
            const auto startBare = [&] {
                return timeStart(QStringLiteral(LARKSPAN_BARE_PREVIEW_PATH), bareArguments,
                                 environment);
            };
            startBare();
            std::vector<double> windowMs;
            std::vector<double> bareMs;
            std::vector<double> ratios;
            for (int r = 0; r < kStartupRounds; ++r) {
                const bool windowFirst = r % 2 == 0;
                const Start a = windowFirst ? startWindow() : startBare();
                const Start b = windowFirst ? startBare() : startWindow();
                const Start& windowStart = windowFirst ? a : b;
                const Start& bareStart = windowFirst ? b : a;
                if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                    std::fprintf(stderr, "startup: window %.1f ms, bare %.1f ms\n", windowStart.ms,
                                 bareStart.ms);
                }
                if (windowStart.ms > 0 && bareStart.ms > 0) {
                    windowMs.push_back(windowStart.ms);
                    bareMs.push_back(bareStart.ms);
                    ratios.push_back(windowStart.ms / bareStart.ms);
                }
            }
            if (!ratios.empty()) {
                std::printf("ratio startup %.3f %.3f\n",
                            *std::min_element(windowMs.begin(), windowMs.end()) /
                                *std::min_element(bareMs.begin(), bareMs.end()),
                            median(windowMs) / median(bareMs));
                std::printf("time startup %.0f %.0f ms, bare %.0f %.0f ms\n",
                            *std::min_element(windowMs.begin(), windowMs.end()), median(windowMs),
                            *std::min_element(bareMs.begin(), bareMs.end()), median(bareMs));
                std::fflush(stdout);
            }
        }
    }

    if (wanted("preview")) {
        w.setItems(1000);
        w.rebuild();
        drainEvents(300);
        const QString path = w.form().previewFilePath();
        QWebEngineView bare;
        bare.resize(view->size());
        bare.show();
        const auto loadWindow = [&] {
            return timeLoad(view, [&] { larkspan::preview::ShowPreviewFile(view, path); });
        };
        const auto loadBare = [&] {
            return timeLoad(&bare, [&] { bare.load(QUrl::fromLocalFile(path)); });
        };
        loadBare(); // warm-up of both
        loadWindow();
        std::vector<double> ratios;
        int failed = 0;
        for (int r = 0; r < kPreviewRounds + failed && failed < kPreviewRounds; ++r) {
            // Every other round the bare view loads first, so that neither side always follows
            // the other's load.
            const bool windowFirst = r % 2 == 0;
            drainEvents(50);
            const Load first = windowFirst ? loadWindow() : loadBare();
            drainEvents(50);
            const Load second = windowFirst ? loadBare() : loadWindow();
            const Load& windowLoad = windowFirst ? first : second;
            const Load& bareLoad = windowFirst ? second : first;
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr,
                             "preview %s first: window %.1f ms (%.1f ms CPU here), bare %.1f ms "
                             "(%.1f ms CPU here)\n",
                             windowFirst ? "window" : "bare", windowLoad.ms, windowLoad.cpuMs,
                             bareLoad.ms, bareLoad.cpuMs);
            }
            if (windowLoad.ok && bareLoad.ok) {
                ratios.push_back(windowLoad.ms / bareLoad.ms);
            } else {
                ++failed;
            }
        }
        if (failed > 0) {
            std::printf("preview 1000: %d rounds with a failed load left out\n", failed);
        }
        if (!ratios.empty()) {
            printRatio("preview", 1000, ratios);
        }
    }

    if (wanted("preview-audit")) {
        w.setItems(1000);
        w.rebuild();
        drainEvents(300);
        const QString path = w.form().previewFilePath();
        larkspan::preview::AccessibilityAudit audit;
        const auto loadAlone = [&] {
            return timeLoad(view, [&] { larkspan::preview::ShowPreviewFile(view, path); });
        };
        // The load, then the audit from its start to its result; -1 when either failed.
        const auto loadAndAudit = [&] {
            const Load load = loadAlone();
            if (!load.ok) {
                return -1.0;
            }
            QEventLoop loop;
            bool done = false;
            const auto finished = QObject::connect(
                &audit, &larkspan::preview::AccessibilityAudit::finished, &loop, [&] {
                    done = true;
                    loop.quit();
                });
            const auto failed =
                QObject::connect(&audit, &larkspan::preview::AccessibilityAudit::failed, &loop,
                                 [&](const QString& why) {
                                     std::fprintf(stderr, "preview-audit: %s\n", qPrintable(why));
                                     loop.quit();
                                 });
            const Clock::time_point begun = Clock::now();
            audit.run(view->page());
            QTimer::singleShot(120000, &loop, &QEventLoop::quit);
            loop.exec();
            QObject::disconnect(finished);
            QObject::disconnect(failed);
            return done ? load.ms + msSince(begun) : -1.0;
        };
        loadAndAudit(); // warm-up
        std::vector<double> ratios;
        int failed = 0;
        for (int r = 0; r < kAuditRounds + failed && failed < kAuditRounds; ++r) {
            const bool auditFirst = r % 2 == 0;
            drainEvents(50);
            double audited = 0;
            Load alone;
            if (auditFirst) {
                audited = loadAndAudit();
                drainEvents(50);
                alone = loadAlone();
            } else {
                alone = loadAlone();
                drainEvents(50);
                audited = loadAndAudit();
            }
            if (qEnvironmentVariableIsSet("LARKSPAN_BENCH_TRACE")) {
                std::fprintf(stderr, "preview-audit: load and audit %.1f ms, load alone %.1f ms\n",
                             audited, alone.ms);
            }
            if (audited > 0 && alone.ok) {
                ratios.push_back(audited / alone.ms);
            } else {
                ++failed;
            }
        }
        if (failed > 0) {
            std::printf("preview-audit 1000: %d rounds with a failed load or audit left out\n",
                        failed);
        }
        if (!ratios.empty()) {
            printRatio("preview-audit", 1000, ratios);
        }
    }
}

} // namespace

BENCHMARK(BM_Rebuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddItem)
    ->Arg(1000)
    ->Arg(50000)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    int errors = 0;
    larkspan::ui::setMessageHook([&errors](const larkspan::ui::ShownMessage& message) {
        ++errors;
        std::fprintf(stderr, "error report: %s\n", qPrintable(message.text));
    });

    Window shown;
    window = &shown;
    std::printf("rss-mb %ld\n", (peakRssKiB() + 512) / 1024);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    larkspan::ui::setMessageHook({});
    return errors == 0 ? 0 : 1;
}
