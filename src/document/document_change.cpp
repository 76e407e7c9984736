/*
 * Takes back, repeats, merges and measures one recorded edit by visiting the variant that holds
 * it. An item edit is replayed in either direction, while the other kinds put back a complete
 * before or after value. Changes therefore have to be undone and redone in the order of the
 * document's history. mergeWith folds a run of edits to one field into a single change.
 */
#include "document/document_change.h"

#include "document/project_document.h"

#include <type_traits>

namespace larkspan {

namespace {

// Counts the capacity, not the length in use, because the spare room is held as well.
std::size_t ValuesBytes(const FieldValues& values) {
    std::size_t bytes = sizeof(FieldValues) + values.capacity() * sizeof(std::string);
    for (const std::string& value : values) {
        bytes += value.capacity();
    }
    return bytes;
}

// Joins several lambdas into one visitor by inheriting their call operators. Where no generic
// lambda is given, a new alternative of the variant fails to compile until it is handled.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

void DocumentChange::undo(ProjectDocument& document) const {
    std::visit(Overloaded{
                   [&](const Items& c) { document.applyItemEdit(c.edit, true); },
                   [&](const Values& c) { document.putValues(c.templateId, c.before); },
                   [&](const TemplateChoice& c) { document.putTemplate(c.before); },
                   [&](const Site& c) { document.putSite(c.before); },
               },
               what_);
}

void DocumentChange::redo(ProjectDocument& document) const {
    std::visit(Overloaded{
                   [&](const Items& c) { document.applyItemEdit(c.edit, false); },
                   [&](const Values& c) { document.putValues(c.templateId, c.after); },
                   [&](const TemplateChoice& c) { document.putTemplate(c.after); },
                   [&](const Site& c) { document.putSite(c.after); },
               },
               what_);
}

std::optional<std::size_t> DocumentChange::onlyChangedField() const {
    const auto* values = std::get_if<Values>(&what_);
    if (values == nullptr) {
        return std::nullopt;
    }
    std::optional<std::size_t> changed;
    // {a, b, c} to {a, x, c} gives 1. A second difference gives no field, and so does no
    // difference at all.
    for (std::size_t i = 0; i < values->before.size() && i < values->after.size(); ++i) {
        if (values->before[i] != values->after[i]) {
            if (changed) {
                return std::nullopt;
            }
            changed = i;
        }
    }
    return changed;
}

bool DocumentChange::mergeWith(const DocumentChange& next) {
    auto* mine = std::get_if<Values>(&what_);
    const auto* theirs = std::get_if<Values>(&next.what_);
    // The values must join up: next has to start exactly where this change ended, or undoing the
    // merged change would skip a state in between.
    if (mine == nullptr || theirs == nullptr || mine->templateId != theirs->templateId ||
        theirs->before != mine->after) {
        return false;
    }
    // Read before after is overwritten. A change merged back to its start has no changed field, so
    // it takes in nothing further.
    const std::optional<std::size_t> field = onlyChangedField();
    if (!field || field != next.onlyChangedField()) {
        return false;
    }
    // before stays, so one undo returns to the start of the run: red to blue, then blue to green,
    // becomes red to green.
    mine->after = theirs->after;
    return true;
}

bool DocumentChange::isEmpty() const {
    return std::visit(Overloaded{
                          [](const Items&) { return false; },
                          [](const auto& c) { return c.before == c.after; },
                      },
                      what_);
}

std::size_t DocumentChange::bytes() const {
    return std::visit(Overloaded{
                          [](const Items& c) { return sizeof(DocumentChange) + c.edit.bytes(); },
                          [](const Values& c) {
                              return sizeof(DocumentChange) + c.templateId.capacity() +
                                     ValuesBytes(c.before) + ValuesBytes(c.after);
                          },
                          [](const TemplateChoice& c) {
                              return sizeof(DocumentChange) + c.before.capacity() +
                                     c.after.capacity();
                          },
                          [](const Site& c) {
                              return sizeof(DocumentChange) + c.before.folder.capacity() +
                                     c.before.baseUrl.capacity() + c.after.folder.capacity() +
                                     c.after.baseUrl.capacity();
                          },
                      },
                      what_);
}

} // namespace larkspan
