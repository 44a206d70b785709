// The parsed query's handle and the error's display text.
#include "jsonpath/program.hpp"
#include "tl/core/jsonpath.hpp"

namespace tl::core {

// Wraps the owned parsed program in a movable handle and formats errors: syntax errors append
// their position, and other kinds show only their message.
JsonPathQuery::JsonPathQuery(std::unique_ptr<jsonpath::Program> program) : program_(std::move(program)) {}
JsonPathQuery::JsonPathQuery(JsonPathQuery&&) noexcept = default;
JsonPathQuery& JsonPathQuery::operator=(JsonPathQuery&&) noexcept = default;
JsonPathQuery::~JsonPathQuery() = default;

std::string JsonPathError::display_text() const {
    if (kind != JsonPathErrorKind::Syntax) return message;
    // A syntax error at position 7 reads "<message> at position 7".
    return message + " at position " + std::to_string(position);
}

}  // namespace tl::core
