// travlo-bench OPERATION ARGS... [--repeat N]
// Prints the result text to standard output, or the error's display text to
// standard error with exit status 1.
#include <cstdio>
#include <string_view>

#include "commands.hpp"

namespace {

using tl::bench::Command;

// Operations are matched by exact name in this order. The usage text is what the fallback listing
// prints after each name.
constexpr Command kCommands[] = {
    {"validate", "FILE", tl::bench::run_validate},
    {"format", "FILE [--indent 2|4|tab] [--sort]", tl::bench::run_format},
    {"minify", "FILE [--sort]", tl::bench::run_minify},
    {"json5", "FILE [--indent 2|4|tab]", tl::bench::run_json5},
    {"diff", "A B", tl::bench::run_diff},
    {"convert", "ID FILE [key=value ...] [--repeat N]", tl::bench::run_convert},
    {"query", "EXPR FILE | --query-file QUERY_FILE FILE", tl::bench::run_query},
    {"search", "PATTERN FILE | --pattern-file PATTERN_FILE FILE [--regex] [--case]", tl::bench::run_search},
};

}  // namespace

int main(int argc, char** argv) {
    std::span<char* const> args(argv, static_cast<std::size_t>(argc));
    if (argc >= 2) {
        std::string_view name = argv[1];
        for (const Command& c : kCommands)
            if (c.name == name) return c.run(args.subspan(2));
    }
    // This is reached with no operation or an unknown one. It lists every command and returns 2,
    // the same status the commands give for bad arguments.
    std::fputs("usage: travlo-bench OPERATION ARGS... [--repeat N]\n", stderr);
    for (const Command& c : kCommands)
        std::fprintf(stderr, "  %.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.usage.size()), c.usage.data());
    return 2;
}
