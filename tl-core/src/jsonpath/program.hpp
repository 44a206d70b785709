// The parsed form of a query: queries, their segments and selectors, and the
// filter expressions as a flat table that refers to itself by index.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jsonpath/regex.hpp"
#include "tl/core/value.hpp"

namespace tl::core::jsonpath {

using Index = std::uint32_t;

enum class SelectorKind : std::uint8_t { Name, Wildcard, Index, Slice, Filter };

struct Selector {
    SelectorKind kind = SelectorKind::Wildcard;
    std::string name;                   // Name, unescaped
    std::int64_t index = 0;             // Index
    std::optional<std::int64_t> start;  // Slice
    std::optional<std::int64_t> end;    // Slice
    std::int64_t step = 1;              // Slice
    Index filter = 0;                   // Filter: the logical expression
};

struct Segment {
    bool descendant = false;
    std::vector<Selector> selectors;
};

struct Query {
    bool absolute = true;  // starts at "$", else at "@"
    std::vector<Segment> segments;
    // Child segments of one name or index selector each: at most one node.
    bool singular = true;
    // The first blank inside the brackets of such a segment: the grammar of
    // singular queries has no room for it (npos when there is none).
    std::size_t bracket_blank = std::string::npos;
    std::size_t position = 0;  // of the "$" or "@"
};

enum class ExprKind : std::uint8_t {
    Or,        // children: two or more operands
    And,       // children: two or more operands
    Not,       // children: the operand
    Group,     // children: the logical expression in parentheses
    Compare,   // children: left, right
    Literal,   // literal
    Query,     // query
    Function,  // children: the arguments
};

enum class CompareOp : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

enum class Function : std::uint8_t { Length, Count, Match, Search, Value };

// The declared types of function parameters and results.
enum class ExprType : std::uint8_t { Value, Logical, Nodes };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    CompareOp op = CompareOp::Equal;
    Function function = Function::Length;
    std::size_t position = 0;  // where the expression starts in the text
    std::vector<Index> children;
    JsonValue literal;  // Literal; its text lives in Program::texts
    double number = 0;  // Literal number as a float
    Index query = 0;    // Query
    // match() and search() with a literal pattern: compiled once; null when
    // the pattern is invalid (the function is then always false).
    std::unique_ptr<core::Regex> regex;
    bool literal_pattern = false;
    // Independent of the current node (literals and queries from "$" only):
    // evaluated once per evaluation.
    bool constant = false;
};

struct Program {
    std::vector<Query> queries;  // queries[0] is the whole query
    std::vector<Expr> exprs;
    std::deque<std::string> texts;  // stable storage of literal strings and numbers
};

}  // namespace tl::core::jsonpath
