// The operations of travlo-bench, one table per package that it drives.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tl::bench {

struct Command {
    std::string_view name;
    std::string_view usage;  // arguments after the name
    // Runs with the arguments after the name; returns the exit status.
    int (*run)(std::span<char* const> args);
};

// A file's text through the platform's bounded reader, as the program reads
// it: within the 64 MiB limit, a regular file, UTF-8. A failure is printed
// to standard error.
std::optional<std::string> read_file(std::string_view path);

std::span<const Command> core_commands();
std::span<const Command> convert_commands();
std::span<const Command> query_commands();

}  // namespace tl::bench
