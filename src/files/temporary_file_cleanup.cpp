#include "files/temporary_file_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <unistd.h>

namespace larkspan {

namespace {

// Everything the signal handler reads lives in fixed static storage: it may neither allocate
// nor take a lock. The slot's state is a lock-free atomic rather than a sig_atomic_t because
// the writing thread need not be the one the signal interrupts.
constexpr std::size_t kSlotCount = 16;
constexpr std::size_t kNameCapacity = 64;

enum SlotState : int { kFree, kFilling, kWatched };

struct Slot {
    std::atomic<int> state{kFree};
    int folder = -1;
    char name[kNameCapacity] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot slots[kSlotCount];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveTemporaryFilesAndEnd(int signal) {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == kWatched) {
            ::unlinkat(slot.folder, slot.name, 0);
        }
    }
    // The signal stays blocked until this handler returns; it is then delivered again with
    // the default action, so the parent sees the process ended by that signal.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

} // namespace

TemporaryFileCleanup::TemporaryFileCleanup(int folder, std::string_view name) {
    if (name.size() >= kNameCapacity) {
        return;
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
            slots[i].folder = folder;
            name.copy(slots[i].name, name.size());
            slots[i].name[name.size()] = '\0';
            slots[i].state.store(kWatched, std::memory_order_release);
            slot_ = static_cast<int>(i);
            return;
        }
    }
}

TemporaryFileCleanup::~TemporaryFileCleanup() {
    if (slot_ >= 0) {
        slots[slot_].state.store(kFree, std::memory_order_release);
    }
}

void InstallTemporaryFileCleanup() {
    for (const int signal : kCleanedSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
            current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction cleanup {};
        cleanup.sa_handler = RemoveTemporaryFilesAndEnd;
        sigfillset(&cleanup.sa_mask);
        ::sigaction(signal, &cleanup, nullptr);
    }
}

} // namespace larkspan
