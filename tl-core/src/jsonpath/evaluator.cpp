// evaluate_jsonpath: segments map a nodelist to the next one; a descendant
// segment walks each subtree in document order (pre-order, members in the
// document's order) with an explicit stack. Filter expressions recurse only
// on the query's nesting. Every piece of work is charged to the budget
// (budget.hpp) and every nodelist counts against the node limit.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>

#include "jsonpath/budget.hpp"
#include "jsonpath/compare.hpp"
#include "jsonpath/program.hpp"
#include "jsonpath/regex.hpp"
#include "jsonpath/walk.hpp"
#include "tl/base/text_hash.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/jsonpath.hpp"

namespace tl::core {

namespace {

using namespace jsonpath;

using Clock = std::chrono::steady_clock;

constexpr std::size_t kNoCap = static_cast<std::size_t>(-1);
// Patterns taken from the document are compiled once per evaluation, up to
// this many distinct ones and this much pattern text (a pattern of a few
// kilobytes may compile to megabytes); further ones are compiled for each
// use, which the budget pays for.
constexpr std::size_t kMaxCachedPatterns = 256;
constexpr std::size_t kMaxCachedPatternBytes = 16 * 1024;
// The engine time one match() or search() may take: a tenth of the budget,
// so that a few such calls end the evaluation within about a second.
constexpr std::chrono::nanoseconds kRegexCallTime = std::chrono::milliseconds(100);
// A greedy loop takes one entry of the engine's stack (about 32 bytes) per
// character it passes: "a.*" over a long string needs as many entries as the
// string has characters. Strings up to this many characters get them.
constexpr std::size_t kRegexMaxStackEntries = 4'000'000;
// What a search that its bounds ended costs at least, whatever the time it
// took: a fiftieth of the budget, so that many of them end the evaluation
// on a fast machine too.
constexpr std::uint64_t kRegexLimitCost = kJsonPathMaxVisits / 50 * Budget::kVisit;

// Code points of a UTF-8 text: every byte but continuation bytes.
std::size_t code_points(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += !unicode::is_utf8_continuation(c);
    return n;
}

class Evaluator {
public:
    Evaluator(const Program& program, const JsonValue& root)
        : p_(program), root_(&root), constant_values_(program.exprs.size()), constant_logicals_(program.exprs.size()) {}

    Result<JsonPathNodes, JsonPathError> run() {
        JsonPathNodes out;
        query_nodes(p_.queries[0], root_, out, kNoCap);
        if (failure_) {
            std::string message =
                *failure_ == JsonPathErrorKind::ResultLimit ? "result limit exceeded" : "evaluation limit exceeded";
            return fail(JsonPathError{*failure_, std::move(message), 0});
        }
        return out;
    }

private:
    // ---- budget ----

    void stop(JsonPathErrorKind kind) {
        if (!failure_) failure_ = kind;
    }
    bool stopped() const { return failure_.has_value(); }

    // True while the budget lasts; ends the evaluation once it is spent.
    bool within_budget() {
        if (!budget_.exhausted()) return true;
        stop(JsonPathErrorKind::EvaluationLimit);
        return false;
    }
    bool visit() {
        budget_.visit();
        return within_budget();
    }
    bool step() {
        budget_.step();
        return within_budget();
    }
    const JsonValue* find_member(const JsonValue& object, std::string_view name) {
        const JsonValue* v = member(object, name, budget_);
        return within_budget() ? v : nullptr;
    }

    bool push(JsonPathNodes& out, const JsonValue* v) {
        out.push_back(v);
        if (out.size() <= kJsonPathMaxNodes) return true;
        stop(JsonPathErrorKind::ResultLimit);
        return false;
    }

    // ---- queries ----

    // Appends the nodes of a query; stops early once `out` holds `cap`.
    void query_nodes(const Query& q, const JsonValue* current, JsonPathNodes& out, std::size_t cap) {
        const JsonValue* start = q.absolute ? root_ : current;
        if (q.segments.empty()) {
            push(out, start);
            return;
        }
        if (q.segments.size() == 1) {
            segment(q.segments[0], &start, 1, out, cap);
            return;
        }
        auto input = lists_.borrow();
        auto next = lists_.borrow();
        input->push_back(start);
        for (std::size_t i = 0; i < q.segments.size(); ++i) {
            bool last = i + 1 == q.segments.size();
            JsonPathNodes& target = last ? out : *next;
            segment(q.segments[i], input->data(), input->size(), target, last ? cap : kNoCap);
            if (stopped() || last) return;
            input->swap(*next);
            next->clear();
        }
    }

    void segment(const Segment& s, const JsonValue* const* input, std::size_t count, JsonPathNodes& out,
                 std::size_t cap) {
        for (std::size_t i = 0; i < count; ++i) {
            if (s.descendant) descend(s, input[i], out, cap);
            else select(s, input[i], out);
            if (stopped() || out.size() >= cap) return;
        }
    }

    // The selectors applied to the node and then to each of its descendants,
    // in pre-order.
    void descend(const Segment& s, const JsonValue* node, JsonPathNodes& out, std::size_t cap) {
        select(s, node, out);
        if (stopped() || out.size() >= cap || node->size() == 0) return;
        auto loan = stacks_.borrow();
        std::vector<Frame>& stack = *loan;
        stack.push_back({Children(*node), 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.children.size()) {
                stack.pop_back();
                continue;
            }
            const JsonValue* child = top.children[top.next++];
            if (!visit()) return;
            select(s, child, out);
            if (stopped() || out.size() >= cap) return;
            if (child->size() != 0) stack.push_back({Children(*child), 0});
        }
    }

    void select(const Segment& s, const JsonValue* node, JsonPathNodes& out) {
        for (const Selector& sel : s.selectors) {
            // Even a selector that finds nothing here costs its test: a
            // union of thousands would otherwise be free on every node.
            if (!step()) return;
            switch (sel.kind) {
                case SelectorKind::Name:
                    if (const JsonValue* v = find_member(*node, sel.name)) push(out, v);
                    break;
                case SelectorKind::Wildcard: {
                    Children children(*node);
                    for (std::size_t i = 0, n = children.size(); i < n; ++i)
                        if (!visit() || !push(out, children[i])) return;
                    break;
                }
                case SelectorKind::Index:
                    if (const JsonValue* v = element(*node, sel.index)) {
                        if (!visit()) return;
                        push(out, v);
                    }
                    break;
                case SelectorKind::Slice:
                    if (node->is_array()) slice(sel, *node, out);
                    break;
                case SelectorKind::Filter: {
                    Children children(*node);
                    for (std::size_t i = 0, n = children.size(); i < n; ++i) {
                        const JsonValue* child = children[i];
                        // Filters mostly look into their objects' members: ask
                        // for those of a later child while this one is tested.
                        if (i + 2 < n) {
                            const JsonValue* ahead = children[i + 2];
                            if (ahead->is_object()) __builtin_prefetch(ahead->members().data());
                        }
                        if (!visit()) return;
                        if (logical(sel.filter, child) && !stopped()) push(out, child);
                        if (stopped()) return;
                    }
                    break;
                }
            }
            if (stopped()) return;
        }
    }

    static const JsonValue* element(const JsonValue& array, std::int64_t index) {
        if (!array.is_array()) return nullptr;
        auto len = static_cast<std::int64_t>(array.size());
        std::int64_t i = index >= 0 ? index : len + index;
        return i >= 0 && i < len ? &array.items()[static_cast<std::size_t>(i)] : nullptr;
    }

    void slice(const Selector& sel, const JsonValue& array, JsonPathNodes& out) {
        if (sel.step == 0) return;
        auto len = static_cast<std::int64_t>(array.size());
        auto items = array.items();
        auto normalize = [&](std::int64_t i) { return i >= 0 ? i : len + i; };
        if (sel.step > 0) {
            std::int64_t lower = std::clamp<std::int64_t>(normalize(sel.start.value_or(0)), 0, len);
            std::int64_t upper = std::clamp<std::int64_t>(normalize(sel.end.value_or(len)), 0, len);
            for (std::int64_t i = lower; i < upper; i += sel.step)
                if (!visit() || !push(out, &items[static_cast<std::size_t>(i)])) return;
        } else {
            std::int64_t upper = std::clamp<std::int64_t>(normalize(sel.start.value_or(len - 1)), -1, len - 1);
            std::int64_t lower = std::clamp<std::int64_t>(normalize(sel.end.value_or(-len - 1)), -1, len - 1);
            for (std::int64_t i = upper; lower < i; i += sel.step)
                if (!visit() || !push(out, &items[static_cast<std::size_t>(i)])) return;
        }
    }

    // The node of a singular query, or null.
    const JsonValue* resolve(const Query& q, const JsonValue* current) {
        const JsonValue* v = q.absolute ? root_ : current;
        for (const Segment& s : q.segments) {
            const Selector& sel = s.selectors[0];
            if (sel.kind == SelectorKind::Name) {
                v = find_member(*v, sel.name);
            } else {
                if (!visit()) return nullptr;
                v = element(*v, sel.index);
            }
            if (!v) return nullptr;
        }
        return v;
    }

    // The nodes of a query expression, in `out` (emptied first).
    void nodes(const Expr& e, const JsonValue* current, JsonPathNodes& out, std::size_t cap) {
        const Query& q = p_.queries[e.query];
        out.clear();
        if (!q.singular) query_nodes(q, current, out, cap);
        else if (const JsonValue* v = resolve(q, current)) push(out, v);
    }

    // ---- expressions ----

    bool logical(Index i, const JsonValue* current) {
        const Expr& e = p_.exprs[i];
        if (!e.constant) return compute_logical(e, current);
        auto& kept = constant_logicals_[i];
        if (!kept) kept = compute_logical(e, current);
        return *kept;
    }

    bool compute_logical(const Expr& e, const JsonValue* current) {
        if (!step()) return false;
        switch (e.kind) {
            case ExprKind::Or:
                for (Index c : e.children)
                    if (logical(c, current)) return true;
                return false;
            case ExprKind::And:
                for (Index c : e.children)
                    if (!logical(c, current)) return false;
                return true;
            case ExprKind::Not: return !logical(e.children[0], current);
            case ExprKind::Group: return logical(e.children[0], current);
            case ExprKind::Compare: {
                bool holds = compare(value(e.children[0], current), e.op, value(e.children[1], current), budget_);
                return within_budget() && holds;
            }
            case ExprKind::Query: {
                const Query& q = p_.queries[e.query];
                if (q.singular) return resolve(q, current) != nullptr;
                auto found = lists_.borrow();
                nodes(e, current, *found, 1);
                return !found->empty();
            }
            case ExprKind::Function:
                if (e.function == Function::Match || e.function == Function::Search) return regex_test(e, current);
                return false;
            case ExprKind::Literal: return false;
        }
        return false;
    }

    Operand value(Index i, const JsonValue* current) {
        const Expr& e = p_.exprs[i];
        if (e.kind == ExprKind::Literal) return literal(e);
        if (!e.constant) return compute_value(e, current);
        auto& kept = constant_values_[i];
        if (!kept) kept = compute_value(e, current);
        return *kept;
    }

    static Operand literal(const Expr& e) {
        return e.literal.is_number() ? Operand::of_number(e.number) : Operand::of(&e.literal);
    }

    Operand compute_value(const Expr& e, const JsonValue* current) {
        if (!step()) return {};
        switch (e.kind) {
            case ExprKind::Literal: return literal(e);
            case ExprKind::Query: return Operand::of(resolve(p_.queries[e.query], current));
            case ExprKind::Function: return function_value(e, current);
            default: return {};
        }
    }

    Operand function_value(const Expr& e, const JsonValue* current) {
        switch (e.function) {
            case Function::Length: {
                Operand arg = value(e.children[0], current);
                if (arg.kind != Operand::Kind::Node) return {};
                const JsonValue& v = *arg.node;
                if (v.is_string()) {
                    budget_.bytes(v.as_string().size());
                    if (!within_budget()) return {};
                    return Operand::of_number(static_cast<double>(code_points(v.as_string())));
                }
                if (v.is_container()) return Operand::of_number(static_cast<double>(v.size()));
                return {};
            }
            case Function::Count: {
                auto found = lists_.borrow();
                nodes(p_.exprs[e.children[0]], current, *found, kNoCap);
                return Operand::of_number(static_cast<double>(found->size()));
            }
            case Function::Value: {
                // Two nodes already tell that there is no single value.
                auto found = lists_.borrow();
                nodes(p_.exprs[e.children[0]], current, *found, 2);
                return found->size() == 1 ? Operand::of((*found)[0]) : Operand{};
            }
            default: return {};
        }
    }

    bool regex_test(const Expr& e, const JsonValue* current) {
        Operand subject = value(e.children[0], current);
        if (subject.kind != Operand::Kind::Node || !subject.node->is_string()) return false;
        const Regex* regex = nullptr;
        std::unique_ptr<Regex> once;
        if (e.literal_pattern) {
            regex = e.regex.get();
        } else {
            Operand pattern = value(e.children[1], current);
            if (pattern.kind != Operand::Kind::Node || !pattern.node->is_string()) return false;
            regex = dynamic_regex(pattern.node->as_string(), e.function == Function::Match, once);
        }
        if (!regex) return false;
        std::string_view text = subject.node->as_string();
        // A text that is not UTF-8 matches nothing; the engine would not see it.
        budget_.bytes(text.size());
        if (!within_budget() || !unicode::is_valid_utf8(text)) return false;
        RegexLimits limits;
        limits.max_work = std::min(kRegexCallTime, budget_.time_left());
        limits.stack_entries = static_cast<unsigned int>(
            std::clamp<std::size_t>(text.size() + 1024, limits.stack_entries, kRegexMaxStackEntries));
        RegexSearch search(*regex, text, 0, limits);
        const RegexStep found = search.next();
        budget_.time(search.work());
        // A search that its bounds ended is no match, like an invalid pattern.
        if (found.status == RegexStatus::Limit) budget_.spend(kRegexLimitCost);
        return within_budget() && found.status == RegexStatus::Found;
    }

    const Regex* dynamic_regex(std::string_view pattern, bool whole, std::unique_ptr<Regex>& once) {
        // A longer pattern is invalid, and is neither hashed nor kept.
        if (pattern.size() > kMaxPatternBytes) return nullptr;
        budget_.bytes(pattern.size());
        if (!within_budget()) return nullptr;
        auto& cache = patterns_[whole ? 1 : 0];
        if (auto it = cache.find(pattern); it != cache.end()) return it->second.get();
        const auto started = Clock::now();
        std::unique_ptr<Regex> compiled = compile_iregexp(pattern, whole);
        budget_.time(Clock::now() - started);
        if (!within_budget()) return nullptr;
        if (patterns_[0].size() + patterns_[1].size() >= kMaxCachedPatterns ||
            cached_pattern_bytes_ + pattern.size() > kMaxCachedPatternBytes) {
            once = std::move(compiled);
            return once.get();
        }
        cached_pattern_bytes_ += pattern.size();
        return cache.emplace(pattern, std::move(compiled)).first->second.get();
    }

    const Program& p_;
    const JsonValue* root_;
    Budget budget_;
    std::optional<JsonPathErrorKind> failure_;
    Spares<const JsonValue*> lists_;
    Spares<Frame> stacks_;
    std::vector<std::optional<Operand>> constant_values_;
    std::vector<std::optional<bool>> constant_logicals_;
    // Keyed by views of document or literal strings, which outlive the
    // evaluation; hashed with the process's key, since the document chooses
    // them.
    std::unordered_map<std::string_view, std::unique_ptr<Regex>, TextHash> patterns_[2];
    std::size_t cached_pattern_bytes_ = 0;
};

}  // namespace

Result<JsonPathNodes, JsonPathError> evaluate_jsonpath(const JsonPathQuery& query, const JsonValue& root) {
    return Evaluator(query.program(), root).run();
}

}  // namespace tl::core
