// travlo-bench OPERATION ARGS... [--repeat N]
// Prints the result text to standard output, or the error's display text to
// standard error with exit status 1.
#include <cstdio>
#include <string_view>

#include "commands.hpp"

int main(int argc, char** argv) {
    using tl::bench::Command;
    std::span<char* const> args(argv, static_cast<std::size_t>(argc));
    if (argc >= 2) {
        std::string_view name = argv[1];
        for (auto table : {tl::bench::core_commands(), tl::bench::convert_commands(), tl::bench::query_commands()})
            for (const Command& c : table)
                if (c.name == name) return c.run(args.subspan(2));
    }
    std::fputs("usage: travlo-bench OPERATION ARGS... [--repeat N]\n", stderr);
    for (auto table : {tl::bench::core_commands(), tl::bench::convert_commands(), tl::bench::query_commands()})
        for (const Command& c : table) std::fprintf(stderr, "  %.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.usage.size()), c.usage.data());
    return 2;
}
