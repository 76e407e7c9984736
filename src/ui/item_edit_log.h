#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace larkspan::ui {

// One change of the item list, enough to repeat it on a list of captions.
struct ItemEdit {
    enum class Kind { kInsert, kRemove, kMove, kReplace };
    Kind kind;
    // The position changed: where a caption was inserted, removed or replaced, or where the
    // moved one was taken from.
    int position;
    // kMove: where the moved caption lands, counted after it was taken out.
    int target = -1;
    // kInsert and kReplace: the new caption and the item's level.
    std::string caption;
    int level = 0;
};

// The recent changes of the item list, so that the views of its captions can follow it edit
// by edit instead of comparing or refilling every entry. A view remembers the revision it
// shows and asks for the edits since.
class ItemEditLog {
public:
    std::int64_t revision() const { return revision_; }

    void record(ItemEdit edit);
    // The list was replaced as a whole: views before this revision must be refilled.
    void recordReplacement();

    // The edits after revision since, oldest first, or nothing when they are not all known
    // (the list was replaced since, or they are too old to be kept).
    std::optional<std::vector<ItemEdit>> editsSince(std::int64_t since) const;

private:
    static constexpr std::size_t kKeptEdits = 4096;

    std::deque<ItemEdit> edits_;
    std::int64_t revision_ = 0;
    // The revision before the oldest kept edit; earlier revisions cannot be caught up.
    std::int64_t oldestKnown_ = 0;
};

} // namespace larkspan::ui
