/*
 * Reads a file's whole text through the platform's text-file reader; on failure it prints the
 * error's display text to standard error and gives nothing.
 */
#include <cstdio>
#include <filesystem>

#include "commands.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::bench {

std::optional<std::string> read_file(std::string_view path) {
    auto text = tl::platform::read_text_file(std::filesystem::path(path));
    if (!text) {
        std::fprintf(stderr, "%s\n", text.error().display_text().c_str());
        return std::nullopt;
    }
    return std::move(*text);
}

}  // namespace tl::bench
