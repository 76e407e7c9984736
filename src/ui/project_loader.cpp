#include "ui/project_loader.h"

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
    // What the file is meant to be, for messages: "a project file", "a file of menu data".
    QString kind;
    // What the progress box says while the file is read: "Opening", "Importing".
    QString doing;
    std::size_t maxBytes = kMaxProjectBytes;
    QString tooLarge;
    // Run on the reading thread with the file's text; what it throws is the outcome's error.
    std::function<void(std::string&)> parse;
    std::function<void()> hook;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> parsing{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    ProjectLoader::Outcome outcome;
};

// What a file of this mode is, for a message; nullptr for a regular file.
const char* notProjectKind(mode_t mode) {
    if (S_ISREG(mode)) {
        return nullptr;
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

QString refusal(const LoadState& state, const char* kind) {
    return QStringLiteral("Cannot open \"%1\": it is %2, not %3")
        .arg(state.shownPath, QLatin1String(kind), state.kind);
}

QString readFailure(const LoadState& state, int error) {
    return QStringLiteral("cannot read %1 \"%2\": %3")
        .arg(state.kind.section(QLatin1Char(' '), 1), state.shownPath,
             QString::fromLocal8Bit(std::strerror(error)));
}

// Fills state.outcome. The path is looked at before it is opened, and opened without waiting,
// so that a FIFO without a writer cannot hold the thread; what was opened is looked at again,
// in case the path was replaced in between.
void readFile(LoadState& state) {
    ProjectLoader::Outcome& outcome = state.outcome;
    struct stat info {};
    if (::stat(state.path.c_str(), &info) != 0) {
        outcome.error = readFailure(state, errno);
        return;
    }
    if (const char* kind = notProjectKind(info.st_mode)) {
        outcome.error = refusal(state, kind);
        return;
    }
    const int fd = ::open(state.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        outcome.error = readFailure(state, errno);
        return;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0) {
        outcome.error = readFailure(state, errno);
        return;
    }
    if (const char* kind = notProjectKind(info.st_mode)) {
        outcome.error = refusal(state, kind);
        return;
    }
    outcome.identity = FileIdentity::ofOpenFile(fd);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > state.maxBytes) {
        outcome.error = state.tooLarge;
        return;
    }
    state.total = static_cast<qint64>(size);
    // One byte more than the file's size, so that a file growing while it is read is seen.
    std::string text;
    text.resize(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    while (!state.cancelled) {
        if (filled == text.size()) {
            if (text.size() > state.maxBytes) {
                outcome.error = state.tooLarge;
                return;
            }
            text.resize(std::min(text.size() * 2, state.maxBytes + 1));
        }
        const std::size_t want = std::min(kChunkBytes, text.size() - filled);
        const ssize_t count = ::read(fd, text.data() + filled, want);
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
            state.done = static_cast<qint64>(filled);
            if (state.hook) {
                state.hook();
            }
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            outcome.error = readFailure(state, errno);
            return;
        }
    }
    if (state.cancelled) {
        return;
    }
    text.resize(filled);
    state.parsing = true;
    try {
        state.parse(text);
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
    state->parse = [reading](std::string& text) {
        reading->outcome.project = ParseProject(text, reading->path);
    };
    if (!runLoad(parent, state)) {
        return {};
    }
    return std::move(state->outcome);
}

ProjectLoader::Reading ProjectLoader::read(QWidget* parent, const QString& path,
                                           const FileRules& rules,
                                           std::function<void(std::string& text)> parse) {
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
