#include "ui/recovery_store.h"

#include "files/whole_file_writer.h"
#include "project/project_file.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace larkspan::ui {

namespace {

const QByteArray kHeader = QByteArrayLiteral("larkspan-recovery 1\n");
const QString kCopyEnding = QStringLiteral(".larkspan-recovery");
// How many windows at once may each keep an untitled project's copy.
constexpr int kMaxUntitledKeys = 64;
// A copy larger than a project may be plus its two header lines is no copy of ours.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;

// The file's real path: one file reached through symbolic links (to it or to a folder above
// it) has one lock and one copy, whichever way it was named. A file not made yet is found by
// its folder's real path.
QString realPath(const QString& path) {
    const QFileInfo file(path);
    if (QString real = file.canonicalFilePath(); !real.isEmpty()) {
        return real;
    }
    if (const QString folder = file.dir().canonicalPath(); !folder.isEmpty()) {
        return folder + QLatin1Char('/') + file.fileName();
    }
    return path;
}

// The name a project's files in the folder start with: the file's name for people looking in
// the folder, and a hash of its whole real path so that two files of one name do not meet.
QString keyOf(const QString& givenPath) {
    const QString projectPath = realPath(givenPath);
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(projectPath), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    QString name = QFileInfo(projectPath).fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return name.left(64) + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes the folder, private to the user as it holds their work, and says why it cannot be used.
QString prepareFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("the folder \"%1\" cannot be made").arg(folder);
    }
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        return QStringLiteral("the folder \"%1\" cannot be used: %2").arg(folder, errnoText());
    }
    if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) {
        ::chmod(native.constData(), 0700);
    }
    if (::access(native.constData(), W_OK | X_OK) != 0) {
        return QStringLiteral("the folder \"%1\" cannot be written: %2").arg(folder, errnoText());
    }
    return {};
}

} // namespace

RecoveryStore::RecoveryStore(QObject* parent)
    : QObject(parent), folder_(defaultFolder()), worker_(new QObject) {
    problem_ = prepareFolder(folder_);
    folderUsable_ = problem_.isEmpty();
    takeUntitledKey();
    thread_.setObjectName(QStringLiteral("RecoveryWriter"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

RecoveryStore::~RecoveryStore() {
    flush();
    thread_.quit();
    thread_.wait();
    delete worker_;
}

QString RecoveryStore::defaultFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return QDir::cleanPath(base + QStringLiteral("/larkspan"));
}

void RecoveryStore::takeUntitledKey() {
    untitledKey_ = QStringLiteral("untitled");
    if (!folderUsable_) {
        return;
    }
    // Each window's untitled project has a copy of its own, held by a lock like a file's; the
    // lock of a window that died is taken over with its copy, which is then offered.
    for (int i = 1; i <= kMaxUntitledKeys; ++i) {
        const QString key =
            i == 1 ? QStringLiteral("untitled") : QStringLiteral("untitled-%1").arg(i);
        auto lock =
            std::make_unique<QLockFile>(folder_ + QLatin1Char('/') + key + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            untitledKey_ = key;
            untitledLock_ = std::move(lock);
            return;
        }
    }
}

QString RecoveryStore::copyPath(const QString& projectPath) const {
    return folder_ + QLatin1Char('/') +
           (projectPath.isEmpty() ? untitledKey_ : keyOf(projectPath)) + kCopyEnding;
}

QString RecoveryStore::lockPath(const QString& projectPath) const {
    return folder_ + QLatin1Char('/') + keyOf(projectPath) + QStringLiteral(".lock");
}

bool RecoveryStore::heldElsewhere(const QString& copyFile) const {
    if (copyFile == copyPath(QString())) {
        return false;
    }
    QString lockFile = copyFile;
    lockFile.chop(kCopyEnding.size());
    QLockFile lock(lockFile + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    return !lock.tryLock(0) && lock.error() == QLockFile::LockFailedError;
}

void RecoveryStore::removeFile(const QString& copyFile) {
    const QByteArray file = QFile::encodeName(copyFile);
    QMetaObject::invokeMethod(
        worker_, [file] { ::unlink(file.constData()); }, Qt::QueuedConnection);
}

void RecoveryStore::write(const QString& projectPath, Project project) {
    if (!folderUsable_) {
        // Tried again at each write: the folder may have been made writable since.
        if (QString problem = prepareFolder(folder_); !problem.isEmpty()) {
            fail(problem);
            return;
        }
        folderUsable_ = true;
    }
    const std::string file = QFile::encodeName(copyPath(projectPath)).toStdString();
    const QByteArray pathLine = QUrl::toPercentEncoding(projectPath, "/");
    // A write still waiting when a newer one is asked for is dropped: the disk only ever gets
    // the latest state, however slow it is.
    const quint64 generation = ++generation_;
    QMetaObject::invokeMethod(
        worker_,
        [this, file, pathLine, generation, project = std::move(project)] {
            if (generation != generation_) {
                return;
            }
            try {
                std::string bytes = kHeader.toStdString();
                bytes.append(pathLine.constData(), static_cast<std::size_t>(pathLine.size()));
                bytes += '\n';
                bytes += ProjectToJson(project);
                WriteFileAtomically(file, bytes);
                QMetaObject::invokeMethod(this, [this, generation] { succeed(generation); });
            } catch (const std::exception& error) {
                const QString message = QString::fromUtf8(error.what());
                QMetaObject::invokeMethod(this, [this, message] { fail(message); });
            }
        },
        Qt::QueuedConnection);
}

void RecoveryStore::remove(const QString& projectPath) {
    ++generation_;
    if (!folderUsable_) {
        return;
    }
    const QByteArray file = QFile::encodeName(copyPath(projectPath));
    QMetaObject::invokeMethod(
        worker_,
        [this, file] {
            if (::unlink(file.constData()) != 0 && errno != ENOENT) {
                const QString message = QStringLiteral("Cannot remove \"%1\": %2")
                                            .arg(QFile::decodeName(file), errnoText());
                QMetaObject::invokeMethod(this, [this, message] { fail(message); });
            }
        },
        Qt::QueuedConnection);
}

void RecoveryStore::flush() {
    QMetaObject::invokeMethod(
        worker_, [] {}, Qt::BlockingQueuedConnection);
}

void RecoveryStore::fail(const QString& problem) {
    problem_ = problem;
    emit failed(problem_);
}

void RecoveryStore::succeed(quint64 generation) {
    ++written_;
    // Only the latest write asked for clears a problem: an older one's success says nothing
    // about the state now.
    if (generation == generation_ && !problem_.isEmpty()) {
        problem_.clear();
        emit recovered();
    }
    emit copyWritten();
}

std::vector<RecoveryStore::Copy> RecoveryStore::copies() const {
    std::vector<Copy> found;
    const QFileInfoList files = QDir(folder_).entryInfoList({QLatin1Char('*') + kCopyEnding},
                                                            QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        QString projectPath;
        if (file.open(QIODevice::ReadOnly) && file.readLine(kMaxHeaderBytes) == kHeader) {
            projectPath = QUrl::fromPercentEncoding(file.readLine(kMaxHeaderBytes).trimmed());
        }
        found.push_back({info.filePath(), projectPath, info.lastModified()});
    }
    return found;
}

RecoveryStore::ReadCopy RecoveryStore::read(const QString& copyFile) const {
    QFile file(copyFile);
    if (!QFileInfo(copyFile).isFile()) {
        return {std::nullopt, QStringLiteral("it is not a regular file")};
    }
    if (file.size() > static_cast<qint64>(kMaxProjectBytes) + kMaxHeaderBytes) {
        return {std::nullopt, QStringLiteral("it is larger than a project may be")};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, file.errorString()};
    }
    const QByteArray bytes = file.readAll();
    const qsizetype pathEnd = bytes.indexOf('\n', kHeader.size());
    if (!bytes.startsWith(kHeader) || pathEnd < 0) {
        return {std::nullopt, QStringLiteral("it does not start as a recovery copy does")};
    }
    try {
        const std::string_view json(bytes.constData() + pathEnd + 1,
                                    static_cast<std::size_t>(bytes.size() - pathEnd - 1));
        return {ParseProject(json, QFile::encodeName(copyFile).toStdString()), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    }
}

QString RecoveryStore::setAside(const QString& copyFile, QString* error) const {
    const QString target =
        copyFile + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (::rename(QFile::encodeName(copyFile).constData(), QFile::encodeName(target).constData()) !=
        0) {
        *error = errnoText();
        return {};
    }
    return target;
}

} // namespace larkspan::ui
