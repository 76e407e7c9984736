/*
 * Opens web addresses in the desktop's browser, finds the local guide page and tells whether the
 * desktop is offline. Opening and the offline check each ask a replaceable hook first and turn to
 * the system only when none is set. The result of an opening goes to a callback, which may run
 * before OpenWebAddress returns or later from the event loop, when an external opener has ended.
 */
#include "ui/web_links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

namespace larkspan::ui {

namespace {

// A static inside the function is built on first use, so a hook can be set at any point of the
// program's start.
WebLinkHook& hook() {
    static WebLinkHook instance;
    return instance;
}

OfflineHook& offlineHook() {
    static OfflineHook instance;
    return instance;
}

} // namespace

void setOfflineHook(OfflineHook h) {
    offlineHook() = std::move(h);
}

void setWebLinkHook(WebLinkHook h) {
    hook() = std::move(h);
}

void OpenWebAddress(const QString& address, QObject* context, WebLinkOutcome outcome) {
    const QPointer<QObject> listener(context);
    // The pointer turns null when the context is destroyed, and the outcome is then dropped.
    // hasContext tells that case from a call made without a context, which still gets its outcome.
    const auto tell = [listener, outcome, hasContext = context != nullptr](const QString& problem) {
        if (outcome && (!hasContext || listener != nullptr)) {
            outcome(problem);
        }
    };
    if (hook()) {
        hook()(address);
        tell(QString());
        return;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The platform's own call says true as soon as the opener starts, even when it then finds
    // no browser; the opener's exit code says whether the browser took the address.
    if (const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        !opener.isEmpty()) {
        // No parent: a browser that the opener runs in the foreground outlives the window
        // instead of being ended with it.
        auto* process = new QProcess;
        process->setProgram(opener);
        // The address is passed as one argument with no shell in between, so characters such as &
        // need no quoting.
        process->setArguments({address});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // A process that fails to start raises no finished signal, so it is reported and released
        // here. A crash raises both signals and is left to finished, which avoids a second report.
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, tell](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 tell(QStringLiteral("xdg-open could not be started"));
                                 process->deleteLater();
                             }
                         });
        QObject::connect(process, &QProcess::finished, process,
                         [process, tell](int code, QProcess::ExitStatus status) {
                             // The exit code means something only after a normal exit, so the
                             // status is checked first.
                             if (status != QProcess::NormalExit) {
                                 tell(QStringLiteral("xdg-open ended abnormally"));
                             } else if (code != 0) {
                                 tell(QStringLiteral("xdg-open ended with code %1").arg(code));
                             } else {
                                 tell(QString());
                             }
                             process->deleteLater();
                         });
        // Started after both connections are made, so that an early failure is not missed.
        process->start();
        return;
    }
#endif
    if (QDesktopServices::openUrl(QUrl(address))) {
        tell(QString());
    } else {
        tell(QStringLiteral("the desktop has no web browser to open it"));
    }
}

QString LocalGuidePath() {
    const QString page = QStringLiteral("larkspan/guide/index.html");
    // Tried in this order: beside the installed program, in the build directory, then in the
    // system's data directories. The first existing file wins, and canonicalFilePath removes the
    // ".." and resolves links. The result is empty when none exists.
    const QStringList candidates = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/") + page),
        QStringLiteral(LARKSPAN_BUILD_GUIDE_DIR "/index.html"),
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, page),
    };
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return {};
}

// Says true only on a clear sign. Without a usable backend, or with an unknown state, the desktop
// counts as online.
bool DesktopIsOffline() {
    if (offlineHook()) {
        return offlineHook()();
    }
    // The backend is loaded on the first call; later calls find the instance and skip loading.
    if (QNetworkInformation::instance() == nullptr &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return false;
    }
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    // Local and Site mean that some network is there but the internet is not known to be
    // reachable, so they count as offline.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return true;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return false;
}

QString homePageAddress() {
    // QStringLiteral builds the string at compile time, so the macro must expand to a string
    // literal.
    return QStringLiteral(LARKSPAN_HOME_PAGE_ADDRESS);
}
QString onlineHelpAddress() {
    return QStringLiteral(LARKSPAN_ONLINE_HELP_ADDRESS);
}
QString homePageCaption() {
    return QStringLiteral(LARKSPAN_HOME_PAGE_CAPTION);
}

} // namespace larkspan::ui
