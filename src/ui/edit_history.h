#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace larkspan::ui {

// The undo history of a project document, and the modified mark. Each recorded change is one
// undo step, and the steps together stay within a memory budget: past it the oldest steps are
// forgotten. The mark is set while the project differs from the one last saved or opened: steps
// away from the clean state of the stack, or typing not yet recorded (pendingEdits).
class EditHistory : public QObject {
    Q_OBJECT

public:
    EditHistory(std::function<bool()> pendingEdits, QObject* parent);

    QUndoStack* stack() const { return stack_; }

    // The memory all steps hold together may reach bytes; the newest step is kept even when it
    // alone is larger.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{64} << 20;
    void setByteBudget(std::size_t bytes);
    // The memory the steps hold now, as counted against the budget.
    std::size_t historyBytes() const;

    // Records change, already made, as one step holding about bytes, within the budget.
    void recordChange(std::unique_ptr<QUndoCommand> change, std::size_t bytes);

    // Forgets every step; the project now is the saved one.
    void restart();
    // The project now is saved.
    void markSaved();

    bool isModified() const;
    // Works the mark out again, reporting a change; for typing, which records nothing.
    void checkModified();

signals:
    void modifiedChanged(bool modified);

private:
    void push(std::shared_ptr<QUndoCommand> change, std::size_t bytes);
    // Forgets the oldest steps until the rest fit in the budget.
    void trimToBudget();

    std::function<bool()> pendingEdits_;
    QUndoStack* stack_;
    std::size_t byteBudget_ = kDefaultByteBudget;
    bool modified_ = false;
    // Set while the stack is filled again without its oldest steps.
    bool trimming_ = false;
};

} // namespace larkspan::ui
