// Hints for large buffers (documents and outputs of tens of megabytes) that
// are filled once, front to back. Taking their pages one 4 KiB fault at a
// time costs more than the work itself on many machines (virtual machines
// above all), so such buffers ask for huge pages where the system allows and,
// when they will be written in full soon, have their pages made present in
// one call. Only hints: without support nothing changes but the speed.
#pragma once

#include <cstddef>
#include <string>

namespace tl::memory {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages over the whole 2 MiB pages inside [data, data + size),
// for a buffer that will be filled front to back but perhaps not in full.
// Buffers smaller than two huge pages are left alone.
void advise_huge_pages(void* data, std::size_t size);

// Prepares [data, data + size) for being written in full soon: huge pages
// where they fit, and every page made present at once. Below 64 KiB nothing
// is done.
void prepare_for_writing(void* data, std::size_t size);

// Reserves room for `bytes` more bytes in `text`, asking for huge pages over
// the whole capacity when it is large. The room is address space until it is
// written.
void reserve_large(std::string& text, std::size_t bytes);

}  // namespace tl::memory
