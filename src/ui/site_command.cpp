/*
 * Holds whole site settings from before and after a change, so undo and redo each pass a complete
 * value to apply_.
 */
#include "ui/site_command.h"

#include <utility>

namespace larkspan::ui {

SiteCommand::SiteCommand(SiteSettings before, SiteSettings after, Apply apply)
    : before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply)) {
    setText(QStringLiteral("Change Site"));
}

void SiteCommand::undo() {
    apply_(before_);
}

void SiteCommand::redo() {
    apply_(after_);
}

} // namespace larkspan::ui
