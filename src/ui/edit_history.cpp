/*
 * Keeps the undo stack within a byte budget and derives the modified mark from it. A recorded
 * change is wrapped in an EditHistoryStep and pushed, then trimToBudget() rebuilds the stack
 * without its oldest steps if the total is too large. Stack signals lead to checkModified(), which
 * compares the new mark with the cached one and emits only on a difference. While a rebuild runs,
 * trimming_ silences it.
 */
#include "ui/edit_history.h"

#include "ui/edit_history_step.h"

#include <QScopedValueRollback>
#include <QUndoStack>
#include <utility>

namespace larkspan::ui {

EditHistory::EditHistory(std::function<bool()> pendingEdits, QObject* parent)
    : QObject(parent), pendingEdits_(std::move(pendingEdits)), stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::cleanChanged, this, &EditHistory::checkModified);
    connect(stack_, &QUndoStack::indexChanged, this, &EditHistory::checkModified);
    // This already calls pendingEdits through checkModified(), so the callback must be usable
    // before the constructor returns.
    restart();
}

// A smaller budget takes effect at once unless steps are undone; then trimming waits for the next
// push.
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

void EditHistory::recordChange(std::unique_ptr<QUndoCommand> change, std::size_t bytes) {
    push(std::shared_ptr<QUndoCommand>(std::move(change)), bytes);
}

void EditHistory::push(std::shared_ptr<QUndoCommand> change, std::size_t bytes) {
    // QUndoStack::push calls redo() at once. Passing false lets that call reach the wrapped
    // command, which uses up its own skipped first redo.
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
    // With a budget of 64 and steps of 30, 30 and 20 bytes, the total of 80 drops the first step
    // and leaves 50.
    int dropped = 0;
    while (dropped < count - 1 && bytes > byteBudget_) {
        bytes -= steps[static_cast<std::size_t>(dropped)]->bytes();
        ++dropped;
    }
    // Shared ownership keeps the commands alive through clear(), which deletes the steps around
    // them and leaves the pointers in steps dangling.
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
        // clear() leaves the stack clean at index 0, which would be wrong if the saved state was
        // among the dropped steps or already unreachable.
        if (clean < 0) {
            stack_->resetClean();
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            stack_->push(new EditHistoryStep(kept[i].first, kept[i].second, true));
            // setClean() marks the current index, so it has to run right after this push. A clean
            // index of 2 with one step dropped becomes 1, the state after the first kept step.
            if (static_cast<int>(i) + 1 == clean) {
                stack_->setClean();
            }
        }
    }
    checkModified();
}

void EditHistory::restart() {
    stack_->clear();
    stack_->setClean();
    checkModified();
}

void EditHistory::markSaved() {
    stack_->setClean();
    // The stack signals nothing if it was clean already, but the pending typing may have changed.
    checkModified();
}

bool EditHistory::isModified() const {
    return !stack_->isClean() || (pendingEdits_ && pendingEdits_());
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

} // namespace larkspan::ui
