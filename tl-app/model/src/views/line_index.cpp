/*
 * Finds and caches the byte offset where each line starts, keyed by a caller's version, and cuts a
 * single line out of a text using those offsets.
 */
#include "tl/app/views/line_index.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace tl::app {

std::span<const std::uint32_t> line_start_index(LineIndex& index, std::string_view text, std::uint64_t version) {
    // A matching version returns the cached list, however the text may have changed.
    if (index.version == version) return index.starts;
    // The old list's memory is reused: a text that changes size a little
    // (an edit, a new result) needs no new allocation.
    index.starts.clear();
    index.starts.push_back(0);
    index.version = version;
    index.longest_line = 0;
    // Empty text gives a single start at 0 and a longest line of 0.
    if (text.empty()) return index.starts;
    std::uint32_t longest = 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* line = begin;
    while (const void* hit = std::memchr(line, '\n', static_cast<std::size_t>(end - line))) {
        const char* feed = static_cast<const char*>(hit);
        // Line length excludes the newline: for "a\nbc" the starts are {0, 2} and the longest line
        // is 2.
        longest = std::max(longest, static_cast<std::uint32_t>(feed - line));
        line = feed + 1;
        index.starts.push_back(static_cast<std::uint32_t>(line - begin));
    }
    // The text after the last newline counts too; a text ending in a newline gets a final start
    // equal to its size.
    index.longest_line = std::max(longest, static_cast<std::uint32_t>(end - line));
    return index.starts;
}

LineIndex scan_line_starts(std::string_view text) {
    LineIndex index;
    try {
        // The result is stamped with version 0.
        line_start_index(index, text, 0);
    } catch (const std::bad_alloc&) {
        // When allocation fails, an empty index is returned instead of an exception.
        index = LineIndex{};
    }
    return index;
}

std::string_view line_text(std::string_view text, std::span<const std::uint32_t> starts, std::size_t line) {
    if (line >= starts.size()) return {};
    // Starts past the end of the text are clamped to it.
    const std::size_t begin = std::min<std::size_t>(starts[line], text.size());
    std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
    end = std::max(begin, std::min(end, text.size()));
    while (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    // Trailing '\n' and '\r' are dropped, so "ab\r\n" gives "ab".
    return text.substr(begin, end - begin);
}

}  // namespace tl::app
