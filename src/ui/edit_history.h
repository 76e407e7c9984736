#pragma once

#include "model/menu_item_list.h"
#include "model/project.h"

#include <QObject>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace larkspan::ui {

class ItemsPage;
class TemplatePage;

// The undo history of the item list and every template's settings, and the modified mark.
// Each recorded change is one undo step; undoing or redoing shows the list or the values as
// they were. A step keeps only what its change changed, and the steps together stay within a
// memory budget: past it the oldest steps are forgotten. The mark is set while the project differs
// from the one last saved or opened: steps away from the clean state of the stack, or typing in a
// field not yet recorded.
class EditHistory : public QObject {
    Q_OBJECT

public:
    EditHistory(ItemsPage* items, std::vector<TemplatePage*> pages, QObject* parent);

    QUndoStack* stack() const { return stack_; }

    // The memory all steps hold together may reach bytes; the newest step is kept even when it
    // alone is larger.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{64} << 20;
    void setByteBudget(std::size_t bytes);
    // The memory the steps hold now, as counted against the budget.
    std::size_t historyBytes() const;

    // Records the item list's change since the last record as one step, if it changed.
    void recordItems();
    // Records the page's values' change since the last record as one step, if they changed.
    void recordSettings(TemplatePage* page);
    // Records every page's change not recorded yet, such as a field still being typed in.
    void recordPendingEdits();
    // Does change and records it as one step holding about bytes, within the budget.
    void recordChange(std::unique_ptr<QUndoCommand> change, std::size_t bytes);

    // Forgets every step; what the pages show now is the saved state.
    void restart();
    // What the pages show now is saved.
    void markSaved();

    bool isModified() const;
    // Works the mark out again, reporting a change; for typing, which records nothing.
    void checkModified();

signals:
    void modifiedChanged(bool modified);
    // An undo or redo showed another item list.
    void itemsRestored();
    // An undo or redo showed other values on page.
    void settingsRestored(TemplatePage* page);

private:
    void push(std::shared_ptr<QUndoCommand> change, std::size_t bytes);
    // Forgets the oldest steps until the rest fit in the budget.
    void trimToBudget();
    void showValues(TemplatePage* page, const FieldValues& values);

    ItemsPage* items_;
    std::vector<TemplatePage*> pages_;
    QUndoStack* stack_;
    // What each page's values were at its last record: the base of the next step.
    std::map<TemplatePage*, FieldValues> recordedValues_;
    std::size_t byteBudget_ = kDefaultByteBudget;
    bool modified_ = false;
    // Set while the stack is filled again without its oldest steps.
    bool trimming_ = false;
};

} // namespace larkspan::ui
