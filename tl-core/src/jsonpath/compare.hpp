// The values that filter expressions compare, and the comparison rules.
#pragma once

#include <cstdint>

#include "jsonpath/program.hpp"
#include "tl/core/value.hpp"

namespace tl::core::jsonpath {

// A value of an expression: a node of the document or of the query's
// literals, a number computed by length() or count(), or Nothing (an empty
// singular query, a function without a result).
struct Operand {
    enum class Kind : std::uint8_t { Nothing, Node, Number };
    Kind kind = Kind::Nothing;
    const JsonValue* node = nullptr;
    double number = 0;

    static Operand of(const JsonValue* node) { return node ? Operand{Kind::Node, node, 0} : Operand{}; }
    static Operand of_number(double value) { return Operand{Kind::Number, nullptr, value}; }
};

// Numbers by value, strings by code points, true, false and null by
// themselves, arrays and objects only for (deep) equality; Nothing equals
// only Nothing and is neither less nor greater than anything.
//
// Deep equality adds each pair of nodes it compares to `visits` and gives up
// once the evaluation's budget is spent (the caller then ends the
// evaluation): comparing every node of a deep document with its root would
// otherwise take time that grows with the square of the depth.
bool compare(const Operand& left, CompareOp op, const Operand& right, std::uint64_t& visits);

}  // namespace tl::core::jsonpath
