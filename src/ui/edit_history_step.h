#pragma once

#include <QUndoCommand>
#include <cstddef>
#include <memory>

namespace larkspan::ui {

// One step of the edit history around the command that makes and takes back its change. The
// command is shared, so that the history can drop its oldest steps by filling its stack again
// with the steps it keeps: a QUndoStack deletes what it drops and cannot take steps off its
// bottom. A step knows the memory its change holds.
class EditHistoryStep : public QUndoCommand {
public:
    // shown: the change is already shown, and the command has had its first redo already.
    EditHistoryStep(std::shared_ptr<QUndoCommand> change, std::size_t bytes, bool shown);

    const std::shared_ptr<QUndoCommand>& change() const { return change_; }
    std::size_t bytes() const { return bytes_; }

    int id() const override { return change_->id(); }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    std::shared_ptr<QUndoCommand> change_;
    std::size_t bytes_;
    bool skipRedo_;
};

} // namespace larkspan::ui
