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
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    std::function<void()> hook;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> parsing{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    ProjectLoader::Outcome outcome;
};

QString refusal(const QString& shownPath, const char* kind) {
    return QStringLiteral("Cannot open \"%1\": it is %2, not a project file")
        .arg(shownPath, QLatin1String(kind));
}

QString readFailure(const QString& shownPath, int error) {
    return QStringLiteral("cannot read project file \"%1\": %2")
        .arg(shownPath, QString::fromLocal8Bit(std::strerror(error)));
}

// Fills state.outcome. The shared reader looks at the path before it opens it and opens it
// without waiting, so that a FIFO without a writer cannot hold the thread.
void readProject(LoadState& state) {
    ProjectLoader::Outcome& outcome = state.outcome;
    ReadOptions options;
    options.maxBytes = kMaxProjectBytes;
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
        switch (error.fault()) {
        case FileReadFault::kSystem:
            outcome.error = error.systemError() == EISDIR
                                ? refusal(state.shownPath, "a folder")
                                : readFailure(state.shownPath, error.systemError());
            break;
        case FileReadFault::kNotRegular:
            outcome.error = refusal(state.shownPath, error.kind().c_str());
            break;
        case FileReadFault::kHasHoles:
            outcome.error = refusal(state.shownPath, "a sparse file (stretches never written "
                                                     "read as NUL bytes)");
            break;
        case FileReadFault::kTooLarge:
            outcome.error = QStringLiteral("%1: the project is larger than %2 MiB, the most a "
                                           "project may hold")
                                .arg(state.shownPath)
                                .arg(kMaxProjectBytes >> 20);
            break;
        case FileReadFault::kCancelled:
            break;
        }
        return;
    }
    outcome.identity = file.identity;
    if (state.cancelled) {
        return;
    }
    const std::string_view text = file.bytes.view();
    state.parsing = true;
    try {
        outcome.project = ParseProject(text, state.path);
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

ProjectLoader::Outcome ProjectLoader::load(QWidget* parent, const QString& path) {
    auto state = std::make_shared<LoadState>();
    state->path = QFile::encodeName(path).toStdString();
    state->shownPath = path;
    state->hook = chunkHook();
    QThread* reader = QThread::create([state] { readProject(*state); });
    reader->setObjectName(QStringLiteral("ProjectReader"));
    // A cancelled read finishes on its own, and its thread then goes.
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    // One still running at the end waits, so it never meets the program's statics going away.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, reader, [reader] { reader->wait(); });

    QEventLoop loop;
    QObject::connect(reader, &QThread::finished, &loop, &QEventLoop::quit);
    QPointer<QProgressDialog> progress;
    const QString name = QFileInfo(path).fileName();
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, &loop, [&] {
        progress = new QProgressDialog(QStringLiteral("Opening \"%1\"\u2026").arg(name),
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
        return std::move(state->outcome);
    }
    showProgress.start(progressDelay());
    update.start();
    loop.exec();
    showProgress.stop();
    update.stop();
    delete progress;
    if (state->cancelled) {
        return {};
    }
    return std::move(state->outcome);
}

} // namespace larkspan::ui
