#include "generator/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace larkspan {

namespace {

// Below one huge page there is nothing to gain.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

} // namespace

void AdviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < kHugePageBytes) {
        return;
    }
    // madvise takes whole pages: the ones that lie inside the buffer.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#else
    static_cast<void>(data);
    static_cast<void>(bytes);
#endif
}

} // namespace larkspan
