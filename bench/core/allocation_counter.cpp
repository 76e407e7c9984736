/*
 * Routes the global allocation operators through malloc, aligned_alloc and free, keeping a running
 * total of live bytes and its highest value. The operators new go through Allocate or
 * AllocateAligned, which both count the block in Counted; the operators delete end in Free, which
 * takes it off again. The two atomics are shared by all threads and use relaxed order, since they
 * guard no other data.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace larkspan::bench {
namespace {

// Constant-initialized, so allocations made by other static constructors are already counted.
std::atomic<std::int64_t> gLive{0};
std::atomic<std::int64_t> gPeak{0};

void* Counted(void* block) {
    if (block != nullptr) {
        const auto bytes = static_cast<std::int64_t>(::malloc_usable_size(block));
        // fetch_add returns the total before this block, so bytes is added again: 100 live plus a
        // 24-byte block gives 124.
        const std::int64_t live = gLive.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        std::int64_t peak = gPeak.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends once this thread stores its total or
        // another has stored one at least as high.
        while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
    }
    return block;
}

void Free(void* block) noexcept {
    if (block != nullptr) {
        // The size must be read before free, and by the same measure Counted used, so that both
        // cancel out.
        gLive.fetch_sub(static_cast<std::int64_t>(::malloc_usable_size(block)),
                        std::memory_order_relaxed);
        std::free(block);
    }
}

void* Allocate(std::size_t size) noexcept {
    // malloc(0) may return null, which OrThrow would take for a failure.
    return Counted(std::malloc(size == 0 ? 1 : size));
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // With alignment 64, size 100 becomes 128; size 0 rounds to 0 and takes one full alignment
    // unit instead.
    return Counted(std::aligned_alloc(align, rounded == 0 ? align : rounded));
}

void* OrThrow(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace

std::int64_t LiveBytes() {
    return gLive.load(std::memory_order_relaxed);
}

std::int64_t PeakBytes() {
    return gPeak.load(std::memory_order_relaxed);
}

void ResetPeakBytes() {
    // Starts from the live total, not zero, so blocks already held stay in the peak and callers
    // subtract an earlier LiveBytes().
    gPeak.store(gLive.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace larkspan::bench

using larkspan::bench::Allocate;
using larkspan::bench::AllocateAligned;
using larkspan::bench::Free;
using larkspan::bench::OrThrow;

void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
// The nothrow forms skip OrThrow and hand null to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept {
    Free(block);
}
void operator delete[](void* block) noexcept {
    Free(block);
}
// The size passed in is ignored: Free asks the allocator, whose figure may exceed the request.
void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
// Blocks from aligned_alloc are released by plain free, so the alignment isn't needed.
void operator delete(void* block, std::align_val_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Free(block);
}
