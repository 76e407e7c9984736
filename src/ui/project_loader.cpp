#include "ui/project_loader.h"

#include "files/whole_file_reader.h"
#include "model/error.h"
#include "project/project_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace larkspan::ui {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
// How long the window waits for a read before it turns its event loop while reading.
constexpr int kQuickReadMs = 30;

int& progressDelay() {
    static int delay = 500;
    return delay;
}

std::function<void()>& chunkHook() {
    static std::function<void()> hook;
    return hook;
}

// Shared by the window and the reading thread, which may outlive a cancelled load.
struct LoadState {
    std::string path;
    QString shownPath;
    // What the file is meant to be, for messages: "a project file", "a file of menu data".
    QString kind;
    // What the progress box says while the file is read: "Opening", "Importing".
    QString doing;
    std::size_t maxBytes = kMaxProjectBytes;
    QString tooLarge;
    // Run on the reading thread with the file's text; what it throws is the outcome's error.
    std::function<void(std::string_view)> parse;
    std::function<void()> hook;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> parsing{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    ProjectLoader::Outcome outcome;
};

QString refusal(const LoadState& state, const std::string& kind) {
    return QStringLiteral("Cannot open \"%1\": it is %2, not %3")
        .arg(state.shownPath, QString::fromStdString(kind), state.kind);
}

QString readFailure(const LoadState& state, int error) {
    return QStringLiteral("cannot read %1 \"%2\": %3")
        .arg(state.kind.section(QLatin1Char(' '), 1), state.shownPath,
             QString::fromLocal8Bit(std::strerror(error)));
}

// Why the shared reader refused the file, in the window's words; empty after Cancel.
QString readRefusal(const LoadState& state, const FileReadError& error) {
    switch (error.fault()) {
    case FileReadFault::kSystem:
        return error.systemError() == EISDIR ? refusal(state, "a folder")
                                             : readFailure(state, error.systemError());
    case FileReadFault::kNotRegular:
        return refusal(state, error.kind());
    case FileReadFault::kHasHoles:
        return refusal(state, "a sparse file (stretches never written read as NUL bytes)");
    case FileReadFault::kTooLarge:
        return state.tooLarge;
    case FileReadFault::kCancelled:
        break;
    }
    return {};
}

// Fills state.outcome. The shared reader looks at the path before it opens it and opens it
// without waiting, so that a FIFO without a writer cannot hold the thread.
void readFile(LoadState& state) {
    ProjectLoader::Outcome& outcome = state.outcome;
    ReadOptions options;
    options.maxBytes = state.maxBytes;
    options.chunkBytes = kChunkBytes;
    options.progress = [&state](std::size_t done, std::size_t total) {
        state.total = static_cast<qint64>(total);
        state.done = static_cast<qint64>(done);
        if (state.hook) {
            state.hook();
        }
        return !state.cancelled;
    };
    WholeFile file;
    try {
        file = ReadWholeFile(state.path, options);
    } catch (const FileReadError& error) {
        outcome.error = readRefusal(state, error);
        return;
    }
    outcome.identity = file.identity;
    if (state.cancelled) {
        return;
    }
    state.parsing = true;
    try {
        state.parse(file.bytes.view());
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
}

} // namespace

void ProjectLoader::setProgressDelay(int milliseconds) {
    progressDelay() = milliseconds;
}

void ProjectLoader::setChunkHook(std::function<void()> hook) {
    chunkHook() = std::move(hook);
}

namespace {

// Reads and parses off the window's thread, as ProjectLoader::load describes; false after
// Cancel.
bool runLoad(QWidget* parent, const std::shared_ptr<LoadState>& state) {
    state->hook = chunkHook();
    QThread* reader = QThread::create([state] { readFile(*state); });
    reader->setObjectName(QStringLiteral("ProjectReader"));
    // A cancelled read finishes on its own, and its thread then goes.
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    // One still running at the end waits, so it never meets the program's statics going away.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, reader, [reader] { reader->wait(); });

    QEventLoop loop;
    QObject::connect(reader, &QThread::finished, &loop, &QEventLoop::quit);
    QPointer<QProgressDialog> progress;
    const QString name = QFileInfo(state->shownPath).fileName();
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, &loop, [&] {
        progress = new QProgressDialog(QStringLiteral("%1 \"%2\"\u2026").arg(state->doing, name),
                                       QStringLiteral("Cancel"), 0, 1000, parent);
        progress->setObjectName(QStringLiteral("ProjectLoadProgress"));
        progress->setWindowTitle(QStringLiteral("Larkspan"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
        QObject::connect(progress, &QProgressDialog::canceled, &loop, [&] {
            state->cancelled = true;
            loop.quit();
        });
        progress->show();
    });
    QTimer update;
    update.setInterval(100);
    QObject::connect(&update, &QTimer::timeout, &loop, [&] {
        if (progress == nullptr) {
            return;
        }
        if (state->parsing) {
            progress->setLabelText(QStringLiteral("Checking \"%1\"\u2026").arg(name));
            progress->setRange(0, 0);
        } else if (const qint64 total = state->total; total > 0) {
            progress->setValue(static_cast<int>(state->done * 1000 / total));
        }
    });
    reader->start();
    // A small local file is read in a moment: waiting for it here, before the event loop turns,
    // lets the window ask for the project's preview before it first paints itself.
    if (reader->wait(QDeadlineTimer(kQuickReadMs))) {
        return true;
    }
    showProgress.start(progressDelay());
    update.start();
    loop.exec();
    showProgress.stop();
    update.stop();
    delete progress;
    return !state->cancelled;
}

} // namespace

ProjectLoader::Outcome ProjectLoader::load(QWidget* parent, const QString& path) {
    auto state = std::make_shared<LoadState>();
    state->path = QFile::encodeName(path).toStdString();
    state->shownPath = path;
    state->kind = QStringLiteral("a project file");
    state->doing = QStringLiteral("Opening");
    state->tooLarge = QStringLiteral("%1: the project is larger than %2 MiB, the most a project "
                                     "may hold")
                          .arg(path)
                          .arg(kMaxProjectBytes >> 20);
    LoadState* reading = state.get();
    state->parse = [reading](std::string_view text) {
        reading->outcome.project = ParseProject(text, reading->path);
    };
    if (!runLoad(parent, state)) {
        return {};
    }
    return std::move(state->outcome);
}

ProjectLoader::Reading ProjectLoader::read(QWidget* parent, const QString& path,
                                           const FileRules& rules,
                                           std::function<void(std::string_view text)> parse) {
    auto state = std::make_shared<LoadState>();
    state->path = QFile::encodeName(path).toStdString();
    state->shownPath = path;
    state->kind = rules.kind;
    state->doing = rules.doing;
    state->maxBytes = rules.maxBytes;
    state->tooLarge = QStringLiteral("%1: the file is larger than %2 MiB, the most %3 may hold")
                          .arg(path)
                          .arg(rules.maxBytes >> 20)
                          .arg(rules.kind);
    state->parse = std::move(parse);
    Reading reading;
    if (!runLoad(parent, state)) {
        reading.cancelled = true;
        return reading;
    }
    reading.error = std::move(state->outcome.error);
    return reading;
}

} // namespace larkspan::ui
