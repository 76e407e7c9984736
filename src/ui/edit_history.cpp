#include "ui/edit_history.h"

#include "ui/item_list_command.h"
#include "ui/items_page.h"
#include "ui/settings_command.h"
#include "ui/template_page.h"

#include <QUndoStack>
#include <utility>

namespace larkspan::ui {

EditHistory::EditHistory(ItemsPage* items, std::vector<TemplatePage*> pages, QObject* parent)
    : QObject(parent), items_(items), pages_(std::move(pages)), stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::cleanChanged, this, &EditHistory::checkModified);
    connect(stack_, &QUndoStack::indexChanged, this, &EditHistory::checkModified);
    restart();
}

void EditHistory::recordItems() {
    const MenuItemList& now = items_->items();
    if (now.items() == recordedItems_->items()) {
        return;
    }
    auto after = std::make_shared<const MenuItemList>(now);
    stack_->push(
        new ItemListCommand(std::exchange(recordedItems_, after), after,
                            [this](const ItemListCommand::Snapshot& items) { showItems(items); }));
}

void EditHistory::recordSettings(TemplatePage* page) {
    FieldValues now = page->values();
    FieldValues& recorded = recordedValues_[page];
    if (now == recorded) {
        return;
    }
    FieldValues before = std::exchange(recorded, now);
    stack_->push(
        new SettingsCommand(page->menuTemplate(), std::move(before), std::move(now),
                            [this, page](const FieldValues& values) { showValues(page, values); }));
}

void EditHistory::recordPendingEdits() {
    for (TemplatePage* page : pages_) {
        recordSettings(page);
    }
}

void EditHistory::restart() {
    stack_->clear();
    recordedItems_ = std::make_shared<const MenuItemList>(items_->items());
    for (TemplatePage* page : pages_) {
        recordedValues_[page] = page->values();
    }
    stack_->setClean();
    checkModified();
}

void EditHistory::markSaved() {
    recordPendingEdits();
    stack_->setClean();
    checkModified();
}

bool EditHistory::isModified() const {
    if (!stack_->isClean()) {
        return true;
    }
    for (TemplatePage* page : pages_) {
        const auto recorded = recordedValues_.find(page);
        if (recorded == recordedValues_.end() || recorded->second != page->values()) {
            return true;
        }
    }
    return false;
}

void EditHistory::checkModified() {
    const bool modified = isModified();
    if (modified != modified_) {
        modified_ = modified;
        emit modifiedChanged(modified);
    }
}

void EditHistory::showItems(const std::shared_ptr<const MenuItemList>& items) {
    recordedItems_ = items;
    items_->setItems(*items);
    emit itemsRestored();
}

void EditHistory::showValues(TemplatePage* page, const FieldValues& values) {
    recordedValues_[page] = values;
    page->setValues(values);
    emit settingsRestored(page);
}

} // namespace larkspan::ui
