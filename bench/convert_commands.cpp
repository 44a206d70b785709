// travlo-bench convert ID FILE [key=value ...] [--repeat N]
// Runs any registered converter on a file. Option values read as true/false
// become booleans, finite numbers become numbers, everything else stays text.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "commands.hpp"
#include "steps.hpp"
#include "tl/convert/registry.hpp"

namespace tl::bench {

namespace {

// The words "true" and "false" are checked first so that they become booleans. Any other text is
// then tried as a number.
tl::convert::OptionValue parse_option_value(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    double number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number is kept only when from_chars used every character and the result is finite. So
    // "1.5" gives 1.5, while "12px" (trailing text), "" and "1e999" (out of range) stay text.
    // "inf" and "nan" also stay text, because isfinite rejects them.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
    return std::string(text);
}

}  // namespace

int run_convert(std::span<char* const> args) {
    if (args.size() < 2) {
        std::fputs("usage: travlo-bench convert ID FILE [key=value ...] [--repeat N]\n", stderr);
        return 2;
    }
    const auto input = read_file(args[1]);
    if (!input) return 1;
    tl::convert::ConvertOptions options;
    Repeat repeat;
    for (std::size_t i = 2; i < args.size(); ++i) {
        // "--repeat N" may sit among the options. Every other argument must be key=value, split at
        // the first '=', so "a=b=c" sets a to "b=c".
        if (take_repeat(args, i, repeat)) continue;
        std::string_view arg = args[i];
        std::size_t eq = arg.find('=');
        if (eq == std::string_view::npos) {
            std::fprintf(stderr, "option without '=': %s\n", args[i]);
            return 2;
        }
        // operator[] assigns, so a key given twice keeps its later value.
        options[std::string(arg.substr(0, eq))] = parse_option_value(arg.substr(eq + 1));
    }

    RunTimes times;
    // The summary line appears only when more than one run was asked for. Only the last run's
    // result is printed.
    const auto result = run_timed(repeat.runs, times, [&] { return tl::convert::convert(args[0], *input, options); });
    if (repeat.runs > 1)
        std::fprintf(stderr, "convert %s: %d runs, best %.1f ms, mean %.1f ms, best CPU %.1f ms\n", args[0],
                     repeat.runs, times.best_wall(), times.mean_wall(), times.best_cpu());
    return print_result(result);
}

}  // namespace tl::bench
