/*
 * Holds a settings edit as two full sets of values and passes one or the other to apply_ to undo
 * or redo it. The caption and the merging both rest on onlyChangedField(), which compares the two
 * sets index by index.
 */
#include "ui/settings_command.h"

#include "ui/accessible_names.h"

#include <utility>

namespace larkspan::ui {

// The template is held by reference, so it must outlive the command.
SettingsCommand::SettingsCommand(const MenuTemplate& menuTemplate, FieldValues before,
                                 FieldValues after, Apply apply)
    : menuTemplate_(menuTemplate), before_(std::move(before)), after_(std::move(after)),
      apply_(std::move(apply)) {
    name();
}

std::optional<std::size_t> SettingsCommand::onlyChangedField() const {
    std::optional<std::size_t> changed;
    for (std::size_t i = 0; i < before_.size() && i < after_.size(); ++i) {
        if (before_[i] != after_[i]) {
            // A second difference ends the search: {a, b, c} to {a, x, c} gives 1, but to {a, x,
            // y} gives nothing.
            if (changed) {
                return std::nullopt;
            }
            changed = i;
        }
    }
    return changed;
}

void SettingsCommand::name() {
    const QString title = QString::fromStdString(menuTemplate_.title());
    const std::optional<std::size_t> field = onlyChangedField();
    if (field && *field < menuTemplate_.fields().size()) {
        // The field as its page calls it.
        setText(QStringLiteral("Change %1").arg(FieldLabel(menuTemplate_, *field)));
    } else {
        setText(QStringLiteral("Change Settings (%1)").arg(title));
    }
}

bool SettingsCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const SettingsCommand*>(other);
    // The other edit must start from the very values this one ended with, or merging would swallow
    // a change between them.
    if (next == nullptr || &next->menuTemplate_ != &menuTemplate_ || next->before_ != after_) {
        return false;
    }
    const std::optional<std::size_t> mine = onlyChangedField();
    const std::optional<std::size_t> theirs = next->onlyChangedField();
    // Two edits without a single field would compare equal here, hence the test of mine first.
    if (!mine || mine != theirs) {
        return false;
    }
    after_ = next->after_;
    // Edits that end where they began leave nothing to undo.
    setObsolete(after_ == before_);
    return true;
}

void SettingsCommand::undo() {
    apply_(before_);
}

void SettingsCommand::redo() {
    // QUndoStack::push() calls redo() at once; that first call only clears the flag.
    if (std::exchange(shown_, false)) {
        return;
    }
    apply_(after_);
}

} // namespace larkspan::ui
