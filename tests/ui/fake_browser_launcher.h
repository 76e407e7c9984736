#pragma once

// A stand-in for the desktop's opener: an executable "xdg-open" put first on PATH for as long
// as the object lives. Each call appends its argument as a line to a record, and ends with the
// exit code asked for (0: the browser took the address; 3: xdg-open's "no tool found").

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace larkspan::test {

class FakeBrowserLauncher {
public:
    explicit FakeBrowserLauncher(int exitCode = 0) : oldPath_(qgetenv("PATH")) {
        QFile script(dir_.filePath(QStringLiteral("xdg-open")));
        const QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" +
                                QFile::encodeName(recordPath()) + "\"\nexit " +
                                QByteArray::number(exitCode) + "\n";
        if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size()) {
            qFatal("cannot write the fake xdg-open");
        }
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    ~FakeBrowserLauncher() { qputenv("PATH", oldPath_); }
    FakeBrowserLauncher(const FakeBrowserLauncher&) = delete;
    FakeBrowserLauncher& operator=(const FakeBrowserLauncher&) = delete;

    // The addresses handed to the opener so far, in order.
    QStringList calls() const {
        QFile record(recordPath());
        if (!record.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString recordPath() const { return dir_.filePath(QStringLiteral("calls.txt")); }

    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace larkspan::test
