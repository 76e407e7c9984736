#pragma once

#include <QUndoCommand>
#include <functional>
#include <string>

namespace larkspan::ui {

// The project's template became another one: one undo step, undone and redone by choosing the
// template it was before or after.
class TemplateChoiceCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const std::string& templateId)>;

    // The choice is already shown when the command is made: its first redo does nothing.
    TemplateChoiceCommand(std::string before, std::string after, const QString& afterTitle,
                          Apply apply);

    void undo() override;
    void redo() override;

private:
    std::string before_;
    std::string after_;
    Apply apply_;
    bool shown_ = true;
};

} // namespace larkspan::ui
