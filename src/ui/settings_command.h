#pragma once

#include "generator/menu_template.h"
#include "model/project.h"

#include <QUndoCommand>
#include <functional>
#include <optional>

namespace larkspan::ui {

// One finished edit of a template's settings, undone and redone by showing the values as they
// were. Consecutive edits of the same single field of the same template merge into one.
class SettingsCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const FieldValues&)>;

    // The change is already shown when the command is made: its first redo does nothing.
    SettingsCommand(const MenuTemplate& menuTemplate, FieldValues before, FieldValues after,
                    Apply apply);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    // The field when exactly one differs between before_ and after_.
    std::optional<std::size_t> onlyChangedField() const;
    void name();

    const MenuTemplate& menuTemplate_;
    FieldValues before_;
    FieldValues after_;
    Apply apply_;
    bool shown_ = true;
};

} // namespace larkspan::ui
