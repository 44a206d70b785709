// The operations of travlo-bench, one table per package that it drives.
#pragma once

#include <span>
#include <string_view>

namespace tl::bench {

struct Command {
    std::string_view name;
    std::string_view usage;  // arguments after the name
    // Runs with the arguments after the name; returns the exit status.
    int (*run)(std::span<char* const> args);
};

std::span<const Command> core_commands();
std::span<const Command> convert_commands();
std::span<const Command> query_commands();

}  // namespace tl::bench
