#pragma once

#include <cstddef>

namespace larkspan {

// Asks the kernel to back a large buffer that is about to be filled with huge pages where it
// can: tens of megabytes then take a few dozen page faults instead of thousands, which under a
// hypervisor cost about 20 us each, more than filling the memory. Only advice: smaller buffers,
// kernels without transparent huge pages and refusals change nothing.
void AdviseHugePages(const void* data, std::size_t bytes);

} // namespace larkspan
