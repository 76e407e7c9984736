#pragma once

#include "document/document_change.h"
#include "document/item_edit.h"

#include <QString>
#include <QUndoCommand>
#include <functional>

namespace larkspan {
class ProjectDocument;
} // namespace larkspan

namespace larkspan::ui {

// What the Edit menu calls an item change: "Add Item", "Delete Item", "Move Item Up",
// "Move Item Down", "Indent Item", "Outdent Item" or "Edit Item".
QString DescribeItemEdit(const ItemEdit& edit);

// One undo step: a change of the project document, already made when the step is made (its
// first redo does nothing), undone and redone on the document. Consecutive changes of the same
// single field of the same template merge into one step.
class DocumentCommand : public QUndoCommand {
public:
    // Told before (done false) and after (done true) each undo and redo, with the change it
    // takes back or makes again.
    using Shown = std::function<void(const DocumentChange& change, bool done)>;

    DocumentCommand(ProjectDocument& document, DocumentChange change, Shown shown);

    const DocumentChange& change() const { return change_; }

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    void name();

    ProjectDocument& document_;
    DocumentChange change_;
    Shown shown_;
    bool made_ = true;
};

} // namespace larkspan::ui
