// The operations of travlo-bench. Each runs with the arguments after its
// name and returns the exit status; main.cpp lists them.
#pragma once

#include <span>
#include <string_view>

namespace tl::bench {

struct Command {
    std::string_view name;
    std::string_view usage;  // arguments after the name
    int (*run)(std::span<char* const> args);
};

// The JSON core: validate FILE, format FILE, minify FILE, json5 FILE, diff A B.
int run_validate(std::span<char* const> args);
int run_format(std::span<char* const> args);
int run_minify(std::span<char* const> args);
int run_json5(std::span<char* const> args);
int run_diff(std::span<char* const> args);

// convert ID FILE [key=value ...]: any registered converter.
int run_convert(std::span<char* const> args);

// query EXPR FILE: a JSONPath query.
int run_query(std::span<char* const> args);

// search PATTERN FILE [--regex] [--case]: the search bar's matching.
int run_search(std::span<char* const> args);

}  // namespace tl::bench
