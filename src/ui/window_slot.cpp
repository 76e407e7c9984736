#include "ui/window_slot.h"

#include <QDir>
#include <QStandardPaths>

namespace larkspan::ui {

WindowSlot::WindowSlot() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                           QStringLiteral("/larkspan-windows");
    if (!QDir().mkpath(folder)) {
        return; // every window in the first place: no worse than before
    }
    for (int n = 0; n < kMostTried; ++n) {
        auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/window-%1.lock").arg(n));
        // A lock whose process has ended is taken over at once; one held in this process, or by
        // a running one, is not, however long that window has been open.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            number_ = n;
            lock_ = std::move(lock);
            return;
        }
    }
    // More windows than places: the later ones share the last place.
    number_ = kMostTried - 1;
}

} // namespace larkspan::ui
