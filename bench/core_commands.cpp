// travlo-bench operations of the JSON core: validate, format, minify, json5
// and diff. Each reads its files as the program does, runs the operation (N times with
// --repeat N, reporting the median time and throughput on standard error),
// and prints the result of the last run.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "steps.hpp"
#include "tl/core/diff.hpp"
#include "tl/core/format.hpp"
#include "tl/core/json5.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/writer.hpp"

namespace tl::bench {

namespace {

using namespace tl::core;

// What a command takes besides --repeat.
struct Accepts {
    bool indent = false;
    bool sort = false;
    std::size_t files = 1;
};

struct Options {
    std::vector<std::string_view> files;
    IndentStyle indent = IndentStyle::TwoSpaces;
    bool sort = false;
    Repeat repeat;
    bool ok = true;
};

Options parse_options(std::span<char* const> args, Accepts accepts) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (take_repeat(args, i, o.repeat)) continue;
        if (accepts.indent && a == "--indent" && i + 1 < args.size()) {
            std::string_view v = args[++i];
            if (v == "2") o.indent = IndentStyle::TwoSpaces;
            else if (v == "4") o.indent = IndentStyle::FourSpaces;
            else if (v == "tab") o.indent = IndentStyle::Tab;
            else o.ok = false;
        } else if (accepts.sort && a == "--sort") {
            o.sort = true;
        } else if (!a.starts_with("--")) {
            o.files.push_back(a);
        } else {
            o.ok = false;
        }
    }
    if (o.files.size() != accepts.files) o.ok = false;
    return o;
}

// The steps of every command here: the options (else the usage and status
// 2), the files, `op` on their texts, timed, and `write` of its result, or
// the error's display text.
template <class Op, class Write>
int run_core(std::span<char* const> args, Accepts accepts, const char* usage, Op op, Write write) {
    const Options o = parse_options(args, accepts);
    if (!o.ok) {
        std::fprintf(stderr, "usage: travlo-bench %s\n", usage);
        return 2;
    }
    std::vector<std::string> files;
    files.reserve(o.files.size());
    std::size_t bytes = 0;
    for (std::string_view path : o.files) {
        auto text = read_file(path);
        if (!text) return 1;
        bytes += text->size();
        files.push_back(std::move(*text));
    }
    const std::vector<std::string_view> texts(files.begin(), files.end());
    RunTimes times;
    auto result = run_timed(o.repeat.runs, times, [&] { return op(o, texts); });
    if (o.repeat.given) report_median(times, bytes);
    if (!result) return fail_with(result.error().display_text());
    write(*result);
    return 0;
}

using Texts = std::vector<std::string_view>;

// One line per entry, written as it is spelt: paths can be long, and all of
// them at once would hold every path's text.
void write_diff(const std::vector<DiffEntry>& entries) {
    std::string line;
    for (const DiffEntry& e : entries) {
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
}

}  // namespace

int run_validate(std::span<char* const> args) {
    return run_core(
        args, {}, "validate FILE [--repeat N]", [](const Options&, const Texts& t) { return parse_json(t[0]); },
        [](const JsonDocument&) { write_out("valid\n"); });
}

int run_format(std::span<char* const> args) {
    return run_core(
        args, {.indent = true, .sort = true}, "format FILE [--indent 2|4|tab] [--sort] [--repeat N]",
        [](const Options& o, const Texts& t) { return format_json(t[0], o.sort, o.indent); }, write_out);
}

int run_minify(std::span<char* const> args) {
    return run_core(
        args, {.sort = true}, "minify FILE [--sort] [--repeat N]",
        [](const Options& o, const Texts& t) { return minify_json(t[0], o.sort); }, write_out);
}

int run_json5(std::span<char* const> args) {
    return run_core(
        args, {.indent = true}, "json5 FILE [--indent 2|4|tab] [--repeat N]",
        [](const Options& o, const Texts& t) { return json5_to_json(t[0], o.indent); }, write_out);
}

int run_diff(std::span<char* const> args) {
    return run_core(
        args, {.files = 2}, "diff A B [--repeat N]",
        [](const Options&, const Texts& t) { return diff_json(t[0], t[1]); }, write_diff);
}

}  // namespace tl::bench
