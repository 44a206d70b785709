/*
 * Asks the Linux kernel to back large buffers with huge pages and, for buffers about to be
 * written, to fault their pages in ahead of time; on other platforms the calls do nothing.
 */
#include "tl/base/memory.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tl::memory {

namespace {

// The whole huge pages inside [begin, end) get the huge-page advice.
void advise_range(std::uintptr_t begin, std::uintptr_t end) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Rounds begin up and end down to huge-page multiples, which the mask allows only when
    // kHugePageBytes is a power of two. This way only whole huge pages inside the buffer are
    // advised, and a range too small to hold one is skipped.
    const std::uintptr_t first = (begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t last = end & ~(kHugePageBytes - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)end;
#endif
}

}  // namespace

void advise_huge_pages(void* data, std::size_t size) {
    // Buffers under two huge pages are left alone.
    if (size < 2 * kHugePageBytes) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    advise_range(begin, begin + size);
}

void prepare_for_writing(void* data, std::size_t size) {
#if defined(__linux__)
    constexpr std::size_t kSmallest = std::size_t{64} << 10;
    // Buffers under 64 KiB get no advice at all.
    if (size < kSmallest) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + size;
    advise_range(begin, end);
    // MADV_POPULATE_WRITE (Linux 5.14); older kernels refuse it harmlessly.
    constexpr int kPopulateWrite = 23;
    // madvise needs a page-aligned start, so begin is rounded down to a 4096-byte boundary.
    const std::uintptr_t page = begin & ~std::uintptr_t{4095};
    ::madvise(reinterpret_cast<void*>(page), end - page, kPopulateWrite);
#else
    (void)data;
    (void)size;
#endif
}

void reserve_large(std::string& text, std::size_t bytes) {
    // Reserves room for `bytes` more beyond the current size, then advises the whole capacity,
    // which is where data() points after any reallocation.
    text.reserve(text.size() + bytes);
    advise_huge_pages(text.data(), text.capacity());
}

}  // namespace tl::memory
