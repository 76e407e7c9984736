#include "ui/items_page.h"

#include "ui/item_dialog.h"
#include "ui/item_edit_rows.h"
#include "ui/item_row_delegate.h"
#include "ui/layout_support.h"
#include "ui/object_names.h"

#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <iterator>

namespace larkspan::ui {

namespace {

// Width of the page's client area at the design size.
constexpr int kPageWidth = 615;

} // namespace

ItemsPage::ItemsPage(ItemDialog* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("TabSheet1"));
    // Children are placed at the design size; the anchors follow the page's width.
    resize(kPageWidth, 292);

    const auto button = [this](const char* name, const QString& caption,
                               QStyle::StandardPixmap image, const QRect& geometry) {
        auto* b = named(new QPushButton(style()->standardIcon(image), caption, this), name);
        b->setIconSize(QSize(16, 16));
        b->setGeometry(geometry);
        return b;
    };
    newButton_ =
        button("BitBtn1", QStringLiteral("&New"), QStyle::SP_FileIcon, QRect(8, 6, 113, 29));

    list_ = named(new QListWidget(this), "ListBox1");
    list_->setGeometry(8, 37, 591, 170);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);

    upButton_ = button("BitBtn4", QStringLiteral("Up"), QStyle::SP_ArrowUp, QRect(11, 216, 49, 25));
    downButton_ =
        button("BitBtn3", QStringLiteral("Dn"), QStyle::SP_ArrowDown, QRect(66, 216, 49, 25));
    editButton_ = button("BitBtn5", QStringLiteral("&Edit"), QStyle::SP_FileDialogDetailedView,
                         QRect(404, 216, 97, 25));
    deleteButton_ =
        button("BitBtn2", QStringLiteral("&Delete"), QStyle::SP_TrashIcon, QRect(513, 216, 86, 25));
    indentButton_ = button("IndentButton", QStringLiteral("Indent"), QStyle::SP_ArrowRight,
                           QRect(121, 216, 82, 25));
    outdentButton_ = button("OutdentButton", QStringLiteral("Outdent"), QStyle::SP_ArrowLeft,
                            QRect(209, 216, 88, 25));
    indentButton_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    outdentButton_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    for (QPushButton* b :
         {upButton_, downButton_, editButton_, deleteButton_, indentButton_, outdentButton_}) {
        b->hide();
    }
    list_->setAccessibleName(QStringLiteral("Menu items"));
    upButton_->setAccessibleName(QStringLiteral("Move item up"));
    downButton_->setAccessibleName(QStringLiteral("Move item down"));
    upButton_->setToolTip(upButton_->accessibleName());
    downButton_->setToolTip(downButton_->accessibleName());
    indentButton_->setAccessibleName(QStringLiteral("Indent item"));
    outdentButton_->setAccessibleName(QStringLiteral("Outdent item"));
    indentButton_->setToolTip(QStringLiteral("Put the item inside the one above (Alt+Right)"));
    outdentButton_->setToolTip(QStringLiteral("Make the item a top entry (Alt+Left)"));
    list_->setItemDelegate(new ItemRowDelegate(list_));

    auto* anchors = new RightAnchors(this, kPageWidth);
    anchors->stretch(list_);
    anchors->follow(editButton_);
    anchors->follow(deleteButton_);

    setTabOrder(list_, newButton_);
    setTabOrder(newButton_, deleteButton_);
    setTabOrder(deleteButton_, downButton_);
    setTabOrder(downButton_, upButton_);
    setTabOrder(upButton_, indentButton_);
    setTabOrder(indentButton_, outdentButton_);
    setTabOrder(outdentButton_, editButton_);

    showRows();

    connect(list_, &QListWidget::currentRowChanged, this, &ItemsPage::onRowChosen);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { onRowChosen(list_->row(item)); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &ItemsPage::editCurrentItem);
    connect(newButton_, &QPushButton::clicked, this, &ItemsPage::addItem);
    connect(editButton_, &QPushButton::clicked, this, &ItemsPage::editCurrentItem);
    connect(deleteButton_, &QPushButton::clicked, this, &ItemsPage::deleteCurrentItem);
    connect(downButton_, &QPushButton::clicked, this, &ItemsPage::moveDown);
    connect(upButton_, &QPushButton::clicked, this, &ItemsPage::moveUp);
    connect(indentButton_, &QPushButton::clicked, this, &ItemsPage::indentCurrentItem);
    connect(outdentButton_, &QPushButton::clicked, this, &ItemsPage::outdentCurrentItem);
}

void ItemsPage::setItems(MenuItemList items) {
    items_ = std::move(items);
    showRows();
}

void ItemsPage::importItems(std::vector<MenuItem> items, bool append) {
    std::vector<MenuItem> all = append ? items_.items() : std::vector<MenuItem>{};
    const int first = static_cast<int>(all.size());
    all.insert(all.end(), std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.end()));
    items_ = MenuItemList(std::move(all));
    items_.setCurrentIndex(first < items_.Count() ? first : -1);
    showRows();
    showItemButtons();
    emit itemsChanged();
}

void ItemsPage::selectFirstItem() {
    if (items_.Count() > 0) {
        items_.setCurrentIndex(0);
        showCurrentRow();
    }
    showItemButtons();
}

void ItemsPage::showRows() {
    edits_.recordReplacement();
    {
        const QScopedValueRollback quiet(showingRows_, true);
        const int count = items_.Count();
        while (list_->count() > count) {
            delete list_->takeItem(list_->count() - 1);
        }
        for (int p = 0; p < count; ++p) {
            const MenuItem& item = items_.ItemAt(p);
            const QString caption = QString::fromStdString(item.caption);
            if (p < list_->count()) {
                list_->item(p)->setText(caption);
            } else {
                list_->addItem(caption);
            }
            ShowItemLevel(list_->item(p), item.level);
        }
    }
    showCurrentRow();
}

void ItemsPage::showEdit(ItemEdit edit) {
    {
        const QScopedValueRollback quiet(showingRows_, true);
        ApplyItemEdit(list_, edit);
    }
    edits_.record(std::move(edit));
    showCurrentRow();
}

void ItemsPage::showCurrentRow() {
    const QScopedValueRollback quiet(showingRows_, true);
    const int current = items_.currentIndex();
    if (current >= 0) {
        list_->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        list_->scrollToItem(list_->item(current));
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    showLevelButtons();
}

void ItemsPage::showLevelButtons() {
    const int current = items_.currentIndex();
    indentButton_->setEnabled(canIndentCurrentItem());
    outdentButton_->setEnabled(current >= 0 && items_.ItemAt(current).level > 0);
}

bool ItemsPage::canIndentCurrentItem() const {
    const int current = items_.currentIndex();
    if (current < 0 || items_.ItemAt(current).level > 0) {
        return false;
    }
    // Level 1 means inside the nearest top entry above; without one there is nothing to go in.
    for (int p = current - 1; p >= 0; --p) {
        if (items_.ItemAt(p).level <= 0) {
            return true;
        }
    }
    return false;
}

void ItemsPage::onRowChosen(int row) {
    if (showingRows_ || row < 0) {
        return;
    }
    items_.setCurrentIndex(row);
    showLevelButtons();
    showItemButtons();
}

void ItemsPage::showItemButtons() {
    if (items_.currentIndex() < 0) {
        return;
    }
    deleteButton_->show();
    editButton_->show();
    indentButton_->show();
    outdentButton_->show();
    if (items_.Count() > 1) {
        upButton_->show();
        downButton_->show();
    }
}

void ItemsPage::addItem() {
    std::optional<MenuItem> item = dialog_->newItem();
    if (!item) {
        return;
    }
    const std::string caption = item->caption;
    const int level = item->level;
    items_.Append(std::move(*item));
    items_.setCurrentIndex(items_.Count() - 1);
    showEdit({ItemEdit::Kind::kInsert, items_.Count() - 1, -1, caption, level});
    showItemButtons();
    emit itemsChanged();
}

void ItemsPage::editCurrentItem() {
    const int current = items_.currentIndex();
    if (current < 0) {
        return;
    }
    std::optional<MenuItem> item = dialog_->editItem(items_.ItemAt(current));
    if (!item) {
        return;
    }
    const std::string caption = item->caption;
    const int level = item->level;
    items_.ReplaceAt(current, std::move(*item));
    showEdit({ItemEdit::Kind::kReplace, current, -1, caption, level});
    emit itemsChanged();
}

void ItemsPage::deleteCurrentItem() {
    const int current = items_.currentIndex();
    if (current < 0) {
        return;
    }
    items_.RemoveAt(current); // leaves no item current
    showEdit({ItemEdit::Kind::kRemove, current, -1, {}});
    for (QPushButton* b :
         {deleteButton_, downButton_, upButton_, editButton_, indentButton_, outdentButton_}) {
        b->hide();
    }
    emit itemsChanged();
}

void ItemsPage::moveDown() {
    moveCurrentItem(1);
}

void ItemsPage::moveUp() {
    moveCurrentItem(-1);
}

void ItemsPage::moveCurrentItem(int step) {
    const int current = items_.currentIndex();
    const int target = current + step;
    if (current < 0 || target < 0 || target >= items_.Count()) {
        return;
    }
    // The moved item stays current.
    if (step > 0) {
        items_.MoveDown(current);
    } else {
        items_.MoveUp(current);
    }
    showEdit({ItemEdit::Kind::kMove, current, target, {}});
    emit itemsChanged();
}

void ItemsPage::indentCurrentItem() {
    if (canIndentCurrentItem()) {
        setCurrentLevel(1);
    }
}

void ItemsPage::outdentCurrentItem() {
    const int current = items_.currentIndex();
    if (current >= 0 && items_.ItemAt(current).level > 0) {
        setCurrentLevel(0);
    }
}

void ItemsPage::setCurrentLevel(int level) {
    const int current = items_.currentIndex();
    MenuItem item = items_.ItemAt(current);
    item.level = level;
    const std::string caption = item.caption;
    items_.ReplaceAt(current, std::move(item));
    showEdit({ItemEdit::Kind::kReplace, current, -1, caption, level});
    emit itemsChanged();
}

} // namespace larkspan::ui
