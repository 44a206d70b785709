// JSONPath queries (RFC 9535) over the document value.
//
// parse_jsonpath reads a query text into a JsonPathQuery and checks it
// completely: syntax, the types of function arguments and results, and
// singular queries where a comparison needs one. evaluate_jsonpath then
// applies it to a document and returns the matched nodes in nodelist order
// (document order for wildcards and descendants, duplicates kept).
//
// Matches are pointers into the document, never copies. Both steps are
// bounded: a query longer than kJsonPathMaxQueryBytes is not read; a
// nodelist longer than kJsonPathMaxNodes, or work beyond kJsonPathMaxVisits
// node visits, ends an evaluation with an error, and it never recurses on the
// document's depth. The work counted is what takes time, not only visits:
// members passed over by a name lookup, bytes compared, the engine time of
// regular expressions. Regular expressions of match() and search() are
// I-Regexp (RFC 9485) of at most 4,096 bytes; a search that its bounds end
// is false, like an invalid pattern. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/core/value.hpp"

namespace tl::core {

// The longest query text that is read.
inline constexpr std::size_t kJsonPathMaxQueryBytes = 65'536;
// The longest nodelist an evaluation may build.
inline constexpr std::size_t kJsonPathMaxNodes = 1'000'000;
// The work one evaluation may spend, in node visits (other work is charged
// as a share of a visit).
inline constexpr std::uint64_t kJsonPathMaxVisits = 50'000'000;
// The deepest nesting of parentheses, filters and function arguments.
inline constexpr std::size_t kJsonPathMaxNesting = 64;

enum class JsonPathErrorKind : std::uint8_t {
    Syntax,           // the query text is not a well-formed, well-typed query
    ResultLimit,      // "result limit exceeded"
    EvaluationLimit,  // "evaluation limit exceeded"
    TooLong,          // "query too long": past kJsonPathMaxQueryBytes
};

struct JsonPathError {
    JsonPathErrorKind kind = JsonPathErrorKind::Syntax;
    std::string message;       // e.g. "expected ']'"; the whole text otherwise
    std::size_t position = 0;  // byte offset into the query (Syntax only)

    // "expected ']' at position 7", or the message alone but for Syntax.
    std::string display_text() const;

    bool operator==(const JsonPathError&) const = default;
};

namespace jsonpath {
struct Program;
}

// A parsed query; move-only. Holds the compiled regular expressions of its
// literal patterns.
class JsonPathQuery {
public:
    explicit JsonPathQuery(std::unique_ptr<jsonpath::Program> program);
    JsonPathQuery(JsonPathQuery&&) noexcept;
    JsonPathQuery& operator=(JsonPathQuery&&) noexcept;
    ~JsonPathQuery();

    const jsonpath::Program& program() const { return *program_; }

private:
    std::unique_ptr<jsonpath::Program> program_;
};

// The matched nodes. Each points into the evaluated document's arena, except
// a match of the root itself, which is the address of the `root` argument.
using JsonPathNodes = std::vector<const JsonValue*>;

// Reads a query. The text must be the whole query: no blanks around it.
Result<JsonPathQuery, JsonPathError> parse_jsonpath(std::string_view text);

// Applies a query to a document whose root is `root`.
Result<JsonPathNodes, JsonPathError> evaluate_jsonpath(const JsonPathQuery& query, const JsonValue& root);

}  // namespace tl::core
