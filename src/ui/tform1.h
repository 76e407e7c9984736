#pragma once

#include "model/menu_item_list.h"

#include <QMainWindow>

class QAction;
class QColorDialog;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;
class TForm1Pages;
class TForm2;

// The main window. Controls carry their names as objectName so they can be found with findChild.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    larkspan::MenuItemList& menuItems() { return items_; }
    const larkspan::MenuItemList& menuItems() const { return items_; }
    // Rewrites every row of ListBox1 from the item list and highlights the current item's row;
    // for code that changes menuItems() directly.
    void refreshListBox();

    // Main menu. File1 holds the five navigation entries, N1 and Exit1; Help1 holds
    // HelpOnline1 and About1. None has a keyboard short-cut.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* MenuItems1 = nullptr;    // "Menu Items"
    QAction* MenuSettings1 = nullptr; // "Horizontal Menu"
    QAction* VerticalMenu1 = nullptr; // "Vertical Menu"
    QAction* ComboBoxMenu1 = nullptr; // "Combo-Box Menu"
    QAction* MenuCode1 = nullptr;     // "Menu Code"
    QAction* N1 = nullptr;            // separator
    QAction* Exit1 = nullptr;         // "E&xit"
    QAction* HelpOnline1 = nullptr;   // "Help (Online)"
    QAction* About1 = nullptr;        // "About"

    // Frame and tabs.
    QLabel* Panel1 = nullptr; // the banner "Larkspan  "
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

    // Bottom bar.
    QFrame* Panel2 = nullptr;
    QPushButton* BitBtn22 = nullptr; // "Help (online)"
    QPushButton* BitBtn21 = nullptr; // "About"
    QLabel* Label12 = nullptr;       // home page link
    QPushButton* BitBtn20 = nullptr; // "Close"

    // The two "More to Come..." pages.
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* BitBtn19 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QPushButton* BitBtn30 = nullptr;

    // The "Menu Items" page.
    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&New"
    QPushButton* BitBtn4 = nullptr; // "Up"
    QPushButton* BitBtn3 = nullptr; // "Dn"
    QPushButton* BitBtn5 = nullptr; // "&Edit"
    QPushButton* BitBtn2 = nullptr; // "&Delete"

    // The item dialog, created hidden right after the window's own controls.
    TForm2* ItemDialog = nullptr;

    // Settings pages, code pages, rebuilds and colour picking (tform1_pages.cpp,
    // tform1_rebuild.cpp). The selected-item stores and selectors of the horizontal and combo-box
    // pages, and the vertical page's unused hidden edit. The other settings controls are found by
    // name.
    QLineEdit* leSelected = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* le2Selected = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox22 = nullptr;
    // The code views (head code, body code, page) and the two shared dialogs.
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QColorDialog* ColorDialog1 = nullptr;
    // The pages' controls by page, the reading of each page into its settings record, and the
    // rebuilds' state (ui/tform1_pages.h).
    TForm1Pages* Pages = nullptr;

    // Generate one template's code from its page and the item list, show it in the code
    // views, write the page file and preview it.
    void RebuildSimpleMenu();
    void RebuildSimpleVerticalMenu();
    void RebuildComboBoxMenu();
    // The field's new text after the shared colour dialog: the chosen colour, or text on Cancel.
    QString PickColor(const QString& text);

public slots:
    void ComboBox1Select(int index);  // writes the chosen index into leSelected
    void ComboBox22Select(int index); // writes the chosen index into le2Selected
    void leSelectedChange();          // guarded RebuildSimpleMenu
    void le2SelectedChange();         // guarded RebuildComboBoxMenu
    void LabeledEdit1KeyDown();       // the refresh notice
    void PageControl1Change();        // the tab-change rule
    void MenuItems1Click();
    void MenuSettings1Click();
    void VerticalMenu1Click();
    void ComboBoxMenu1Click();
    void MenuCode1Click();
    void BitBtn13Click(); // copy Memo1
    void BitBtn14Click(); // save Memo1
    void BitBtn16Click(); // copy Memo2
    void BitBtn15Click(); // save Memo2
    void BitBtn17Click(); // copy Memo3
    void BitBtn18Click(); // save Memo3

    // Frame.
    void BitBtn19Click(); // opens the home page
    void BitBtn20Click(); // closes the window, which ends the program
    void BitBtn21Click(); // the About box
    void BitBtn22Click(); // opens the online help

    // Item list page.
    void ListBox1Click();
    void BitBtn1Click(); // New
    void BitBtn5Click(); // Edit
    void BitBtn2Click(); // Delete
    void BitBtn3Click(); // Dn
    void BitBtn4Click(); // Up

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TForm2;

    void FormCreate();
    void FormShow();

    // Builds the settings pages (TabSheet4, TabSheet9, TabSheet11) and the code pages
    // (TabSheet6, TabSheet7) into their empty tab pages; defined in tform1_pages.cpp.
    void buildPages();

    // Frame pieces, tform1.cpp.
    void buildMainMenu();
    void buildBottomBar(QWidget* parent);
    void buildMoreToComePage(QWidget* page, const char* firstLabel, const char* secondLabel,
                             const char* button, QLabel*& first, QLabel*& second,
                             QPushButton*& home);

    // Item list page, tform1_items.cpp.
    void buildItemsPage();
    // Highlights the current item's row, or no row.
    void showCurrentRow();
    void onListRowChanged(int row);

    larkspan::MenuItemList items_;
    bool firstShowPending = false;
    bool centred_ = false;
    bool syncingList_ = false;
};
