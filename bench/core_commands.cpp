// travlo-bench operations of the JSON core: validate, format, minify, json5
// and diff. Each reads its files as the program does, runs the operation (N times with
// --repeat N, reporting the median time and throughput on standard error),
// and prints the result of the last run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "tl/core/diff.hpp"
#include "tl/core/format.hpp"
#include "tl/core/json5.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/writer.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::bench {

namespace {

using namespace tl::core;

struct Options {
    std::vector<std::string_view> files;
    IndentStyle indent = IndentStyle::TwoSpaces;
    bool sort = false;
    int repeat = 1;
    bool timed = false;  // --repeat given: report the median
    bool ok = true;
};

Options parse_options(std::span<char* const> args, bool indent_allowed, bool sort_allowed, std::size_t files) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--repeat" && i + 1 < args.size()) {
            o.repeat = std::max(1, std::atoi(args[++i]));
            o.timed = true;
        } else if (indent_allowed && a == "--indent" && i + 1 < args.size()) {
            std::string_view v = args[++i];
            if (v == "2") o.indent = IndentStyle::TwoSpaces;
            else if (v == "4") o.indent = IndentStyle::FourSpaces;
            else if (v == "tab") o.indent = IndentStyle::Tab;
            else o.ok = false;
        } else if (sort_allowed && a == "--sort") {
            o.sort = true;
        } else if (!a.starts_with("--")) {
            o.files.push_back(a);
        } else {
            o.ok = false;
        }
    }
    if (o.files.size() != files) o.ok = false;
    return o;
}

void write_out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

int fail_with(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

// Runs `op` repeat times; reports the median to standard error when timed.
template <class Op>
auto timed(const Options& o, std::size_t bytes, Op op) {
    std::vector<double> ms;
    auto run_once = [&] {
        auto start = std::chrono::steady_clock::now();
        auto result = op();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return result;
    };
    auto result = run_once();
    for (int i = 1; i < o.repeat; ++i) result = run_once();
    if (o.timed) {
        std::sort(ms.begin(), ms.end());
        double median = ms[ms.size() / 2];
        double mbps = median > 0 ? (static_cast<double>(bytes) / (1024.0 * 1024.0)) / (median / 1000.0) : 0;
        std::fprintf(stderr, "median %.2f ms over %d runs, %.1f MB/s\n", median, o.repeat, mbps);
        std::fflush(stderr);
    }
    return result;
}

int usage(const char* text) {
    std::fprintf(stderr, "usage: travlo-bench %s\n", text);
    return 2;
}

int run_validate(std::span<char* const> args) {
    Options o = parse_options(args, false, false, 1);
    if (!o.ok) return usage("validate FILE [--repeat N]");
    auto file = read_file(o.files[0]);
    if (!file) return 1;
    std::string_view text = *file;
    auto result = timed(o, text.size(), [&] { return parse_json(text); });
    if (!result) return fail_with(result.error().display_text());
    write_out("valid\n");
    return 0;
}

int run_format(std::span<char* const> args) {
    Options o = parse_options(args, true, true, 1);
    if (!o.ok) return usage("format FILE [--indent 2|4|tab] [--sort] [--repeat N]");
    auto file = read_file(o.files[0]);
    if (!file) return 1;
    std::string_view text = *file;
    auto result = timed(o, text.size(), [&] { return format_json(text, o.sort, o.indent); });
    if (!result) return fail_with(result.error().display_text());
    write_out(*result);
    return 0;
}

int run_minify(std::span<char* const> args) {
    Options o = parse_options(args, false, true, 1);
    if (!o.ok) return usage("minify FILE [--sort] [--repeat N]");
    auto file = read_file(o.files[0]);
    if (!file) return 1;
    std::string_view text = *file;
    auto result = timed(o, text.size(), [&] { return minify_json(text, o.sort); });
    if (!result) return fail_with(result.error().display_text());
    write_out(*result);
    return 0;
}

int run_json5(std::span<char* const> args) {
    Options o = parse_options(args, true, false, 1);
    if (!o.ok) return usage("json5 FILE [--indent 2|4|tab] [--repeat N]");
    auto file = read_file(o.files[0]);
    if (!file) return 1;
    std::string_view text = *file;
    auto result = timed(o, text.size(), [&] { return json5_to_json(text, o.indent); });
    if (!result) return fail_with(result.error().display_text());
    write_out(*result);
    return 0;
}

int run_diff(std::span<char* const> args) {
    Options o = parse_options(args, false, false, 2);
    if (!o.ok) return usage("diff A B [--repeat N]");
    auto left = read_file(o.files[0]);
    auto right = left ? read_file(o.files[1]) : std::nullopt;
    if (!left || !right) return 1;
    auto result = timed(o, left->size() + right->size(), [&] { return diff_json(*left, *right); });
    if (!result) return fail_with(result.error().display_text());
    // One line per entry, written as it is spelt: paths can be long, and all
    // of them at once would hold every path's text.
    std::string line;
    for (const DiffEntry& e : *result) {
        line.clear();
        line += diff_kind_name(e.kind);
        line += '\t';
        line += diff_path_text(e);
        line += '\t';
        if (e.before) append_compact_json(line, *e.before);
        line += '\t';
        if (e.after) append_compact_json(line, *e.after);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

constexpr Command kCommands[] = {
    {"validate", "FILE", run_validate},
    {"format", "FILE [--indent 2|4|tab] [--sort]", run_format},
    {"minify", "FILE [--sort]", run_minify},
    {"json5", "FILE [--indent 2|4|tab]", run_json5},
    {"diff", "A B", run_diff},
};

}  // namespace

std::span<const Command> core_commands() { return kCommands; }

}  // namespace tl::bench
