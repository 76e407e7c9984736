#include "preview/preview_emulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace larkspan::preview {

namespace {

// A change of preferences reaches the renderer shortly after the DevTools page has sent it, or
// seconds later on a busy machine: the check waits a little longer after every ten tries, and
// gives up after kMaxResends (about 20 s).
constexpr int kRecheckMs = 40;
constexpr int kMaxResends = 100;

QJsonObject feature(const char* name, const char* value) {
    return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                       {QStringLiteral("value"), QLatin1String(value)}};
}

// Put into the DevTools page before its front end starts. The front end's own protocol traffic
// is held back: it would switch on the debugger, the network log and more in the previewed
// page, and reset the emulated preferences to none once it has started. Only the messages
// handed to larkspanProtocol reach the engine, and their answers, which the front end would
// report as unknown, go nowhere.
const char* const kQuietFrontEndScript =
    "(() => {"
    "  const host = window.DevToolsHost;"
    "  if (!host) { return; }"
    "  const send = host.sendMessageToEmbedder.bind(host);"
    "  host.sendMessageToEmbedder = (text) => {"
    "    try {"
    "      if (JSON.parse(text).method === 'dispatchProtocolMessage') { return; }"
    "    } catch (e) { return; }"
    "    send(text);"
    "  };"
    "  let api;"
    "  Object.defineProperty(window, 'DevToolsAPI', {configurable: true, get: () => api,"
    "    set: (value) => {"
    "      api = value;"
    "      api.dispatchMessage = () => {};"
    "      api.dispatchMessageChunk = () => {};"
    "    }});"
    "  Object.defineProperty(window, 'larkspanProtocol', {value: (message) => send("
    "    JSON.stringify({id: 0, method: 'dispatchProtocolMessage', params: [message]}))});"
    "})()";

} // namespace

PreviewEmulation::PreviewEmulation(QWebEngineView* view) : QObject(view), view_(view) {
    connect(view_, &QWebEngineView::loadFinished, this, [this] {
        applied_ = false;
        resends_ = 0;
        verify();
    });
}

PreviewEmulation::~PreviewEmulation() {
    detachDevTools();
}

void PreviewEmulation::detachDevTools() {
    // The inspected page must not keep a pointer to a DevTools page going away.
    if (inspected_ != nullptr && devTools_ != nullptr) {
        inspected_->setDevToolsPage(nullptr);
    }
    delete devToolsHost_;
    devToolsReady_ = false;
}

QString PreviewEmulation::matchScript(ColourMode colours, bool reducedMotion) {
    const char* scheme = colours == ColourMode::kLight ? "light" : "dark";
    const char* forced = colours == ColourMode::kForcedColours ? "active" : "none";
    const char* motion = reducedMotion ? "reduce" : "no-preference";
    return QStringLiteral("matchMedia('(prefers-color-scheme: %1) and (forced-colors: %2) and "
                          "(prefers-reduced-motion: %3)').matches")
        .arg(QLatin1String(scheme), QLatin1String(forced), QLatin1String(motion));
}

void PreviewEmulation::setMedia(ColourMode colours, bool reducedMotion) {
    if (colours == colours_ && reducedMotion == reducedMotion_) {
        return;
    }
    colours_ = colours;
    reducedMotion_ = reducedMotion;
    applied_ = false;
    resends_ = 0;
    if (devTools_ != nullptr) {
        sendMedia();
    }
    verify();
}

void PreviewEmulation::emulateFocus() {
    if (focusEmulated_ && devTools_ != nullptr && inspected_ == view_->page()) {
        return;
    }
    focusEmulated_ = true;
    send(QStringLiteral("Emulation.setFocusEmulationEnabled"),
         QJsonObject{{QStringLiteral("enabled"), true}});
}

void PreviewEmulation::pressTab() {
    emulateFocus();
    for (const char* type : {"rawKeyDown", "keyUp"}) {
        send(QStringLiteral("Input.dispatchKeyEvent"),
             QJsonObject{{QStringLiteral("type"), QLatin1String(type)},
                         {QStringLiteral("key"), QStringLiteral("Tab")},
                         {QStringLiteral("code"), QStringLiteral("Tab")},
                         {QStringLiteral("windowsVirtualKeyCode"), 9},
                         {QStringLiteral("nativeVirtualKeyCode"), 9}});
    }
}

void PreviewEmulation::verify() {
    const int generation = ++generation_;
    const QString script = matchScript(colours_, reducedMotion_);
    // A page going away answers its scripts at once, maybe after this emulation has gone.
    view_->page()->runJavaScript(
        script, [this, self = QPointer(this), generation](const QVariant& matches) {
            if (self == nullptr || generation != generation_) {
                return;
            }
            if (matches.toBool()) {
                applied_ = true;
                emit applied();
                return;
            }
            // The engine's own rendering differs (a dark desktop, say), or what was sent has not
            // arrived yet: send it (again) and look once more.
            if (devTools_ == nullptr || inspected_ != view_->page()) {
                sendMedia();
            }
            if (!devToolsReady_) {
                // Looked at again once the DevTools page has started and sent what waits.
                return;
            }
            if (resends_ >= kMaxResends) {
                return;
            }
            if (resends_++ % 10 == 0) {
                sendMedia();
            }
            QTimer::singleShot(kRecheckMs * (1 + resends_ / 10), this, [this, generation] {
                if (generation == generation_) {
                    verify();
                }
            });
        });
}

void PreviewEmulation::sendMedia() {
    const char* scheme = colours_ == ColourMode::kLight ? "light" : "dark";
    const char* forced = colours_ == ColourMode::kForcedColours ? "active" : "none";
    const char* motion = reducedMotion_ ? "reduce" : "no-preference";
    const QJsonArray features{feature("prefers-color-scheme", scheme),
                              feature("forced-colors", forced),
                              feature("prefers-reduced-motion", motion)};
    send(QStringLiteral("Emulation.setEmulatedMedia"),
         QJsonObject{{QStringLiteral("features"), features}});
}

void PreviewEmulation::attachDevTools() {
    QWebEnginePage* page = view_->page();
    if (devTools_ != nullptr && inspected_ == page) {
        return;
    }
    // A view that got another page starts afresh.
    detachDevTools();
    // The DevTools page lives in a view that is never shown, as the engine draws every page
    // into a view of its own.
    devToolsHost_ = new QWebEngineView(view_->window());
    devToolsHost_->setObjectName(QStringLiteral("PreviewDevTools"));
    devToolsHost_->setAttribute(Qt::WA_DontShowOnScreen);
    devToolsHost_->hide();
    devTools_ = new QWebEnginePage(page->profile(), devToolsHost_);
    devToolsHost_->setPage(devTools_);
    QWebEngineScript quiet;
    quiet.setName(QStringLiteral("larkspan-quiet-front-end"));
    quiet.setInjectionPoint(QWebEngineScript::DocumentCreation);
    quiet.setWorldId(QWebEngineScript::MainWorld);
    quiet.setSourceCode(QString::fromLatin1(kQuietFrontEndScript));
    devTools_->scripts().insert(quiet);
    inspected_ = page;
    connect(devTools_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        devToolsReady_ = ok;
        flush();
        if (!applied_) {
            verify();
        }
    });
    page->setDevToolsPage(devTools_);
    if (focusEmulated_) {
        focusEmulated_ = false;
        emulateFocus();
    }
}

void PreviewEmulation::send(const QString& method, const QJsonObject& params) {
    attachDevTools();
    const QJsonObject message{{QStringLiteral("id"), ++messageId_},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    pending_ << QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    flush();
}

void PreviewEmulation::flush() {
    if (!devToolsReady_ || devTools_ == nullptr || pending_.isEmpty()) {
        return;
    }
    // The DevTools page hands protocol messages to the engine through its embedder channel; a
    // JSON array of strings is also a valid script literal.
    const QString arguments =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(std::exchange(pending_, {})))
                              .toJson(QJsonDocument::Compact));
    devTools_->runJavaScript(
        QStringLiteral("for (const message of %1) { window.larkspanProtocol(message); }")
            .arg(arguments));
}

} // namespace larkspan::preview
