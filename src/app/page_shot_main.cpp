// larkspan-page-shot PAGE.html OUT.png WIDTH [expand|open]: renders a page at WIDTH CSS pixels, as
// tall as its content, into a PNG file; "expand" first clicks the page's first disclosure button
// (a button with aria-controls), "open" the first one that shows and, when that was the menu's
// toggle, the first submenu button that shows then. Meant to run offscreen, for the screenshots
// in docs/templates.md.

#include "app/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

namespace {

QVariant RunScript(QWebEngineView& view, const QString& script) {
    QVariant result;
    QEventLoop loop;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

void Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: larkspan-page-shot PAGE.html OUT.png WIDTH [expand|open]\n", stderr);
        return 2;
    }
    if (!larkspan::app::PrepareEnvironment()) {
        return 1;
    }
    QApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const int width = QString::fromLocal8Bit(argv[3]).toInt();
    const bool expand = argc > 4 && QString::fromLocal8Bit(argv[4]) == QLatin1String("expand");
    const bool open = argc > 4 && QString::fromLocal8Bit(argv[4]) == QLatin1String("open");

    QWebEngineView view;
    view.resize(width, 200);
    view.show();
    QEventLoop loaded;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    loaded.exec();
    if (expand) {
        RunScript(view, QStringLiteral("(document.querySelector('button[aria-controls]') || "
                                       "{click: function () {}}).click()"));
    }
    if (open) {
        RunScript(view,
                  QStringLiteral(
                      "(function () { function next() { return Array.prototype.filter.call("
                      "document.querySelectorAll('button[aria-controls][aria-expanded="
                      "\"false\"]'), function (b) { return b.offsetWidth > 0; })[0]; }"
                      " var b = next(); if (!b) return; b.click();"
                      " if (b.parentElement.tagName === 'NAV' && next()) next().click(); })()"));
    }
    // Sized to the content, open submenus included, with a margin below.
    const int height =
        RunScript(view, QStringLiteral("Math.ceil(Math.max.apply(null, Array.prototype.map.call("
                                       "document.querySelectorAll('body *'), function (e) {"
                                       " return e.getBoundingClientRect().bottom; })))"))
            .toInt() +
        16;
    view.resize(width, height);
    Pause(800);
    if (!view.grab().save(out, "PNG")) {
        std::fprintf(stderr, "larkspan-page-shot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
