#include "ui/edit_history_step.h"

#include <algorithm>
#include <utility>

namespace larkspan::ui {

EditHistoryStep::EditHistoryStep(std::shared_ptr<QUndoCommand> change, std::size_t bytes,
                                 bool shown)
    : QUndoCommand(change->text()), change_(std::move(change)), bytes_(bytes), skipRedo_(shown) {}

bool EditHistoryStep::mergeWith(const QUndoCommand* other) {
    const auto* step = static_cast<const EditHistoryStep*>(other);
    if (!change_->mergeWith(step->change_.get())) {
        return false;
    }
    // A merged step keeps the first values and the last: about the size of the larger one.
    bytes_ = std::max(bytes_, step->bytes_);
    setText(change_->text());
    return true;
}

void EditHistoryStep::undo() {
    change_->undo();
}

void EditHistoryStep::redo() {
    if (std::exchange(skipRedo_, false)) {
        return;
    }
    change_->redo();
}

} // namespace larkspan::ui
