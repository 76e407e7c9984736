#include "ui/tform1.h"

#include "preview/preview.h"

#include <QFrame>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Larkspan"));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = named(new QFrame(central), "Panel1");
    Panel1->setFixedHeight(19);
    column->addWidget(Panel1);

    PageControl1 = named(new QTabWidget(central), "PageControl1");
    PageControl1->setFixedHeight(320);
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet8 = named(new QWidget, "TabSheet8");
    TabSheet11 = named(new QWidget, "TabSheet11");
    TabSheet5 = named(new QWidget, "TabSheet5");
    PageControl1->addTab(TabSheet1, QStringLiteral("Menu Items"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Horizontal Menu"));
    PageControl1->addTab(TabSheet8, QStringLiteral("Vertical Menu"));
    PageControl1->addTab(TabSheet11, QStringLiteral("Combo-Box Menu"));
    PageControl1->addTab(TabSheet5, QStringLiteral("HTML/CSS Code"));
    column->addWidget(PageControl1);

    auto nested = [](QWidget* host, const char* name) {
        auto* tabs = named(new QTabWidget(host), name);
        auto* fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(tabs);
        return tabs;
    };
    PageControl2 = nested(TabSheet2, "PageControl2");
    TabSheet4 = named(new QWidget, "TabSheet4");
    TabSheet3 = named(new QWidget, "TabSheet3");
    PageControl2->addTab(TabSheet4, QStringLiteral("Standard Top-Menu"));
    PageControl2->addTab(TabSheet3, QStringLiteral("More to Come..."));

    PageControl4 = nested(TabSheet8, "PageControl4");
    TabSheet9 = named(new QWidget, "TabSheet9");
    TabSheet10 = named(new QWidget, "TabSheet10");
    PageControl4->addTab(TabSheet9, QStringLiteral("Standard Top-Menu"));
    PageControl4->addTab(TabSheet10, QStringLiteral("More to Come..."));

    PageControl3 = nested(TabSheet5, "PageControl3");
    TabSheet6 = named(new QWidget, "TabSheet6");
    TabSheet7 = named(new QWidget, "TabSheet7");
    PageControl3->addTab(TabSheet6, QStringLiteral("Menu Code:"));
    PageControl3->addTab(TabSheet7, QStringLiteral("XHTML File:"));

    GroupBox1 = named(new QGroupBox(QStringLiteral(" Preview: "), central), "GroupBox1");
    auto* previewFill = new QVBoxLayout(GroupBox1);
    WebBrowser1 = named(new QWebEngineView(GroupBox1), "WebBrowser1");
    previewFill->addWidget(WebBrowser1);
    column->addWidget(GroupBox1, 1);

    Panel2 = named(new QFrame(central), "Panel2");
    Panel2->setFixedHeight(45);
    column->addWidget(Panel2);

    buildPages();

    setCentralWidget(central);
    resize(623, 591);

    larkspan::preview::clearlists(WebBrowser1);
}

TForm1::~TForm1() = default;
