// The steps every travlo-bench command takes in turn: its options (--repeat
// among them), its files, the timed runs and the output.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"

namespace tl::bench {

// --repeat N: how many runs, and whether it was asked for (then the command
// reports the times).
struct Repeat {
    int runs = 1;
    bool given = false;
};

// Takes "--repeat N" at args[i], moving i onto N; false (and i unmoved) when
// args[i] is something else or N is missing. N below 1 counts as 1.
bool take_repeat(std::span<char* const> args, std::size_t& i, Repeat& repeat);

// A file's text through the platform's bounded reader, as the program reads
// it: within the 64 MiB limit, a regular file, UTF-8. A failure is printed
// to standard error.
std::optional<std::string> read_file(std::string_view path);

// The wall-clock and process CPU milliseconds of each run.
struct RunTimes {
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;

    double median_wall() const;
    double best_wall() const;
    double mean_wall() const;
    double best_cpu() const;
};

double process_cpu_ms();

// Runs `op` `runs` times (at least once), recording the times of each run in
// `times`; gives the last run's result.
template <class Op>
auto run_timed(int runs, RunTimes& times, Op op) {
    auto once = [&] {
        const double cpu_start = process_cpu_ms();
        const auto start = std::chrono::steady_clock::now();
        auto result = op();
        times.wall_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        times.cpu_ms.push_back(process_cpu_ms() - cpu_start);
        return result;
    };
    auto result = once();
    for (int r = 1; r < runs; ++r) result = once();
    return result;
}

// "median 12.34 ms over 5 runs, 56.7 MB/s" and `suffix` on standard error,
// the throughput over `bytes` of input.
void report_median(const RunTimes& times, std::size_t bytes, std::string_view suffix = {});

// Writes `text` to standard output.
void write_out(std::string_view text);

// Writes `message` and a line feed to standard error; gives exit status 1.
int fail_with(const std::string& message);

// The text of a result to standard output (status 0), or its error's
// display text to standard error (status 1).
template <class E>
int print_result(const Result<std::string, E>& result) {
    if (!result) return fail_with(result.error().display_text());
    write_out(*result);
    return 0;
}

}  // namespace tl::bench
