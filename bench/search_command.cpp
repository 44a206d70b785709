// travlo-bench search PATTERN FILE [--regex] [--case]
// travlo-bench search --pattern-file PATTERN_FILE FILE [--regex] [--case]
// Runs the search bar's own matching over FILE's text as the window does:
// the search on the search thread with the bar's bounds, each frame waiting
// for it for the bar's slice and taking the matches found. Prints
// "matches N slowest_ms X total_ms Y": N as the counter shows it (at most
// 1,000; 0 also when a bound of the engine ended the search), X the longest
// a frame spent on the search, Y the whole search. --pattern-file takes the
// whole file as the search text.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "steps.hpp"
#include "tl/app/search/search_actions.hpp"
#include "tl/app/search/search_worker.hpp"
#include "tl/app/state/tab.hpp"

namespace tl::bench {

int run_search(std::span<char* const> args) {
    std::vector<std::string_view> positional;
    std::optional<std::string> pattern_file;
    bool regex = false;
    bool match_case = false;
    bool ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--regex") {
            regex = true;
        } else if (a == "--case") {
            match_case = true;
        } else if (a == "--pattern-file" && i + 1 < args.size() && !pattern_file) {
            pattern_file = read_file(args[++i]);
            if (!pattern_file) return 1;
        } else if (a.starts_with("--")) {
            ok = false;
        } else {
            positional.push_back(a);
        }
    }
    if (pattern_file) positional.insert(positional.begin(), *pattern_file);
    if (!ok || positional.size() != 2) {
        std::fputs(
            "usage: travlo-bench search PATTERN FILE [--regex] [--case]\n"
            "       travlo-bench search --pattern-file PATTERN_FILE FILE [--regex] [--case]\n",
            stderr);
        return 2;
    }
    std::optional<std::string> file = read_file(positional[1]);
    if (!file) return 1;

    app::Tab tab;
    tab.input = app::TabText(std::move(*file));
    tab.generation = 1;
    tab.search.open = true;
    tab.search.search_text = std::string(positional[0]);
    tab.search.regex = regex;
    tab.search.match_case = match_case;
    app::SearchWorker worker;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    double slowest_ms = 0;
    app::search_fields_changed(tab);
    for (bool busy = true; busy;) {
        const auto frame = Clock::now();
        busy = app::advance_match_list(worker, tab);
        slowest_ms = std::max(slowest_ms, std::chrono::duration<double, std::milli>(Clock::now() - frame).count());
    }
    const double total_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::printf("matches %zu slowest_ms %.2f total_ms %.2f\n", tab.search.matches.ranges.size(), slowest_ms, total_ms);
    return 0;
}

}  // namespace tl::bench
