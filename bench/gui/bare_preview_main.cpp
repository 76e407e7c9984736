// The bare program larkspan-bench-gui starts beside the window: a QWebEngineView of the given
// size showing one file, quitting once it has drawn it, as `larkspan --quit-when-preview-drawn`
// does. Usage: larkspan-bench-bare-preview FILE WIDTH HEIGHT

#include "app/preview_drawn_probe.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    auto* probe = new larkspan::app::PreviewDrawnProbe(&view, true);
    QObject::connect(&view, &QWebEngineView::loadFinished, probe,
                     &larkspan::app::PreviewDrawnProbe::pageShown);
    view.show();
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
