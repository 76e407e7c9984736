#include "app/preview_self_check.h"

#include "ui/message_boxes.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <cstdio>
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
    ui::setMessageHook([&](const ui::ShownMessage& message) { reported = message.text; });
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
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
    const QString page = view->url().toLocalFile();
    if (!loaded || page.isEmpty() || !QFileInfo::exists(page)) {
        return Fail(QStringLiteral("the preview did not load a page file (it shows %1)")
                        .arg(view->url().toString()));
    }
    std::printf("preview page: %s\n", QFile::encodeName(page).constData());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace larkspan::app
