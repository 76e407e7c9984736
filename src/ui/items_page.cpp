#include "ui/items_page.h"

#include "ui/document_adaptor.h"
#include "ui/item_dialog.h"
#include "ui/item_list_model.h"
#include "ui/item_row_delegate.h"
#include "ui/layout_support.h"
#include "ui/object_names.h"
#include "ui/reading_order.h"
#include "ui/standard_icon.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStyle>
#include <iterator>
#include <utility>

namespace larkspan::ui {

namespace {

// Width of the page's client area at the design size.
constexpr int kPageWidth = 615;
// Down to the button row's bottom edge, with a margin as wide as the list's.
constexpr int kMinimumHeight = 216 + 25 + 8;

} // namespace

ItemsPage::ItemsPage(ItemDialog* dialog, QWidget* parent, DocumentAdaptor* document)
    : QWidget(parent), model_(new ItemListModel(document, this)), dialog_(dialog) {
    setObjectName(QStringLiteral("TabSheet1"));
    // Children are placed at the design size; the anchors follow the page's width. Never
    // smaller than the controls need, down to the button row: where the window has less room,
    // the pages scroll.
    resize(kPageWidth, 292);
    setMinimumSize(kPageWidth, kMinimumHeight);

    const auto button = [this](const char* name, const QString& caption,
                               QStyle::StandardPixmap image, const QRect& geometry) {
        auto* b = named(new QPushButton(StandardIcon(image), caption, this), name);
        b->setIconSize(QSize(16, 16));
        b->setGeometry(geometry);
        return b;
    };
    newButton_ =
        button("BitBtn1", QStringLiteral("&New"), QStyle::SP_FileIcon, QRect(8, 6, 113, 29));

    list_ = named(new QListView(this), "ListBox1");
    list_->setGeometry(8, 37, 591, 170);
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    // Scrolling by items copies every row's place on each change of the list.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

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
    // Each key press acts at once: a button's own shortcut clicks it as an animated click a
    // moment later, and presses within that moment would be lost. Owned by its button, a key
    // works while the button is shown and enabled, as the button's shortcut would.
    const auto key = [this](QPushButton* button, Qt::Key arrow, void (ItemsPage::*act)()) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | arrow), button);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    key(indentButton_, Qt::Key_Right, &ItemsPage::indentCurrentItem);
    key(outdentButton_, Qt::Key_Left, &ItemsPage::outdentCurrentItem);
    key(upButton_, Qt::Key_Up, &ItemsPage::moveUp);
    key(downButton_, Qt::Key_Down, &ItemsPage::moveDown);
    for (QPushButton* b :
         {upButton_, downButton_, editButton_, deleteButton_, indentButton_, outdentButton_}) {
        b->hide();
    }
    list_->setAccessibleName(QStringLiteral("Menu items"));
    upButton_->setAccessibleName(QStringLiteral("Move item up"));
    downButton_->setAccessibleName(QStringLiteral("Move item down"));
    upButton_->setToolTip(QStringLiteral("Move the item up, with the entries inside it (Alt+Up)"));
    downButton_->setToolTip(
        QStringLiteral("Move the item down, with the entries inside it (Alt+Down)"));
    indentButton_->setAccessibleName(QStringLiteral("Indent item"));
    outdentButton_->setAccessibleName(QStringLiteral("Outdent item"));
    indentButton_->setToolTip(
        QStringLiteral("Put the item and the entries inside it one level deeper, inside the "
                       "entry above (Alt+Right)"));
    outdentButton_->setToolTip(
        QStringLiteral("Move the item and the entries inside it one level up, after the other "
                       "entries of its parent (Alt+Left)"));
    list_->setItemDelegate(new ItemRowDelegate(list_));

    auto* anchors = new RightAnchors(this, kPageWidth);
    anchors->stretch(list_);
    anchors->follow(editButton_);
    anchors->follow(deleteButton_);

    // Tab goes where the eye reads: New above the list, then the button row left to right.
    SetKeyboardOrder({newButton_, list_, upButton_, downButton_, indentButton_, outdentButton_,
                      editButton_, deleteButton_});

    // The Delete key deletes the current item, as the Delete button does.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, list_);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &ItemsPage::deleteCurrentItem);

    // A screen reader's select action changes the selection without the current index: the
    // highlighted row is what counts.
    QItemSelectionModel* selection = list_->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &ItemsPage::onSelectionChanged);
    connect(selection, &QItemSelectionModel::currentChanged, this, &ItemsPage::onCurrentChanged);
    connect(list_, &QListView::doubleClicked, this, &ItemsPage::editCurrentItem);
    list_->installEventFilter(this);
    fitRowGrid();
    connect(newButton_, &QPushButton::clicked, this, &ItemsPage::addItem);
    connect(editButton_, &QPushButton::clicked, this, &ItemsPage::editCurrentItem);
    connect(deleteButton_, &QPushButton::clicked, this, &ItemsPage::deleteCurrentItem);
    connect(downButton_, &QPushButton::clicked, this, &ItemsPage::moveDown);
    connect(upButton_, &QPushButton::clicked, this, &ItemsPage::moveUp);
    connect(indentButton_, &QPushButton::clicked, this, &ItemsPage::indentCurrentItem);
    connect(outdentButton_, &QPushButton::clicked, this, &ItemsPage::outdentCurrentItem);
    DocumentAdaptor* edited = model_->document();
    connect(edited, &DocumentAdaptor::itemsAboutToBeRestored, this,
            [this] { changingRows_ = true; });
    connect(edited, &DocumentAdaptor::itemsRestored, this, &ItemsPage::showRestoredList);
    connect(edited, &DocumentAdaptor::projectAboutToBeReplaced, this,
            [this] { changingRows_ = true; });
    connect(edited, &DocumentAdaptor::projectReplaced, this, [this] {
        fitRowGrid();
        list_->doItemsLayout();
        changingRows_ = false;
        selectRow(currentRow());
    });
}

bool ItemsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        fitRowGrid();
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        // Alt+Up and Alt+Down are Up and Dn; where those cannot move the item the keys reach
        // the list, which must not take them for plain arrows and highlight another row.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            key->modifiers() == Qt::AltModifier) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const MenuItemList& ItemsPage::items() const {
    return model_->items();
}

int ItemsPage::currentRow() const {
    return model_->items().currentIndex();
}

void ItemsPage::setItems(MenuItemList items) {
    const int current = items.currentIndex();
    {
        const QScopedValueRollback quiet(changingRows_, true);
        model_->setItems(std::move(items));
        fitRowGrid();
        // Laid out now, so that the rows draw at once rather than after a turn of the loop.
        list_->doItemsLayout();
    }
    selectRow(current);
}

void ItemsPage::importItems(std::vector<MenuItem> items, bool append) {
    std::vector<MenuItem> all = append ? this->items().items() : std::vector<MenuItem>{};
    const int first = static_cast<int>(all.size());
    all.insert(all.end(), std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.end()));
    MenuItemList list(std::move(all));
    const int current = first < list.Count() ? first : -1;
    list.setCurrentIndex(current);
    {
        const QScopedValueRollback quiet(changingRows_, true);
        model_->document()->replaceItems(std::move(list));
        fitRowGrid();
        list_->doItemsLayout();
    }
    selectRow(current);
    emit itemsChanged();
}

void ItemsPage::selectFirstItem() {
    if (items().Count() > 0) {
        selectRow(0);
    }
}

void ItemsPage::commit(ItemEdit edit) {
    {
        const QScopedValueRollback quiet(changingRows_, true);
        model_->document()->editItems(std::move(edit));
        fitRowGrid();
    }
    selectRow(currentRow());
    emit itemsChanged();
}

void ItemsPage::showRestoredList() {
    // The rows changed with changingRows_ set, since itemsAboutToBeRestored.
    fitRowGrid();
    changingRows_ = false;
    selectRow(currentRow());
}

void ItemsPage::fitRowGrid() {
    if (items().Count() == 0) {
        return;
    }
    // Rows of one size on a grid of that size: the list then places each row by the grid
    // alone, instead of asking for every row's size, which it does for all rows after each
    // change (the size it would ask is the first row's, as with uniform item sizes).
    const QSize cell = list_->sizeHintForIndex(model_->index(0));
    if (cell.isValid() && cell != list_->gridSize()) {
        list_->setGridSize(cell);
    }
}

void ItemsPage::selectRow(int row) {
    if (row < 0 || row >= items().Count()) {
        row = -1;
    }
    {
        const QScopedValueRollback quiet(changingRows_, true);
        QItemSelectionModel* selection = list_->selectionModel();
        if (row >= 0) {
            const QModelIndex index = model_->index(row);
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            list_->scrollTo(index);
        } else {
            selection->clear();
        }
    }
    model_->setCurrentIndex(row);
    showButtons();
}

void ItemsPage::onCurrentChanged(const QModelIndex& current) {
    if (changingRows_) {
        return;
    }
    QItemSelectionModel* selection = list_->selectionModel();
    if (current.isValid() && !selection->isSelected(current)) {
        // The view makes a row current without highlighting it (when it takes the focus with
        // none current): the highlight goes along, so that the keys act on what shows.
        const QScopedValueRollback quiet(changingRows_, true);
        selection->select(current, QItemSelectionModel::ClearAndSelect);
    }
    onSelectionChanged();
}

void ItemsPage::onSelectionChanged() {
    if (changingRows_) {
        return;
    }
    QItemSelectionModel* selection = list_->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    const int row = rows.size() == 1 ? rows.first().row() : -1;
    if (row >= 0 && selection->currentIndex().row() != row) {
        // Keys then go on from the highlighted row.
        const QScopedValueRollback quiet(changingRows_, true);
        selection->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
    }
    model_->setCurrentIndex(row);
    showButtons();
}

void ItemsPage::showButtons() {
    const int current = currentRow();
    const bool hasCurrent = current >= 0;
    for (QPushButton* b : {editButton_, deleteButton_, indentButton_, outdentButton_}) {
        b->setVisible(hasCurrent);
    }
    const bool several = hasCurrent && items().Count() > 1;
    upButton_->setVisible(several);
    downButton_->setVisible(several);
    upButton_->setEnabled(moveTarget(-1) >= 0);
    downButton_->setEnabled(moveTarget(1) >= 0);
    indentButton_->setEnabled(canIndentCurrentItem());
    outdentButton_->setEnabled(hasCurrent && items().ItemAt(current).level > 0);
}

bool ItemsPage::canIndentCurrentItem() const {
    const int current = currentRow();
    if (current < 0) {
        return false;
    }
    const int level = items().ItemAt(current).level;
    if (level < 0 || level >= kDeepestItemLevel || model_->shownLevel(current) != level) {
        return false;
    }
    // The entries inside it go one level deeper with it.
    const int block = model_->blockSize(current);
    for (int p = current + 1; p < current + block; ++p) {
        if (items().ItemAt(p).level >= kDeepestItemLevel) {
            return false;
        }
    }
    // It goes inside the entry of its own level above it; without one there is nothing to go
    // in.
    for (int p = current - 1; p >= 0; --p) {
        const int above = items().ItemAt(p).level;
        if (above <= level) {
            return above == level;
        }
    }
    return false;
}

void ItemsPage::addItem() {
    std::optional<MenuItem> item = dialog_->newItem();
    if (!item) {
        return;
    }
    ItemEdit edit;
    edit.kind = ItemEdit::Kind::kAdd;
    edit.row = items().Count();
    edit.after = std::move(*item);
    edit.currentBefore = currentRow();
    edit.currentAfter = edit.row;
    commit(std::move(edit));
}

void ItemsPage::editCurrentItem() {
    const int current = currentRow();
    if (current < 0) {
        return;
    }
    std::optional<MenuItem> item = dialog_->editItem(items().ItemAt(current));
    if (!item) {
        return;
    }
    if (*item == items().ItemAt(current)) {
        // OK without a change: reported, but nothing to undo.
        emit itemsChanged();
        return;
    }
    ItemEdit edit;
    edit.kind = ItemEdit::Kind::kEdit;
    edit.row = current;
    edit.before = items().ItemAt(current);
    edit.after = std::move(*item);
    edit.currentBefore = current;
    edit.currentAfter = current;
    commit(std::move(edit));
}

void ItemsPage::deleteCurrentItem() {
    const int current = currentRow();
    if (current < 0) {
        return;
    }
    ItemEdit edit;
    edit.kind = ItemEdit::Kind::kDelete;
    edit.row = current;
    edit.before = items().ItemAt(current);
    // The third-level items right after it would follow a top entry (or nothing): they go one
    // level up, so that no item stands two levels below the item above it. Two-level lists
    // never need this, and keep their items' levels.
    const int above = current > 0 ? items().ItemAt(current - 1).level : -1;
    if (above < kDeepestItemLevel - 1) {
        for (int r = current + 1;
             r < items().Count() && items().ItemAt(r).level == kDeepestItemLevel; ++r) {
            ++edit.outdented;
        }
    }
    edit.currentBefore = current;
    // The row that took its place, or the new last row when the last went: a second Delete
    // goes on deleting, and the buttons stay.
    const int left = items().Count() - 1;
    edit.currentAfter = current < left ? current : left - 1;
    commit(std::move(edit));
}

void ItemsPage::moveDown() {
    moveCurrentItem(1);
}

void ItemsPage::moveUp() {
    moveCurrentItem(-1);
}

int ItemsPage::moveTarget(int step) const {
    const int current = currentRow();
    if (current < 0) {
        return -1;
    }
    const int count = items().Count();
    const int level = std::clamp(items().ItemAt(current).level, 0, kDeepestItemLevel);
    const auto levelAt = [&](int p) {
        return std::clamp(items().ItemAt(p).level, 0, kDeepestItemLevel);
    };
    if (model_->shownLevel(current) != level) {
        // An item with no entry above for it to be inside trades places with a neighbour like
        // it only.
        const int other = current + step;
        return other >= 0 && other < count && levelAt(other) == level &&
                       model_->shownLevel(other) == model_->shownLevel(current)
                   ? other
                   : -1;
    }
    if (step < 0) {
        // Above the entry of its level before it, which the entries inside that one follow;
        // an entry of a higher level is its parent, which it stays in.
        for (int p = current - 1; p >= 0; --p) {
            if (levelAt(p) <= level) {
                return levelAt(p) == level ? p : -1;
            }
        }
        return -1;
    }
    const int next = current + model_->blockSize(current);
    return next < count && levelAt(next) == level ? current + model_->blockSize(next) : -1;
}

void ItemsPage::moveCurrentItem(int step) {
    const int target = moveTarget(step);
    if (target < 0) {
        return;
    }
    const int current = currentRow();
    ItemEdit edit;
    edit.kind = step < 0 ? ItemEdit::Kind::kMoveUp : ItemEdit::Kind::kMoveDown;
    edit.row = current;
    edit.count = model_->blockSize(current);
    edit.target = target;
    edit.currentBefore = current;
    edit.currentAfter = target; // the moved item stays current
    commit(std::move(edit));
}

void ItemsPage::indentCurrentItem() {
    if (canIndentCurrentItem()) {
        shiftCurrentLevel(1);
    }
}

void ItemsPage::outdentCurrentItem() {
    const int current = currentRow();
    if (current >= 0 && items().ItemAt(current).level > 0) {
        shiftCurrentLevel(-1);
    }
}

void ItemsPage::shiftCurrentLevel(int step) {
    const int current = currentRow();
    ItemEdit edit;
    edit.kind = step > 0 ? ItemEdit::Kind::kIndent : ItemEdit::Kind::kOutdent;
    edit.row = current;
    edit.count = model_->blockSize(current);
    edit.target = current;
    if (step < 0) {
        // Out of its parent, after the parent's other entries: those keep their parent, as
        // they do when an item moves up or down past them.
        const int level = items().ItemAt(current).level;
        int end = current + edit.count;
        while (end < items().Count() && items().ItemAt(end).level >= level) {
            ++end;
        }
        edit.target = end - edit.count;
    }
    edit.before = items().ItemAt(current);
    edit.after = edit.before;
    edit.after.level += step;
    edit.currentBefore = current;
    edit.currentAfter = edit.target;
    commit(std::move(edit));
}

} // namespace larkspan::ui
