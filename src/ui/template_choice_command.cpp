/*
 * Undo step for a project's choice of template, passing the earlier or later choice to one
 * callback.
 */
#include "ui/template_choice_command.h"

#include <utility>

namespace larkspan::ui {

TemplateChoiceCommand::TemplateChoiceCommand(std::string before, std::string after,
                                             const QString& afterTitle, Apply apply)
    : before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply)) {
    setText(QStringLiteral("Use %1 for This Project").arg(afterTitle));
}

void TemplateChoiceCommand::undo() {
    apply_(before_);
}

void TemplateChoiceCommand::redo() {
    // QUndoStack::push calls redo at once. While shown_ is set, that call just clears it, and
    // later redos apply after_.
    if (std::exchange(shown_, false)) {
        return;
    }
    apply_(after_);
}

} // namespace larkspan::ui
