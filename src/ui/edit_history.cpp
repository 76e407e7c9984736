#include "ui/edit_history.h"

#include "ui/edit_history_step.h"
#include "ui/item_list_command.h"
#include "ui/items_page.h"
#include "ui/settings_command.h"
#include "ui/template_page.h"

#include <QScopedValueRollback>
#include <QUndoStack>
#include <utility>

namespace larkspan::ui {

EditHistory::EditHistory(ItemsPage* items, std::vector<TemplatePage*> pages, QObject* parent)
    : QObject(parent), items_(items), pages_(std::move(pages)), stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::cleanChanged, this, &EditHistory::checkModified);
    connect(stack_, &QUndoStack::indexChanged, this, &EditHistory::checkModified);
    restart();
}

namespace {

std::size_t valuesBytes(const FieldValues& values) {
    std::size_t bytes = sizeof(FieldValues) + values.capacity() * sizeof(std::string);
    for (const std::string& value : values) {
        bytes += value.capacity();
    }
    return bytes;
}

} // namespace

void EditHistory::setByteBudget(std::size_t bytes) {
    byteBudget_ = bytes;
    trimToBudget();
}

std::size_t EditHistory::historyBytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < stack_->count(); ++i) {
        if (const auto* step = dynamic_cast<const EditHistoryStep*>(stack_->command(i))) {
            bytes += step->bytes();
        }
    }
    return bytes;
}

void EditHistory::recordItems() {
    std::optional<ItemEdit> edit = items_->takeEdit();
    if (!edit) {
        return;
    }
    auto change = std::make_shared<ItemListCommand>(std::move(*edit),
                                                    [this](const ItemEdit& made, bool undo) {
                                                        items_->applyEdit(made, undo);
                                                        emit itemsRestored();
                                                    });
    const std::size_t bytes = change->bytes();
    push(std::move(change), bytes);
}

void EditHistory::recordChange(std::unique_ptr<QUndoCommand> change, std::size_t bytes) {
    push(std::shared_ptr<QUndoCommand>(std::move(change)), bytes);
}

void EditHistory::push(std::shared_ptr<QUndoCommand> change, std::size_t bytes) {
    stack_->push(new EditHistoryStep(std::move(change), bytes, false));
    trimToBudget();
}

void EditHistory::trimToBudget() {
    std::size_t bytes = historyBytes();
    const int count = stack_->count();
    // Only at the top of the stack, where a push leaves it: steps undone are gone by then.
    if (bytes <= byteBudget_ || count < 2 || stack_->index() != count) {
        return;
    }
    std::vector<const EditHistoryStep*> steps;
    for (int i = 0; i < count; ++i) {
        const auto* step = dynamic_cast<const EditHistoryStep*>(stack_->command(i));
        if (step == nullptr) {
            return; // a command pushed by someone else cannot be pushed again
        }
        steps.push_back(step);
    }
    int dropped = 0;
    while (dropped < count - 1 && bytes > byteBudget_) {
        bytes -= steps[static_cast<std::size_t>(dropped)]->bytes();
        ++dropped;
    }
    std::vector<std::pair<std::shared_ptr<QUndoCommand>, std::size_t>> kept;
    for (int i = dropped; i < count; ++i) {
        kept.emplace_back(steps[static_cast<std::size_t>(i)]->change(),
                          steps[static_cast<std::size_t>(i)]->bytes());
    }
    // Where the saved state lies among the kept steps, if it does.
    const int clean = stack_->cleanIndex() - dropped;
    {
        const QScopedValueRollback quiet(trimming_, true);
        stack_->clear();
        if (clean < 0) {
            stack_->resetClean();
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            stack_->push(new EditHistoryStep(kept[i].first, kept[i].second, true));
            if (static_cast<int>(i) + 1 == clean) {
                stack_->setClean();
            }
        }
    }
    checkModified();
}

void EditHistory::recordSettings(TemplatePage* page) {
    FieldValues now = page->values();
    FieldValues& recorded = recordedValues_[page];
    if (now == recorded) {
        return;
    }
    FieldValues before = std::exchange(recorded, now);
    const std::size_t bytes = valuesBytes(before) + valuesBytes(now);
    push(std::make_shared<SettingsCommand>(
             page->menuTemplate(), std::move(before), std::move(now),
             [this, page](const FieldValues& values) { showValues(page, values); }),
         bytes);
}

void EditHistory::recordPendingEdits() {
    for (TemplatePage* page : pages_) {
        recordSettings(page);
    }
}

void EditHistory::restart() {
    stack_->clear();
    items_->takeEdit();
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
    if (trimming_) {
        return;
    }
    const bool modified = isModified();
    if (modified != modified_) {
        modified_ = modified;
        emit modifiedChanged(modified);
    }
}

void EditHistory::showValues(TemplatePage* page, const FieldValues& values) {
    recordedValues_[page] = values;
    page->setValues(values);
    emit settingsRestored(page);
}

} // namespace larkspan::ui
