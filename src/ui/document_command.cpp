/*
 * Wraps one document change as a step of Qt's undo stack: its menu text, its merging with the next
 * step, and its undo and redo. The change is already in the document when it is recorded, so made_
 * lets the redo that QUndoStack::push calls pass without applying it twice. Later calls go to the
 * change, with the shown callback before and after.
 */
#include "ui/document_command.h"

#include "document/project_document.h"
#include "generator/template_registry.h"
#include "ui/accessible_names.h"

#include <utility>
#include <variant>

namespace larkspan::ui {

namespace {

// The id the steps that may merge share.
constexpr int kValuesId = 1;

QString TemplateTitle(const std::string& id) {
    const MenuTemplate* menuTemplate = FindTemplate(id);
    return menuTemplate != nullptr ? QString::fromStdString(menuTemplate->title()) : QString();
}

} // namespace

QString DescribeItemEdit(const ItemEdit& edit) {
    switch (edit.kind) {
    case ItemEdit::Kind::kAdd:
        return QStringLiteral("Add Item");
    case ItemEdit::Kind::kDelete:
        return QStringLiteral("Delete Item");
    case ItemEdit::Kind::kMoveUp:
        return QStringLiteral("Move Item Up");
    case ItemEdit::Kind::kMoveDown:
        return QStringLiteral("Move Item Down");
    case ItemEdit::Kind::kIndent:
        return QStringLiteral("Indent Item");
    case ItemEdit::Kind::kOutdent:
        return QStringLiteral("Outdent Item");
    case ItemEdit::Kind::kReplaceAll:
        // A whole-list edit is named by its counts: 5 items to 6 is Add Item, 5 to 4 is Delete
        // Item, and 5 to 5 ends as Edit Item. Both lists must be present for this kind.
        if (edit.listAfter->Count() != edit.listBefore->Count()) {
            return edit.listAfter->Count() > edit.listBefore->Count()
                       ? QStringLiteral("Add Item")
                       : QStringLiteral("Delete Item");
        }
        break;
    case ItemEdit::Kind::kEdit:
        break;
    }
    return QStringLiteral("Edit Item");
}

DocumentCommand::DocumentCommand(ProjectDocument& document, DocumentChange change, Shown shown)
    : document_(document), change_(std::move(change)), shown_(std::move(shown)) {
    name();
}

void DocumentCommand::name() {
    const DocumentChange::What& what = change_.what();
    if (const auto* items = std::get_if<DocumentChange::Items>(&what)) {
        setText(DescribeItemEdit(items->edit));
    } else if (const auto* values = std::get_if<DocumentChange::Values>(&what)) {
        const MenuTemplate* menuTemplate = FindTemplate(values->templateId);
        const std::optional<std::size_t> field = change_.onlyChangedField();
        if (menuTemplate != nullptr && field && *field < menuTemplate->fields().size()) {
            // The field as its page calls it.
            setText(QStringLiteral("Change %1").arg(FieldLabel(*menuTemplate, *field)));
        } else {
            // Reached when no single field can be named or the template is not found; in the
            // latter case the parentheses stay empty.
            setText(QStringLiteral("Change Settings (%1)").arg(TemplateTitle(values->templateId)));
        }
    } else if (const auto* choice = std::get_if<DocumentChange::TemplateChoice>(&what)) {
        setText(QStringLiteral("Use %1 for This Project").arg(TemplateTitle(choice->after)));
    } else {
        setText(QStringLiteral("Change Site"));
    }
}

// QUndoStack tries a merge only between steps that share an id other than -1, so only value
// changes can merge.
int DocumentCommand::id() const {
    return std::holds_alternative<DocumentChange::Values>(change_.what()) ? kValuesId : -1;
}

bool DocumentCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const DocumentCommand*>(other);
    // change_.mergeWith comes last because it may alter change_. After false the stack keeps other
    // as a step of its own.
    if (next == nullptr || &next->document_ != &document_ || !change_.mergeWith(next->change_)) {
        return false;
    }
    // Edits that end where they began leave nothing to undo.
    setObsolete(change_.isEmpty());
    // The merged change may cover more fields than before, so the text is worked out again.
    name();
    return true;
}

void DocumentCommand::undo() {
    if (shown_) {
        shown_(change_, false);
    }
    change_.undo(document_);
    if (shown_) {
        shown_(change_, true);
    }
}

void DocumentCommand::redo() {
    // The flag is cleared as it is read, so a later redo, after an undo, does apply the change.
    if (std::exchange(made_, false)) {
        return;
    }
    if (shown_) {
        shown_(change_, false);
    }
    change_.redo(document_);
    if (shown_) {
        shown_(change_, true);
    }
}

} // namespace larkspan::ui
