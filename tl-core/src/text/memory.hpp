// Large buffers (documents and outputs of tens of megabytes) are filled once,
// front to back. Taking their pages one fault at a time costs more than the
// work itself on many machines (virtual machines above all), so such buffers
// are backed by huge pages where the system allows and populated in one call.
// Only hints: without support nothing changes.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tl::core::text {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Asks for huge pages over the whole 2 MiB pages inside [data, data + size),
// for a buffer that will be filled front to back but perhaps not in full.
inline void advise_huge_pages(const void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size < 2 * kHugePage) return;
    auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// Prepares [data, data + size) for being written in full soon.
inline void prepare_for_writing(const void* data, std::size_t size) {
#if defined(__linux__)
    constexpr std::size_t kSmallest = std::size_t{64} << 10;
    if (size < kSmallest) return;
    auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t end = begin + size;
#if defined(MADV_HUGEPAGE)
    std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    // MADV_POPULATE_WRITE (Linux 5.14); older kernels reject it harmlessly.
    constexpr int kPopulateWrite = 23;
    std::uintptr_t page = begin & ~std::uintptr_t{4095};
    madvise(reinterpret_cast<void*>(page), end - page, kPopulateWrite);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace tl::core::text
