#pragma once

#include <QLockFile>
#include <memory>

namespace larkspan::ui {

// The place of a window among the windows open at once, of this process or of others: the
// lowest number no other open window holds. A window that ends, even killed, frees its number
// for the next one. Windows are stepped down and right by it, so that a second window does not
// open exactly over the first.
class WindowSlot {
public:
    WindowSlot();
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    // 0 for the first window; the count of windows are tried at most.
    int number() const { return number_; }

    static constexpr int kMostTried = 8;

private:
    int number_ = 0;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace larkspan::ui
