// larkspan-screenshot FILE [TAB | dialog]: renders the main window, as it looks after start-up
// with a few menu items added and the tab TAB opened (default 0), into a PNG file; "dialog"
// renders the item dialog as New opens it instead. Meant to run offscreen.

#include "app/startup.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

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
    const QString what = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool dialog = what == QLatin1String("dialog");
    const int tab = dialog ? 0 : what.toInt();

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
        QWidget* target = &form;
        if (dialog) {
            form.ItemDialog->addMode = true;
            form.ItemDialog->show();
            target = form.ItemDialog;
        }
        result = target->grab().save(file, "PNG") ? 0 : 1;
        if (result != 0) {
            std::fprintf(stderr, "larkspan-screenshot: cannot write %s\n", argv[1]);
        }
        app.quit();
    });
    app.exec();
    return result;
}
