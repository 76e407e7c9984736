#pragma once

#include "exchange/menu_exchange.h"
#include "generator/menu_template.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace larkspan::ui {

class ItemsPage;

// File > Import… and File > Export Menu Data…: chooses the file, reads or writes the menu
// data and reports what went wrong. An import changes the item list in one step (one undo
// step), after showing what it read.
class MenuDataExchange : public QObject {
    Q_OBJECT

public:
    // projectTemplate names the project's template, whose rules decide which imported
    // captions are warned about.
    MenuDataExchange(QWidget* window, ItemsPage* items,
                     std::function<const MenuTemplate*()> projectTemplate = {});

    // Asks for an HTML page, a CSV file, exported menu data or a Larkspan project, reads its
    // items and puts them in place of the item list or after it, as the user chooses. True when
    // the list changed.
    bool importMenu();
    // Asks for a file and a format and writes the item list there as menu data. True when it
    // was written.
    bool exportMenu();

    // Test seams: the next importMenu() or exportMenu() takes this file (and for an export this
    // format) instead of showing a file dialog; std::nullopt stands for Cancel. Used once.
    static void setNextImportFile(std::optional<QString> path);
    static void setNextExportFile(std::optional<std::pair<QString, MenuFormat>> target);

private:
    QWidget* window_;
    ItemsPage* items_;
    std::function<const MenuTemplate*()> projectTemplate_;
};

} // namespace larkspan::ui
