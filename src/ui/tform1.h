#pragma once

#include "model/menu_item_list.h"

#include <QMainWindow>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWebEngineView;

// The main window. Controls carry their names as objectName so they can be found with findChild.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    larkspan::MenuItemList& menuItems() { return items_; }
    const larkspan::MenuItemList& menuItems() const { return items_; }

    // Frame and tabs.
    QFrame* Panel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // "Menu Items"
    QWidget* TabSheet2 = nullptr;  // "Horizontal Menu", holds PageControl2
    QWidget* TabSheet8 = nullptr;  // "Vertical Menu", holds PageControl4
    QWidget* TabSheet11 = nullptr; // "Combo-Box Menu" settings page
    QWidget* TabSheet5 = nullptr;  // "HTML/CSS Code", holds PageControl3
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabSheet4 = nullptr; // horizontal settings page
    QWidget* TabSheet3 = nullptr; // "More to Come..."
    QTabWidget* PageControl4 = nullptr;
    QWidget* TabSheet9 = nullptr;  // vertical settings page
    QWidget* TabSheet10 = nullptr; // "More to Come..."
    QTabWidget* PageControl3 = nullptr;
    QWidget* TabSheet6 = nullptr; // "Menu Code:"
    QWidget* TabSheet7 = nullptr; // "XHTML File:"
    QGroupBox* GroupBox1 = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    QFrame* Panel2 = nullptr;

private:
    // Builds the settings pages (TabSheet4, TabSheet9, TabSheet11) and the code pages
    // (TabSheet6, TabSheet7) into their empty tab pages; defined in tform1_pages.cpp.
    void buildPages();

    larkspan::MenuItemList items_;
};
