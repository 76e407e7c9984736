#pragma once

#include <optional>
#include <utility>

namespace larkspan::ui {

// A test seam for a modal dialog: an answer armed for the next time the dialog would be
// shown, taken once. The answer itself may be "nothing", standing for Cancel.
template <typename T> class NextAnswer {
public:
    void arm(std::optional<T> answer) {
        armed_ = true;
        answer_ = std::move(answer);
    }

    // The armed answer, disarming it; std::nullopt when none was armed.
    std::optional<std::optional<T>> take() {
        if (!armed_) {
            return std::nullopt;
        }
        armed_ = false;
        return std::optional<std::optional<T>>(std::in_place, std::exchange(answer_, std::nullopt));
    }

private:
    bool armed_ = false;
    std::optional<T> answer_;
};

} // namespace larkspan::ui
