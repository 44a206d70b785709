// parse_jsonpath: a recursive-descent reader of the query grammar that checks
// well-typedness as it builds each expression, so that a query that parsed
// can always be evaluated. Recursion follows only the query's own nesting
// (filters, parentheses, function arguments), which is bounded.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "jsonpath/program.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/jsonpath.hpp"

namespace tl::core {

namespace {

using namespace jsonpath;

// Returned by the parsing methods in place of an index when they fail. By then, error() has
// already recorded why.
constexpr Index kNone = std::numeric_limits<Index>::max();
// 2^53 - 1 = 9007199254740991, the largest bound that integer() accepts, positive or negative.
constexpr std::int64_t kMaxExactInteger = (std::int64_t{1} << 53) - 1;

// Only these four JSON blanks count. Form feed and vertical tab are not skipped and end up as
// unexpected characters.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_alpha(char c) { return is_lower(c) || (c >= 'A' && c <= 'Z'); }

// A function's name, result type, argument count and parameter types. The slots of parameters past
// the arity keep their default value.
struct Signature {
    std::string_view name;
    Function function;
    ExprType result;
    std::size_t arity;
    std::array<ExprType, 2> parameters;
};

constexpr Signature kFunctions[] = {
    {"length", Function::Length, ExprType::Value, 1, {ExprType::Value}},
    {"count", Function::Count, ExprType::Value, 1, {ExprType::Nodes}},
    {"match", Function::Match, ExprType::Logical, 2, {ExprType::Value, ExprType::Value}},
    {"search", Function::Search, ExprType::Logical, 2, {ExprType::Value, ExprType::Value}},
    {"value", Function::Value, ExprType::Value, 1, {ExprType::Nodes}},
};

// A function that is not in the table falls back to the first entry.
const Signature& signature(Function function) {
    for (const Signature& s : kFunctions)
        if (s.function == function) return s;
    return kFunctions[0];
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text), program_(std::make_unique<Program>()) {}

    // The steps run in order: the length check, then one UTF-8 check over the whole text, then the
    // query from its "$", and finally a check that nothing is left over.
    Result<JsonPathQuery, JsonPathError> run() {
        // Before anything is read: a union of megabytes would take hundreds
        // of megabytes to hold.
        if (s_.size() > kJsonPathMaxQueryBytes)
            return fail(JsonPathError{JsonPathErrorKind::TooLong, "query too long", 0});
        // The text is checked for UTF-8 once, up front, so member_name and string_literal can
        // decode non-ASCII bytes without checking again. The error position is the byte offset of
        // the malformed byte.
        for (std::size_t i = 0; i < s_.size();) {
            std::size_t start = i;
            if (unicode::next_char(s_, i) == 0xFFFD && i - start == 1)
                return fail(JsonPathError{JsonPathErrorKind::Syntax, "invalid UTF-8", start});
        }
        if (!at('$')) {
            error("expected '$'", 0);
        } else {
            query();
            // Trailing text fails here. For "$.a)" the error falls at ")". For "$.a " it falls at
            // the blank, because query() gives back the blanks that no segment follows.
            if (!failed() && pos_ != s_.size()) unexpected(pos_);
        }
        if (failed()) return fail(std::move(*error_));
        return JsonPathQuery(std::move(program_));
    }

private:
    // ---- errors and characters ----

    bool failed() const { return error_.has_value(); }

    // Records the first error; returns false so callers can `return error(..)`.
    bool error(std::string_view message, std::size_t position) {
        // Only the first error is kept. The calls that fail while the recursion unwinds cannot
        // overwrite it.
        if (!error_) error_ = JsonPathError{JsonPathErrorKind::Syntax, std::string(message), position};
        return false;
    }
    bool unexpected(std::size_t position) {
        return error(position >= s_.size() ? "unexpected end of query" : "unexpected character", position);
    }

    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    bool at_digit() const { return pos_ < s_.size() && is_digit(s_[pos_]); }
    bool at_text(std::string_view t) const { return s_.substr(pos_).starts_with(t); }

    // Skips blanks; the position of the first one, or npos when there was none.
    std::size_t skip_blanks() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
        // The npos result tells bracketed() that no blank was seen.
        return pos_ == start ? std::string::npos : start;
    }

    // ---- queries ----

    // A query from its "$" or "@": the identifier and every segment after it.
    Index query() {
        // The query's slot is reserved before its segments are read. That way the top-level query
        // gets index 0, which the evaluator starts from, and any query nested in its filters gets
        // a larger index. q is moved into the slot at the end.
        Index id = static_cast<Index>(program_->queries.size());
        program_->queries.emplace_back();
        Query q;
        q.absolute = s_[pos_] == '$';
        q.position = pos_++;
        while (true) {
            // Blanks may separate segments. When no segment follows them, they are given back, so
            // the caller sees them, for example before the "==" in "@.a == 1".
            std::size_t before = pos_;
            skip_blanks();
            Segment segment;
            std::size_t blank = std::string::npos;
            if (at_text("..")) {
                pos_ += 2;
                segment.descendant = true;
                // After "..", either a bracketed list as in "$..[0]" or a dot selector as in
                // "$..a" or "$..*" follows. A bare ".." followed by nothing fails in dot_selector.
                if (at('[')) {
                    if (!bracketed(segment, blank)) return kNone;
                } else if (!dot_selector(segment)) {
                    return kNone;
                }
            } else if (at('.')) {
                ++pos_;
                if (!dot_selector(segment)) return kNone;
            } else if (at('[')) {
                if (!bracketed(segment, blank)) return kNone;
            } else {
                pos_ = before;
                break;
            }
            // Only a plain segment holding one name or one index keeps a query singular. A
            // wildcard, slice, filter, union or descendant segment clears the flag for good.
            bool single =
                !segment.descendant && segment.selectors.size() == 1 &&
                (segment.selectors[0].kind == SelectorKind::Name || segment.selectors[0].kind == SelectorKind::Index);
            if (!single) q.singular = false;
            // The first blank inside the brackets of a singular segment is kept, as in "@[ 'a']".
            // require_value then rejects such a query as a value and reports that blank as the
            // error position.
            if (single && blank != std::string::npos && q.bracket_blank == std::string::npos) q.bracket_blank = blank;
            q.segments.push_back(std::move(segment));
        }
        program_->queries[id] = std::move(q);
        return id;
    }

    // After "." or "..": "*" or a member name.
    bool dot_selector(Segment& segment) {
        Selector selector;
        if (at('*')) {
            ++pos_;
            selector.kind = SelectorKind::Wildcard;
        } else if (!member_name(selector.name)) {
            return error("expected member name", pos_);
        } else {
            selector.kind = SelectorKind::Name;
        }
        segment.selectors.push_back(std::move(selector));
        return true;
    }

    // A member-name shorthand: a letter, "_" or any non-ASCII character,
    // then those or digits.
    bool member_name(std::string& out) {
        // The first character may not be a digit, so "$.1a" fails with "expected member name". The
        // name is the raw text, with no escapes.
        std::size_t start = pos_;
        auto name_char = [&](bool first) {
            if (pos_ >= s_.size()) return false;
            char c = s_[pos_];
            if (is_alpha(c) || c == '_' || (!first && is_digit(c))) {
                ++pos_;
                return true;
            }
            if (static_cast<unsigned char>(c) >= 0x80) {  // well-formed: checked up front
                unicode::next_char(s_, pos_);
                return true;
            }
            return false;
        };
        if (!name_char(true)) return false;
        while (name_char(false)) {
        }
        out.assign(s_.substr(start, pos_ - start));
        return true;
    }

    // "[" selectors separated by "," "]". `blank`: the first blank inside.
    bool bracketed(Segment& segment, std::size_t& blank) {
        // blank is the first blank right after "[" or after a selector. Blanks after a "," are
        // skipped without being recorded.
        ++pos_;
        blank = skip_blanks();
        while (true) {
            Selector selector;
            if (!this->selector(selector)) return false;
            segment.selectors.push_back(std::move(selector));
            std::size_t b = skip_blanks();
            if (blank == std::string::npos) blank = b;
            if (at(',')) {
                ++pos_;
                skip_blanks();
                continue;
            }
            if (at(']')) {
                ++pos_;
                return true;
            }
            return error("expected ']'", pos_);
        }
    }

    bool selector(Selector& selector) {
        // The first character alone chooses the kind of selector: a quote, "*", "?", or the start
        // of an integer or a slice.
        if (pos_ >= s_.size()) return error("expected selector", pos_);
        char c = s_[pos_];
        if (c == '\'' || c == '"') {
            selector.kind = SelectorKind::Name;
            return string_literal(selector.name);
        }
        if (c == '*') {
            ++pos_;
            selector.kind = SelectorKind::Wildcard;
            return true;
        }
        if (c == '?') {
            ++pos_;
            skip_blanks();
            // A filter takes a full logical expression, so "$[?1]" and "$[?true]" are rejected as
            // literals.
            Index e = logical_expr();
            if (e == kNone) return false;
            selector.kind = SelectorKind::Filter;
            selector.filter = e;
            return true;
        }
        // "[1]" is an index. "[1:]", "[:2]" and "[::-1]" are slices.
        if (c == '-' || c == ':' || is_digit(c)) return index_or_slice(selector);
        return error("expected selector", pos_);
    }

    bool index_or_slice(Selector& selector) {
        std::optional<std::int64_t> start;
        if (!at(':')) {
            std::int64_t value = 0;
            if (!integer(value)) return false;
            start = value;
        }
        std::size_t before = pos_;
        skip_blanks();
        if (!at(':')) {
            // The blanks before a "]" or "," are given back for bracketed() to read.
            pos_ = before;
            selector.kind = SelectorKind::Index;
            // start is always set here: when the selector began with ":", the slice branch below
            // was taken instead.
            selector.index = *start;
            return true;
        }
        ++pos_;
        skip_blanks();
        selector.kind = SelectorKind::Slice;
        selector.start = start;
        // An end or a step that is left out keeps the Selector's default. "[1::]" is a slice with
        // only a start.
        if (at('-') || at_digit()) {
            std::int64_t value = 0;
            if (!integer(value)) return false;
            selector.end = value;
            skip_blanks();
        }
        if (at(':')) {
            ++pos_;
            skip_blanks();
            if (at('-') || at_digit()) {
                std::int64_t value = 0;
                if (!integer(value)) return false;
                selector.step = value;
            }
        }
        return true;
    }

    // An index or slice bound: "0" or an optional "-" and digits without a
    // leading zero, within the range of exact floats (+-(2^53 - 1)).
    bool integer(std::int64_t& out) {
        // "0" is accepted. "-0", "01" and a lone "-" are rejected.
        std::size_t start = pos_;
        bool negative = at('-');
        if (negative) ++pos_;
        if (!at_digit()) return error("invalid integer", start);
        if (at('0')) {
            ++pos_;
            if (negative || at_digit()) return error("invalid integer", start);
            out = 0;
            return true;
        }
        std::int64_t value = 0;
        bool too_large = false;
        while (at_digit()) {
            // Accumulation stops as soon as the value passes the limit, so it can never exceed
            // about 9.0e16 and cannot overflow an int64. The remaining digits are still consumed.
            if (!too_large) {
                value = value * 10 + (s_[pos_] - '0');
                too_large = value > kMaxExactInteger;
            }
            ++pos_;
        }
        if (too_large) return error("integer out of range", start);
        out = negative ? -value : value;
        return true;
    }

    // A quoted string with its escapes; the text must be UTF-8 (checked up
    // front), control characters must be escaped.
    bool string_literal(std::string& out) {
        // The characters are appended to out. Non-ASCII bytes are copied one at a time, which
        // keeps them valid UTF-8 because the whole text was checked in run().
        char quote = s_[pos_];
        std::size_t start = pos_++;
        while (true) {
            if (pos_ >= s_.size()) return error("unterminated string", start);
            char c = s_[pos_];
            if (c == quote) {
                ++pos_;
                return true;
            }
            // A raw tab or newline inside quotes is rejected. It has to be written as "\t" or
            // "\n".
            if (static_cast<unsigned char>(c) < 0x20) return error("control character in string", pos_);
            if (c != '\\') {
                out.push_back(c);
                ++pos_;
                continue;
            }
            std::size_t escape = pos_++;
            if (pos_ >= s_.size()) return error("unterminated string", start);
            char e = s_[pos_++];
            switch (e) {
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case '/': out.push_back('/'); break;
                case '\\': out.push_back('\\'); break;
                case '"':
                case '\'':
                    // Only the quote that delimits the string is escaped.
                    if (e != quote) return error("invalid escape", escape);
                    out.push_back(e);
                    break;
                case 'u': {
                    char32_t unit = 0;
                    if (!hex4(unit)) return error("invalid escape", escape);
                    if (unit >= 0xDC00 && unit <= 0xDFFF) return error("unpaired surrogate", escape);
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        char32_t low = 0;
                        if (!at_text("\\u")) return error("unpaired surrogate", escape);
                        pos_ += 2;
                        if (!hex4(low)) return error("invalid escape", pos_ - 2);
                        if (low < 0xDC00 || low > 0xDFFF) return error("unpaired surrogate", escape);
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    }
                    unicode::append_utf8(out, unit);
                    break;
                }
                default: return error("invalid escape", escape);
            }
        }
    }

    bool hex4(char32_t& out) {
        if (pos_ + 4 > s_.size()) return false;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, value, 16);
        // from_chars would take a sign; every character must be a hex digit.
        if (ec != std::errc() || end != s_.data() + pos_ + 4 || s_[pos_] == '-' || s_[pos_] == '+') return false;
        pos_ += 4;
        out = value;
        return true;
    }

    // ---- filter expressions ----

    Index add(Expr expr) {
        // Children are always added before their parent, so their constant flags are already
        // known. A query is constant only when it starts at "$". Any expression that depends on
        // "@" is not constant, and the evaluator computes it again for every node.
        if (expr.kind == ExprKind::Literal) expr.constant = true;
        else if (expr.kind == ExprKind::Query) expr.constant = program_->queries[expr.query].absolute;
        else
            expr.constant = std::all_of(expr.children.begin(), expr.children.end(),
                                        [&](Index c) { return program_->exprs[c].constant; });
        program_->exprs.push_back(std::move(expr));
        return static_cast<Index>(program_->exprs.size() - 1);
    }
    const Expr& expr(Index i) const { return program_->exprs[i]; }

    // Or, And, Not, Group and Compare are all logical.
    ExprType type_of(Index i) const {
        const Expr& e = expr(i);
        switch (e.kind) {
            case ExprKind::Literal: return ExprType::Value;
            case ExprKind::Query: return ExprType::Nodes;
            case ExprKind::Function: return signature(e.function).result;
            default: return ExprType::Logical;
        }
    }

    // Where a logical expression is needed: a query tests for existence, a
    // function must give a logical or a nodelist.
    bool require_logical(Index i) {
        // "?@.a" tests whether @.a exists. "?length(@.a)" and "?'x'" are rejected because they
        // give values.
        const Expr& e = expr(i);
        if (e.kind == ExprKind::Literal || (e.kind == ExprKind::Function && type_of(i) == ExprType::Value))
            return error("expected a logical expression", e.position);
        return true;
    }

    // Where a value is needed (comparisons, value parameters): a literal, a
    // singular query or a function that gives a value.
    bool require_value(Index i) {
        // "@.a == 1" and "count(@.*) == 1" pass. "@.* == 1" and "@..a == 1" fail because those
        // queries are not singular.
        const Expr& e = expr(i);
        if (e.kind == ExprKind::Literal) return true;
        if (e.kind == ExprKind::Query) {
            const Query& q = program_->queries[e.query];
            if (!q.singular) return error("expected a singular query", e.position);
            if (q.bracket_blank != std::string::npos) return unexpected(q.bracket_blank);
            return true;
        }
        if (e.kind == ExprKind::Function && type_of(i) == ExprType::Value) return true;
        return error("expected a value", e.position);
    }

    bool require_nodes(Index i) {
        const Expr& e = expr(i);
        // count() and value() accept only queries here, so "count(1)" is rejected.
        if (e.kind == ExprKind::Query || (e.kind == ExprKind::Function && type_of(i) == ExprType::Nodes)) return true;
        return error("expected a query", e.position);
    }

    Index logical_expr() {
        Index e = or_expr();
        if (e == kNone || !require_logical(e)) return kNone;
        return e;
    }

    // Operands joined by "||" (or by "&&" one level down). A single operand
    // comes back as it is, so that a function argument can be a literal or
    // a query; the callers check what they need.
    Index or_expr() {
        // Each "(", filter or function argument nests one more or_expr. Past the limit, parsing
        // stops before the recursion can go any deeper.
        if (++depth_ > kJsonPathMaxNesting) {
            error("nesting too deep", pos_);
            return kNone;
        }
        Index result = chain(ExprKind::Or);
        --depth_;
        return result;
    }

    // Or reads its operands through chain(And), and And reads its operands through basic_expr. So
    // "a || b && c" groups as "a || (b && c)".
    Index chain(ExprKind kind) {
        std::string_view op = kind == ExprKind::Or ? "||" : "&&";
        std::size_t start = pos_;
        auto operand = [&] { return kind == ExprKind::Or ? chain(ExprKind::And) : basic_expr(); };
        Index first = operand();
        if (first == kNone) return kNone;
        Expr e;
        e.kind = kind;
        e.position = start;
        e.children.push_back(first);
        while (true) {
            std::size_t before = pos_;
            skip_blanks();
            // Blanks that are not followed by the operator are given back to the caller.
            if (!at_text(op)) {
                pos_ = before;
                break;
            }
            pos_ += 2;
            skip_blanks();
            Index next = operand();
            if (next == kNone) return kNone;
            e.children.push_back(next);
        }
        // A single operand comes back unwrapped and unchecked, so "length(@.a)" keeps @.a as a
        // query argument.
        if (e.children.size() == 1) return first;
        for (Index child : e.children)
            if (!require_logical(child)) return kNone;
        return add(std::move(e));
    }

    Index basic_expr() {
        std::size_t start = pos_;
        if (at('!')) {
            ++pos_;
            skip_blanks();
            // "!" applies only to a group or a primary. In "!@.a == 1" it binds to @.a, and the
            // "==" left over then fails with "expected ']'".
            Index operand = at('(') ? group() : primary();
            if (operand == kNone || !require_logical(operand)) return kNone;
            Expr e;
            e.kind = ExprKind::Not;
            e.position = start;
            e.children.push_back(operand);
            return add(std::move(e));
        }
        if (at('(')) return group();
        Index left = primary();
        if (left == kNone) return kNone;
        std::size_t before = pos_;
        skip_blanks();
        std::optional<CompareOp> op = comparison_op();
        if (!op) {
            pos_ = before;
            return left;
        }
        skip_blanks();
        // The right side is a primary, so comparisons cannot chain: in "1 < 2 < 3" the second "<"
        // is left over and fails.
        Index right = primary();
        if (right == kNone || !require_value(left) || !require_value(right)) return kNone;
        Expr e;
        e.kind = ExprKind::Compare;
        e.op = *op;
        e.position = start;
        e.children = {left, right};
        return add(std::move(e));
    }

    std::optional<CompareOp> comparison_op() {
        // The two-character operators are tried before "<" and ">", so "<=" is never read as "<"
        // followed by "=".
        static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
            {"==", CompareOp::Equal},        {"!=", CompareOp::NotEqual}, {"<=", CompareOp::LessEqual},
            {">=", CompareOp::GreaterEqual}, {"<", CompareOp::Less},      {">", CompareOp::Greater},
        };
        for (auto [text, op] : kOps)
            if (at_text(text)) {
                pos_ += text.size();
                return op;
            }
        return std::nullopt;
    }

    // "(" logical expression ")"
    Index group() {
        std::size_t start = pos_++;
        skip_blanks();
        Index inner = logical_expr();
        if (inner == kNone) return kNone;
        skip_blanks();
        if (!at(')')) {
            error("expected ')'", pos_);
            return kNone;
        }
        ++pos_;
        Expr e;
        e.kind = ExprKind::Group;
        e.position = start;
        e.children.push_back(inner);
        return add(std::move(e));
    }

    // A literal, a query or a function call.
    Index primary() {
        // Only "@", "$", a quote, "-" or a digit, or a lowercase word can start a primary.
        // Anything else, an uppercase "True" included, is unexpected.
        std::size_t start = pos_;
        if (pos_ >= s_.size()) {
            unexpected(pos_);
            return kNone;
        }
        char c = s_[pos_];
        Expr e;
        e.position = start;
        if (c == '@' || c == '$') {
            e.kind = ExprKind::Query;
            e.query = query();
            if (e.query == kNone) return kNone;
            return add(std::move(e));
        }
        if (c == '"' || c == '\'') {
            std::string text;
            if (!string_literal(text)) return kNone;
            // The decoded text is kept in the program's texts, so the literal's string lasts as
            // long as the program.
            e.literal = JsonValue::string(program_->texts.emplace_back(std::move(text)));
            return add(std::move(e));
        }
        if (c == '-' || is_digit(c)) return number();
        if (is_lower(c)) {
            while (pos_ < s_.size() && (is_lower(s_[pos_]) || is_digit(s_[pos_]) || s_[pos_] == '_')) ++pos_;
            std::string_view name = s_.substr(start, pos_ - start);
            if (at('(')) return function(start, name);
            if (name == "true" || name == "false") {
                e.literal = JsonValue::boolean(name == "true");
                return add(std::move(e));
            }
            // null is the Expr's literal left at its default.
            if (name == "null") return add(std::move(e));
        }
        unexpected(start);
        return kNone;
    }

    // A number literal: "-"? ("0" | digits without a leading zero), then an
    // optional fraction and exponent. "-0" is allowed here.
    Index number() {
        // "1.", ".5", "1e" and "01" are rejected. "-0", "1.50" and "2E+3" are accepted.
        std::size_t start = pos_;
        auto digits = [&] {
            if (!at_digit()) return false;
            while (at_digit()) ++pos_;
            return true;
        };
        auto invalid = [&] {
            error("invalid number", start);
            return kNone;
        };
        if (at('-')) ++pos_;
        if (at('0')) {
            ++pos_;
            if (at_digit()) return invalid();
        } else if (!digits()) {
            return invalid();
        }
        if (at('.')) {
            ++pos_;
            if (!digits()) return invalid();
        }
        if (at('e') || at('E')) {
            ++pos_;
            if (at('+') || at('-')) ++pos_;
            if (!digits()) return invalid();
        }
        // The exact text is kept along with its value. e.number is read from it once here, and the
        // evaluator's literal() uses e.number directly.
        const std::string& text = program_->texts.emplace_back(s_.substr(start, pos_ - start));
        Expr e;
        e.position = start;
        e.literal = JsonValue::number(text);
        e.number = e.literal.number_value();
        return add(std::move(e));
    }

    // name "(" arguments ")", at the "(".
    Index function(std::size_t start, std::string_view name) {
        const Signature* sig = nullptr;
        for (const Signature& s : kFunctions)
            if (s.name == name) sig = &s;
        if (!sig) {
            error("unknown function", start);
            return kNone;
        }
        ++pos_;
        skip_blanks();
        Expr e;
        e.kind = ExprKind::Function;
        e.function = sig->function;
        e.position = start;
        if (!at(')')) {
            while (true) {
                // Arguments are read with or_expr rather than logical_expr, so a literal or a
                // query can get through. Each one is typed against its parameter below.
                Index argument = or_expr();
                if (argument == kNone) return kNone;
                e.children.push_back(argument);
                skip_blanks();
                if (!at(',')) break;
                ++pos_;
                skip_blanks();
            }
        }
        if (!at(')')) {
            error("expected ')'", pos_);
            return kNone;
        }
        ++pos_;
        // The count is checked only after the closing ")", so "length()" and "match(@.a)" fail
        // here.
        if (e.children.size() != sig->arity) {
            error("wrong number of arguments", start);
            return kNone;
        }
        for (std::size_t i = 0; i < sig->arity; ++i) {
            Index argument = e.children[i];
            bool ok = sig->parameters[i] == ExprType::Value   ? require_value(argument)
                      : sig->parameters[i] == ExprType::Nodes ? require_nodes(argument)
                                                              : require_logical(argument);
            if (!ok) return kNone;
        }
        // A pattern that is not a literal, such as "match(@.a, @.p)", is compiled at evaluation
        // time instead.
        if (sig->function == Function::Match || sig->function == Function::Search) {
            const Expr& pattern = expr(e.children[1]);
            if (pattern.kind == ExprKind::Literal) {
                // A literal pattern is compiled once; one that is not a string
                // or not an I-Regexp makes the function always false.
                e.literal_pattern = true;
                if (pattern.literal.is_string())
                    e.regex = compile_iregexp(pattern.literal.as_string(), sig->function == Function::Match);
            }
        }
        return add(std::move(e));
    }

    // A view of the caller's query text. Every error position is a byte offset into it.
    std::string_view s_;
    std::size_t pos_ = 0;
    // The current or_expr nesting, raised and lowered around each call.
    std::size_t depth_ = 0;
    // Filled as parsing goes on, and moved into the JsonPathQuery only when no error was recorded.
    std::unique_ptr<Program> program_;
    std::optional<JsonPathError> error_;
};

}  // namespace

// Each call parses with a fresh Parser, so no state is shared between queries.
Result<JsonPathQuery, JsonPathError> parse_jsonpath(std::string_view text) { return Parser(text).run(); }

}  // namespace tl::core
