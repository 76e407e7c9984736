// larkspan-screenshot FILE [PAGE [side-by-side]]: renders the main window, as it looks after
// start-up with a few menu items added and PAGE brought to the front, into a PNG file. PAGE is
// "items" (the default), a template id such as "horizontal", "code", or "dialog" for the item
// dialog as New opens it. "side-by-side" shows a wider window whose preview has a phone's width
// beside a desktop's, with the submenus open. Meant to run offscreen.

#include "app/startup.h"
#include "ui/code_page.h"
#include "ui/item_dialog.h"
#include "ui/items_page.h"
#include "ui/main_window.h"
#include "ui/preview_pane.h"
#include "ui/remembered_state.h"
#include "ui/template_page.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <utility>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: larkspan-screenshot FILE.png [items | code | dialog | TEMPLATE "
                   "[side-by-side]]\n",
                   stderr);
        return 2;
    }
    if (!larkspan::app::PrepareEnvironment()) {
        return 1;
    }
    QApplication app(argc, argv);
    // The window as a first start shows it: no choices remembered from the user's own runs, and
    // none written into them.
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(larkspan::ui::RememberedState::filePath());
    QApplication::setApplicationName(QStringLiteral("Larkspan"));
    const std::string what = argc > 2 ? argv[2] : "items";
    const bool sideBySide = argc > 3 && std::string(argv[3]) == "side-by-side";

    larkspan::ui::MainWindow window;
    larkspan::MenuItemList items = window.itemsPage()->items();
    // Downloads and Support nested under Products.
    for (const auto& [caption, level] : {std::pair{"Products", 0}, std::pair{"Downloads", 1},
                                         std::pair{"Support", 1}, std::pair{"Contact", 0}}) {
        items.Append({caption, std::string("/") + caption + ".html", level});
    }
    window.itemsPage()->setItems(items);
    if (sideBySide) {
        window.resize(1180, 720);
        for (const char* tool : {"PreviewSideBySide", "PreviewOpenSubmenus"}) {
            window.findChild<QToolButton*>(QLatin1String(tool))->setChecked(true);
        }
    }
    window.show();

    QWidget* page = window.itemsPage();
    if (what == "code") {
        page = window.codePage();
    } else if (larkspan::ui::TemplatePage* settings = window.templatePage(what)) {
        page = settings;
    } else if (what != "items" && what != "dialog") {
        std::fprintf(stderr, "larkspan-screenshot: no page \"%s\"\n", what.c_str());
        return 2;
    }
    window.showPage(page);

    int result = 1;
    const auto grab = [&](QWidget* target) {
        result = target->grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        if (result != 0) {
            std::fprintf(stderr, "larkspan-screenshot: cannot write %s\n", argv[1]);
        }
    };
    // Give the preview time to render whatever the page shows, then grab the window.
    QTimer::singleShot(sideBySide ? 5000 : 2500, &app, [&] {
        if (what == "dialog") {
            auto* dialog = window.findChild<larkspan::ui::ItemDialog*>();
            QTimer::singleShot(500, dialog, [&, dialog] {
                grab(dialog);
                dialog->reject();
            });
            window.itemsPage()->addItem();
        } else {
            grab(&window);
        }
        app.quit();
    });
    app.exec();
    return result;
}
