// The one place that reads a difference's path, so a change in how the core
// keeps paths changes only this file.
#include "tl/app/diff_page.hpp"

namespace tl::app {

TextPrefix diff_entry_path(const core::DiffEntry& entry, std::size_t max_chars) {
    return text_prefix(entry.path, max_chars);
}

}  // namespace tl::app
