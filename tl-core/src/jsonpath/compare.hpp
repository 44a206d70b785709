// The values that filter expressions compare, and the comparison rules.
// Inline: a filter compares once for every node it passes.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "jsonpath/budget.hpp"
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

    bool is_nothing() const { return kind == Kind::Nothing; }
    bool is_number() const { return kind == Kind::Number || (kind == Kind::Node && node->is_number()); }
    bool is_string() const { return kind == Kind::Node && node->is_string(); }
};

// A number node's value: the fast reader first, the general one for texts
// out of the float range.
inline double number_of(const JsonValue& v) {
    std::string_view text = v.number_text();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
    return v.number_value();
}

inline double number_of(const Operand& o) { return o.kind == Operand::Kind::Number ? o.number : number_of(*o.node); }

// A number operand's value, its text's bytes charged: a number may be
// written with millions of digits.
inline double number_of(const Operand& o, Budget& budget) {
    if (o.kind == Operand::Kind::Number) return o.number;
    budget.bytes(o.node->number_text().size());
    return number_of(*o.node);
}

// Two texts' bytes, the bytes compared charged (at most the shorter text).
inline bool texts_equal(std::string_view a, std::string_view b, Budget& budget) {
    if (a.size() != b.size()) return false;
    budget.bytes(a.size());
    return a == b;
}

// Equality of two nodes of the same type: numbers by value, strings by
// code points, containers deeply (elements in order, members in any order).
// Charges each pair of nodes, each member passed over while looking a key
// up and each byte compared, and gives up once the evaluation's budget is
// spent (the caller then ends the evaluation): comparing every node of a
// deep document with its root, or two objects of long keys in opposite
// orders, would otherwise take time that grows with the square of the size.
bool nodes_equal(const JsonValue& a, const JsonValue& b, Budget& budget);

inline bool equal(const Operand& a, const Operand& b, Budget& budget) {
    if (a.is_nothing() || b.is_nothing()) return a.is_nothing() && b.is_nothing();
    if (a.is_number() || b.is_number())
        return a.is_number() && b.is_number() && number_of(a, budget) == number_of(b, budget);
    return a.node->type() == b.node->type() && nodes_equal(*a.node, *b.node, budget);
}

// Numbers by value and strings by code points; nothing else is ordered.
inline bool less(const Operand& a, const Operand& b, Budget& budget) {
    if (a.is_number() && b.is_number()) return number_of(a, budget) < number_of(b, budget);
    if (a.is_string() && b.is_string()) {
        std::string_view x = a.node->as_string(), y = b.node->as_string();
        budget.bytes(std::min(x.size(), y.size()));
        // UTF-8 bytes compared as unsigned values order like their code points.
        return x < y;
    }
    return false;
}

// Nothing equals only Nothing and is neither less nor greater than anything.
inline bool compare(const Operand& left, CompareOp op, const Operand& right, Budget& budget) {
    switch (op) {
        case CompareOp::Equal: return equal(left, right, budget);
        case CompareOp::NotEqual: return !equal(left, right, budget);
        case CompareOp::Less: return less(left, right, budget);
        case CompareOp::LessEqual: return less(left, right, budget) || equal(left, right, budget);
        case CompareOp::Greater: return less(right, left, budget);
        case CompareOp::GreaterEqual: return less(right, left, budget) || equal(left, right, budget);
    }
    return false;
}

}  // namespace tl::core::jsonpath
