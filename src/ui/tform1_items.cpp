// The "Menu Items" page: the item list, its buttons and the item dialog flows.

#include "ui/layout_support.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace {

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Width of the page's client area at the design size.
constexpr int kPageWidth = 615;

} // namespace

// The list is filled before its signals are connected, so the first filling reaches no handler.
// The four buttons that act on a current item start hidden until ListBox1Click shows them.
void TForm1::buildItemsPage() {
    QWidget* page = TabSheet1;
    // Children are placed at the design size; the anchors follow the page's width.
    page->resize(kPageWidth, 292);

    auto button = [page](const char* name, const QString& caption, QStyle::StandardPixmap image,
                         const QRect& geometry) {
        auto* b = named(new QPushButton(page->style()->standardIcon(image), caption, page), name);
        b->setIconSize(QSize(16, 16));
        b->setGeometry(geometry);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("&New"), QStyle::SP_FileIcon, QRect(8, 6, 113, 29));

    ListBox1 = named(new QListWidget(page), "ListBox1");
    ListBox1->setGeometry(8, 37, 591, 170);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);

    BitBtn4 = button("BitBtn4", QStringLiteral("Up"), QStyle::SP_ArrowUp, QRect(11, 216, 49, 25));
    BitBtn3 = button("BitBtn3", QStringLiteral("Dn"), QStyle::SP_ArrowDown, QRect(66, 216, 49, 25));
    BitBtn5 = button("BitBtn5", QStringLiteral("&Edit"), QStyle::SP_FileDialogDetailedView,
                     QRect(404, 216, 97, 25));
    BitBtn2 =
        button("BitBtn2", QStringLiteral("&Delete"), QStyle::SP_TrashIcon, QRect(513, 216, 86, 25));
    for (QPushButton* b : {BitBtn4, BitBtn3, BitBtn5, BitBtn2}) {
        b->hide();
    }

    auto* anchors = new larkspan::ui::RightAnchors(page, kPageWidth);
    anchors->stretch(ListBox1);
    anchors->follow(BitBtn5);
    anchors->follow(BitBtn2);

    // Each call puts its second widget right after its first, so the calls build one chain: list,
    // New, Delete, Dn, Up, Edit.
    setTabOrder(ListBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, BitBtn5);

    refreshListBox();

    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm1::onListRowChanged);
    // Clicking the row that is already current raises no currentRowChanged, so the click is passed
    // on as well. For a different row both signals arrive, and the second sets the same index
    // again.
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { onListRowChanged(ListBox1->row(item)); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
}

// Brings the rows in line with items_ and reuses those that exist. With 5 rows and 3 items, rows 4
// and 3 are removed and rows 0 to 2 get their texts again. The flag is needed because removing
// rows can change the list's current row, which onListRowChanged would otherwise write into
// items_.
void TForm1::refreshListBox() {
    syncingList_ = true;
    const int count = items_.Count();
    while (ListBox1->count() > count) {
        // takeItem hands the row over to the caller, so it has to be deleted here.
        delete ListBox1->takeItem(ListBox1->count() - 1);
    }
    for (int p = 0; p < count; ++p) {
        const QString caption = QString::fromStdString(items_.ItemAt(p).caption);
        if (p < ListBox1->count()) {
            ListBox1->item(p)->setText(caption);
        } else {
            ListBox1->addItem(caption);
        }
    }
    syncingList_ = false;
    showCurrentRow();
}

// Carries the current index from items_ to the list, the opposite way to onListRowChanged. It
// clears the flag when it ends, so refreshListBox calls it after its own changes.
void TForm1::showCurrentRow() {
    syncingList_ = true;
    const int current = items_.currentIndex();
    if (current >= 0) {
        ListBox1->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        ListBox1->scrollToItem(ListBox1->item(current));
    } else {
        ListBox1->setCurrentRow(-1);
        ListBox1->clearSelection();
    }
    syncingList_ = false;
}

void TForm1::onListRowChanged(int row) {
    if (syncingList_ || row < 0) {
        return;
    }
    items_.setCurrentIndex(row);
    ListBox1Click();
}

// Picks the first item on the first show; later shows keep the user's row. showCurrentRow is
// silent, so ListBox1Click is called directly to bring up the buttons.
void TForm1::FormShow() {
    if (!firstShowPending) {
        return;
    }
    if (items_.Count() > 0) {
        items_.setCurrentIndex(0);
        showCurrentRow();
    }
    ListBox1Click();
    firstShowPending = false;
}

// Shows buttons but hides none; BitBtn2Click does the hiding. Up and Dn need a second item to swap
// with, so a count of 1 does not bring them up.
void TForm1::ListBox1Click() {
    if (items_.currentIndex() < 0) {
        return;
    }
    BitBtn2->show();
    BitBtn5->show();
    if (items_.Count() > 1) {
        BitBtn4->show();
        BitBtn3->show();
    }
}

void TForm1::BitBtn1Click() {
    // Set before exec, because the dialog reads the mode while it is being shown. On OK the dialog
    // itself updates items_ and the list.
    ItemDialog->addMode = true;
    ItemDialog->exec();
}

void TForm1::BitBtn5Click() {
    if (items_.currentIndex() < 0) {
        return;
    }
    ItemDialog->addMode = false;
    ItemDialog->exec();
}

void TForm1::BitBtn2Click() {
    const int current = items_.currentIndex();
    if (current < 0) {
        return;
    }
    items_.RemoveAt(current); // leaves no item current
    refreshListBox();
    // With no item current, these buttons have nothing to act on until a row is picked again.
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5}) {
        b->hide();
    }
}

void TForm1::BitBtn3Click() {
    const int current = items_.currentIndex();
    // The last item cannot move down: with 3 items, index 2 stops here and index 1 goes on.
    if (current < 0 || current >= items_.Count() - 1) {
        return;
    }
    items_.MoveDown(current); // the moved item stays current
    refreshListBox();
}

void TForm1::BitBtn4Click() {
    const int current = items_.currentIndex();
    // Covers both no current item (-1) and the first item (0), which has nothing above it.
    if (current <= 0) {
        return;
    }
    items_.MoveUp(current); // the moved item stays current
    refreshListBox();
}
