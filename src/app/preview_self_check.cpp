/*
 * Drives the window from a nested event loop: the tab is switched in code, and the loop then turns
 * until the page file's load ends or the time limit passes. Callbacks fill two local variables,
 * the text of a caught message and the info of the finished load. They are judged in that order,
 * so a reported message wins over a missing load. Last, the page file is read back from disk and
 * copied to standard output.
 */
#include "app/preview_self_check.h"

#include "ui/message_boxes.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>

namespace larkspan::app {

namespace {

constexpr int kHorizontalMenuTab = 1;
// Only a guard against a preview that never loads; a healthy start takes a few seconds.
constexpr int kGiveUpAfterMs = 60000;

int Fail(const QString& why) {
    std::fprintf(stderr, "larkspan: preview self-check failed: %s\n", qPrintable(why));
    return 1;
}

} // namespace

bool AsksForPreviewSelfCheck(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == kPreviewSelfCheckOption) {
            return true;
        }
    }
    return false;
}

int RunPreviewSelfCheck(QWidget& window) {
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* view = window.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    if (tabs == nullptr || view == nullptr) {
        return Fail(QStringLiteral("the window has no PageControl1 or WebBrowser1"));
    }

    QString reported;
    // Set before the tab is switched, so that a message raised during the switch is caught in
    // reported. The hook refers to this local variable and so must be removed before the function
    // returns.
    ui::setMessageHook([&](const ui::ShownMessage& message) { reported = message.text; });
    QEventLoop loop;
    // The blank page the window starts with may still be loading; only the page file counts.
    std::optional<QWebEngineLoadingInfo> pageLoad;
    // With loop as the context object, the connection ends when loop is destroyed.
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, &loop,
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.url().isLocalFile() &&
                             info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
                             pageLoad = info;
                             loop.quit();
                         }
                     });
    // If this ends the wait, pageLoad is still empty and the check fails below.
    QTimer::singleShot(kGiveUpAfterMs, &loop, &QEventLoop::quit);
    tabs->setCurrentIndex(kHorizontalMenuTab);
    // A page file that cannot be written is reported at once, and nothing loads then.
    if (reported.isEmpty()) {
        loop.exec();
    }
    ui::setMessageHook({});

    if (!reported.isEmpty()) {
        return Fail(reported);
    }
    if (!pageLoad) {
        return Fail(QStringLiteral("the preview loaded no page file"));
    }
    const QString page = pageLoad->url().toLocalFile();
    if (pageLoad->status() != QWebEngineLoadingInfo::LoadSucceededStatus ||
        !QFileInfo::exists(page)) {
        return Fail(
            QStringLiteral("the preview could not load %1: %2").arg(page, pageLoad->errorString()));
    }
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(QStringLiteral("cannot read %1: %2").arg(page, file.errorString()));
    }
    const QByteArray text = file.readAll();
    std::printf("preview page: %s\n", QFile::encodeName(page).constData());
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    // Output that cannot be flushed counts as a failure too.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace larkspan::app
