/*
 * Numbers changes by revision and keeps the newest edits, so that edits_.size() always equals
 * revision_ - oldestKnown_.
 */
#include "ui/item_edit_log.h"

#include <utility>

namespace larkspan::ui {

void ItemEditLog::record(ItemEdit edit) {
    edits_.push_back(std::move(edit));
    ++revision_;
    if (edits_.size() > kKeptEdits) {
        edits_.pop_front();
        ++oldestKnown_;
    }
}

void ItemEditLog::recordReplacement() {
    edits_.clear();
    ++revision_;
    oldestKnown_ = revision_;
}

std::optional<std::vector<ItemEdit>> ItemEditLog::editsSince(std::int64_t since) const {
    if (since < oldestKnown_ || since > revision_) {
        return std::nullopt;
    }
    // At revision 10, since 7 yields the last three edits; since 10 yields an empty vector.
    const auto first = edits_.end() - static_cast<std::ptrdiff_t>(revision_ - since);
    return std::vector<ItemEdit>(first, edits_.end());
}

} // namespace larkspan::ui
