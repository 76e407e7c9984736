#pragma once

#include "document/item_edit.h"
#include "model/project.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace larkspan {

class ProjectDocument;

// One finished edit of a project document, holding only what changed: enough to take it back
// (undo) or make it again (redo) on the document it was made on. An undo step holds one.
class DocumentChange {
public:
    // The item list changed by edit.
    struct Items {
        ItemEdit edit;
    };
    // A template's field values went from before to after.
    struct Values {
        std::string templateId;
        FieldValues before;
        FieldValues after;
    };
    // Another template became the project's ("" for none).
    struct TemplateChoice {
        std::string before;
        std::string after;
    };
    struct Site {
        SiteSettings before;
        SiteSettings after;
    };
    using What = std::variant<Items, Values, TemplateChoice, Site>;

    explicit DocumentChange(What what) : what_(std::move(what)) {}

    const What& what() const { return what_; }

    // Takes the change back on document, or makes it again.
    void undo(ProjectDocument& document) const;
    void redo(ProjectDocument& document) const;

    // For a change of values: the field when exactly one differs between before and after.
    std::optional<std::size_t> onlyChangedField() const;
    // Takes next, made right after this one, into this one: consecutive changes of the same
    // single field of the same template. False, changing nothing, for any other pair.
    bool mergeWith(const DocumentChange& next);
    // True when the change changes nothing (a merge that came back to where it started).
    bool isEmpty() const;

    // The memory the change holds, its texts included.
    std::size_t bytes() const;

private:
    What what_;
};

} // namespace larkspan
