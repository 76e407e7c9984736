// larkspan-screenshot FILE [TAB]: renders the main window, as it looks after start-up with a
// few menu items added, into a PNG file. Meant to run offscreen (QT_QPA_PLATFORM=offscreen).

#include "app/startup.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: larkspan-screenshot FILE.png [TAB-INDEX]\n", stderr);
        return 2;
    }
    if (!larkspan::app::PrepareEnvironment()) {
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Larkspan"));
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int tab = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;

    TForm1 form;
    for (const char* caption : {"Products", "Downloads", "Support", "Contact"}) {
        larkspan::MenuItem item{caption, std::string("/") + caption + ".html"};
        form.menuItems().Append(item);
    }
    form.refreshListBox();
    form.show();
    form.PageControl1->setCurrentIndex(tab);

    int result = 1;
    // Give the preview time to render whatever the tab shows, then grab the window.
    QTimer::singleShot(2500, &app, [&] {
        result = form.grab().save(file, "PNG") ? 0 : 1;
        if (result != 0) {
            std::fprintf(stderr, "larkspan-screenshot: cannot write %s\n", argv[1]);
        }
        app.quit();
    });
    app.exec();
    return result;
}
