/*
 * Holds the steps the bench commands share: taking a --repeat count, reading input files,
 * summarising the per-run times that run_timed records, and writing results or failures. The
 * RunTimes summaries index or dereference the recorded runs, and run_timed always records at least
 * one.
 */
#include "steps.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numeric>

#include "tl/platform/text_file.hpp"

namespace tl::bench {

bool take_repeat(std::span<char* const> args, std::size_t& i, Repeat& repeat) {
    if (std::string_view(args[i]) != "--repeat" || i + 1 >= args.size()) return false;
    // std::atoi gives 0 for non-numeric text, so "--repeat x" and "--repeat -3" both mean one run.
    // The value is consumed either way.
    repeat.runs = std::max(1, std::atoi(args[++i]));
    repeat.given = true;
    return true;
}

std::optional<std::string> read_file(std::string_view path) {
    auto text = tl::platform::read_text_file(std::filesystem::path(path));
    if (!text) {
        std::fprintf(stderr, "%s\n", text.error().display_text().c_str());
        return std::nullopt;
    }
    return std::move(*text);
}

double RunTimes::median_wall() const {
    std::vector<double> sorted = wall_ms;
    std::sort(sorted.begin(), sorted.end());
    // This takes the upper median. With runs of 3, 5, 7 and 9 ms, index 4/2 = 2 picks 7.
    return sorted[sorted.size() / 2];
}

double RunTimes::best_wall() const { return *std::min_element(wall_ms.begin(), wall_ms.end()); }

double RunTimes::mean_wall() const {
    return std::accumulate(wall_ms.begin(), wall_ms.end(), 0.0) / static_cast<double>(wall_ms.size());
}

double RunTimes::best_cpu() const { return *std::min_element(cpu_ms.begin(), cpu_ms.end()); }

double process_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined into milliseconds. For example, 2 s plus 500000 ns gives
    // 2000.5.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void report_median(const RunTimes& times, std::size_t bytes, std::string_view suffix) {
    const double median = times.median_wall();
    // The rate is in mebibytes per second: 10 MiB in a 250 ms median gives 10 / 0.25 = 40. A zero
    // median reports 0 instead of dividing by zero.
    const double mbps = median > 0 ? (static_cast<double>(bytes) / (1024.0 * 1024.0)) / (median / 1000.0) : 0;
    std::fprintf(stderr, "median %.2f ms over %zu runs, %.1f MB/s%.*s\n", median, times.wall_ms.size(), mbps,
                 static_cast<int>(suffix.size()), suffix.data());
    std::fflush(stderr);
}

void write_out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

int fail_with(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

}  // namespace tl::bench
