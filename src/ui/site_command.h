#pragma once

#include "model/project.h"

#include <QUndoCommand>
#include <functional>

namespace larkspan::ui {

// A change of the project's site folder or base address, undone and redone by applying the
// settings as they were.
class SiteCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const SiteSettings&)>;

    SiteCommand(SiteSettings before, SiteSettings after, Apply apply);

    void undo() override;
    void redo() override;

private:
    SiteSettings before_;
    SiteSettings after_;
    Apply apply_;
};

} // namespace larkspan::ui
