// travlo-bench convert ID FILE [key=value ...] [--repeat N]
// Runs any registered converter on a file. Option values read as true/false
// become booleans, finite numbers become numbers, everything else stays text.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "commands.hpp"
#include "tl/convert/registry.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::bench {

namespace {

tl::convert::OptionValue parse_option_value(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    double number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
    return std::string(text);
}

int run_convert(std::span<char* const> args) {
    if (args.size() < 2) {
        std::fputs("usage: travlo-bench convert ID FILE [key=value ...] [--repeat N]\n", stderr);
        return 2;
    }
    auto read = read_file(args[1]);
    if (!read) return 1;
    const std::string& input = *read;
    tl::convert::ConvertOptions options;
    int repeat = 1;
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--repeat" && i + 1 < args.size()) {
            repeat = std::max(1, std::atoi(args[++i]));
            continue;
        }
        std::size_t eq = arg.find('=');
        if (eq == std::string_view::npos) {
            std::fprintf(stderr, "option without '=': %s\n", args[i]);
            return 2;
        }
        options[std::string(arg.substr(0, eq))] = parse_option_value(arg.substr(eq + 1));
    }

    using clock = std::chrono::steady_clock;
    auto cpu_ms = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double best = 0, total = 0, best_cpu = 0;
    tl::Result<std::string, tl::convert::ConvertError> result = std::string();
    for (int r = 0; r < repeat; ++r) {
        auto start = clock::now();
        double cpu_start = cpu_ms();
        result = tl::convert::convert(args[0], input, options);
        double cpu = cpu_ms() - cpu_start;
        double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        total += ms;
        best = r == 0 ? ms : std::min(best, ms);
        best_cpu = r == 0 ? cpu : std::min(best_cpu, cpu);
    }
    if (repeat > 1)
        std::fprintf(stderr, "convert %s: %d runs, best %.1f ms, mean %.1f ms, best CPU %.1f ms\n", args[0], repeat, best,
                     total / repeat, best_cpu);
    if (!result) {
        std::string text = result.error().display_text();
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
    std::fwrite(result->data(), 1, result->size(), stdout);
    return 0;
}

constexpr Command COMMANDS[] = {
    {"convert", "ID FILE [key=value ...] [--repeat N]", run_convert},
};

}  // namespace

std::span<const Command> convert_commands() { return COMMANDS; }

}  // namespace tl::bench
