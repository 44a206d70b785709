// travlo-bench query EXPR FILE [--repeat N]
// travlo-bench query --query-file QUERY_FILE FILE [--repeat N]
// Parses FILE strictly, evaluates the JSONPath query on it and prints the
// matched values as one compact JSON array; a failure prints its display
// text to standard error with exit status 1. With --repeat N the whole
// operation (document parse, query parse, evaluation, writing) runs N times,
// the median goes to standard error as validate reports its own, followed by
// the median of the evaluation alone, and only the last run's output is
// printed. --query-file reads the query from a file instead, for queries
// longer than a command line may be.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "steps.hpp"
#include "tl/core/jsonpath.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/writer.hpp"

namespace tl::bench {

namespace {

using namespace tl::core;

// Writes the matches as one JSON array through a small reused buffer: the
// output can be several times the document (a match and its ancestors are
// all written whole), and a buffer of that size costs more in fresh pages
// than the writing itself. `out` null: written and discarded (timed runs).
void write_nodes(const JsonPathNodes& nodes, std::FILE* out) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string buffer;
    buffer.reserve(2 * kChunk);
    auto flush = [&] {
        if (out) std::fwrite(buffer.data(), 1, buffer.size(), out);
        buffer.clear();
    };
    buffer += '[';
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i) buffer += ',';
        append_compact_json(buffer, *nodes[i]);
        if (buffer.size() >= kChunk) flush();
    }
    buffer += "]\n";
    flush();
    if (out) std::fflush(out);
}

// Parses the document and the query, evaluates and writes the matches; the
// failure's display text, or empty on success. `evaluation_ms`: the time of
// evaluate_jsonpath alone.
std::string run_once(std::string_view expression, std::string_view document, std::FILE* out, double& evaluation_ms) {
    auto doc = parse_json(document);
    if (!doc) return doc.error().display_text();
    auto query = parse_jsonpath(expression);
    if (!query) return query.error().display_text();
    auto start = std::chrono::steady_clock::now();
    auto nodes = evaluate_jsonpath(*query, doc->root());
    evaluation_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!nodes) return nodes.error().display_text();
    write_nodes(*nodes, out);
    return {};
}

}  // namespace

int run_query(std::span<char* const> args) {
    std::vector<std::string_view> positional;
    std::optional<std::string> query_file;
    Repeat repeat;
    bool ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (take_repeat(args, i, repeat)) {
            continue;
        } else if (a == "--query-file" && i + 1 < args.size() && !query_file) {
            query_file = read_file(args[++i]);
            if (!query_file) return 1;
        } else if (a.starts_with("--")) {
            ok = false;
        } else {
            positional.push_back(a);
        }
    }
    if (query_file) positional.insert(positional.begin(), *query_file);
    if (!ok || positional.size() != 2) {
        std::fputs(
            "usage: travlo-bench query EXPR FILE [--repeat N]\n"
            "       travlo-bench query --query-file QUERY_FILE FILE [--repeat N]\n",
            stderr);
        return 2;
    }
    const std::optional<std::string> file = read_file(positional[1]);
    if (!file) return 1;

    RunTimes times;
    std::vector<double> evaluation_ms;
    int run = 0;
    const std::string failure = run_timed(repeat.runs, times, [&] {
        double evaluation = 0;
        std::string f = run_once(positional[0], *file, ++run == repeat.runs ? stdout : nullptr, evaluation);
        evaluation_ms.push_back(evaluation);
        return f;
    });
    if (repeat.given) {
        std::sort(evaluation_ms.begin(), evaluation_ms.end());
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, " (evaluation %.2f ms)", evaluation_ms[evaluation_ms.size() / 2]);
        report_median(times, file->size(), suffix);
    }
    if (!failure.empty()) return fail_with(failure);
    return 0;
}

}  // namespace tl::bench
