/*
 * Reads YAML text with libyaml's event parser and builds the JSON document bottom-up, with no node
 * tree in between. A scalar event is resolved to null, a boolean, a number or a string. A
 * collection start pushes a Frame, and its end gathers that frame's pending items into an array or
 * object, which place then hands to the parent. Anchors record the finished value with its weight
 * and height, so an alias reuses the value and counts its weight against an expansion budget.
 * Non-string mapping keys turn into compact JSON text, and after the stream ends a single document
 * becomes the root while any other count is wrapped in an array.
 */
#include "reader.hpp"

#include <yaml.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "../table_output.hpp"
#include "../text.hpp"
#include "tl/base/text_hash.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert::yaml {

namespace {

using core::JsonDocument;
using core::JsonValue;

// Only tags under this prefix are resolved by resolve_tagged; any other explicit tag leaves the
// scalar as its text.
constexpr std::string_view kTagPrefix = "tag:yaml.org,2002:";

// ---- Scalar resolution ----------------------------------------------------

enum class ScalarKind { String, Null, True, False, Number, NotANumber };

// The outcome of resolving one scalar; the String default means the text is kept as written.
struct Resolved {
    ScalarKind kind = ScalarKind::String;
    std::string number;  // decimal JSON number text when kind is Number
};

// An empty plain scalar counts as null, so a key written with no value (as in "a:") gives null.
bool is_null_text(std::string_view s) { return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL"; }
bool is_true_text(std::string_view s) { return s == "true" || s == "True" || s == "TRUE"; }
bool is_false_text(std::string_view s) { return s == "false" || s == "False" || s == "FALSE"; }

// [-+]? followed by digits only.
bool resolve_decimal_int(std::string_view s, std::string& out) {
    std::size_t i = 0;
    bool negative = false;
    // A sign alone is rejected by the check below; "+5" gives "5" because the plus is never
    // written back.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    for (std::size_t j = i; j < s.size(); ++j)
        if (!ascii::is_digit(s[j])) return false;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    // The loop above dropped leading zeros but kept the last digit, so "-007" gives "-7" and "000"
    // gives "0".
    out.clear();
    if (negative) out += '-';
    out.append(s.substr(i));
    return true;
}

// 0o[0-7]+ and 0x[0-9a-fA-F]+, written as a decimal number.
bool resolve_radix_int(std::string_view s, std::string& out) {
    // Only lowercase "o" and "x" prefixes are accepted, so "0X1F" and "0O17" are not read as radix
    // integers here.
    if (s.size() < 3 || s[0] != '0' || (s[1] != 'o' && s[1] != 'x')) return false;
    unsigned base = s[1] == 'o' ? 8 : 16;
    std::uint64_t exact = 0;
    double approx = 0;
    bool overflow = false;
    for (char c : s.substr(2)) {
        const int value = ascii::hex_value(c);
        if (value < 0 || static_cast<unsigned>(value) >= base) return false;
        const auto d = static_cast<unsigned>(value);
        // This checks whether exact * base + d would pass UINT64_MAX. From the first digit that
        // would overflow it, the exact value moves into a double and every later digit accumulates
        // there, so a 17-digit hex number comes out as an approximate JS number.
        if (!overflow && exact > (UINT64_MAX - d) / base) {
            overflow = true;
            approx = static_cast<double>(exact);
        }
        if (overflow) approx = approx * base + d;
        else exact = exact * base + d;
    }
    out = overflow ? format_js_number(approx) : std::to_string(exact);
    if (out == "null") out = "0";  // beyond the float range
    return true;
}

// A sign is allowed only before the infinities: the NaN forms are compared against the whole text,
// so "-.nan" is not special.
bool is_special_float(std::string_view s) {
    std::string_view rest = s;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
    return rest == ".inf" || rest == ".Inf" || rest == ".INF" || s == ".nan" || s == ".NaN" || s == ".NAN";
}

// Decimal is tried first, then 0o and 0x; the first one that matches fills r.number.
bool resolve_int(std::string_view s, Resolved& r) {
    if (resolve_decimal_int(s, r.number) || resolve_radix_int(s, r.number)) {
        r.kind = ScalarKind::Number;
        return true;
    }
    return false;
}

// Integers, then general decimals, then the special floats; the last resolve to NotANumber, which
// becomes null because JSON has no infinity or NaN.
bool resolve_number(std::string_view s, Resolved& r) {
    if (resolve_int(s, r)) return true;
    if (normalize_decimal_number(s, r.number)) {
        r.kind = ScalarKind::Number;
        return true;
    }
    if (is_special_float(s)) {
        r.kind = ScalarKind::NotANumber;
        return true;
    }
    return false;
}

// Texts that do not start with a digit, sign or dot skip the number checks and stay strings, so
// "abc" is never parsed.
Resolved resolve_plain(std::string_view s) {
    Resolved r;
    if (is_null_text(s)) r.kind = ScalarKind::Null;
    else if (is_true_text(s)) r.kind = ScalarKind::True;
    else if (is_false_text(s)) r.kind = ScalarKind::False;
    else if (!s.empty() && (ascii::is_digit(s[0]) || s[0] == '-' || s[0] == '+' || s[0] == '.')) resolve_number(s, r);
    return r;
}

// ---- The builder ----------------------------------------------------------

struct Anchor {
    // weight approximates the bytes the node stands for once aliases are expanded, and height is
    // its nesting depth, which an alias passes on to where it is used.
    JsonValue value;
    std::uint64_t weight = 0;
    std::size_t height = 0;
};

// One open sequence or mapping; its finished children wait in items_ from start on.
struct Frame {
    bool mapping = false;
    bool want_key = false;  // a mapping waiting for its next key
    bool is_key = false;    // this collection is itself a mapping key
    std::size_t start = 0;  // first pending item of this collection
    // The key for the next value of a mapping; for a sequence it stays empty, so its items carry
    // empty keys.
    std::string_view pending_key;
    std::string anchor;
    // Starts at 1 for the collection itself; place adds each child's weight, including the full
    // weight of every alias inside it.
    std::uint64_t weight = 1;
    std::size_t height = 0;  // deepest child height
};

struct Item {
    std::string_view key;
    JsonValue value;
};

// libyaml gives null for an absent anchor or tag, and that maps to the empty string.
std::string event_text(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
}

// Collects the nodes of all documents bottom-up: every open collection keeps
// its finished children on one pending stack, and a collection becomes a value
// when it ends. Anchors keep the finished value, so an alias shares it.
class Builder {
public:
    // Alias expansion may add up to four times the input size plus a million; a 1000-byte text
    // allows 1,004,000.
    explicit Builder(std::string_view text) : text_(text) {
        budget_ = 4 * static_cast<std::uint64_t>(text.size()) + 1'000'000;
    }

    // Each event is freed right after handle, so no string_view into event data may outlive
    // handle; on_scalar copies text into doc_.
    Result<YamlDocuments, ConvertError> run() {
        yaml_parser_t parser;
        if (!yaml_parser_initialize(&parser)) return fail(ConvertError::yaml_syntax(0, 0, "out of memory"));
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text_.data()), text_.size());
        std::optional<ConvertError> error;
        bool done = false;
        while (!done && !error) {
            yaml_event_t event;
            if (!yaml_parser_parse(&parser, &event)) {
                error = parser_error(parser);
                break;
            }
            // done is set before handle, so the stream-end event still goes through handle before
            // the loop stops.
            done = event.type == YAML_STREAM_END_EVENT;
            error = handle(event);
            yaml_event_delete(&event);
        }
        yaml_parser_delete(&parser);
        if (error) return fail(std::move(*error));

        YamlDocuments result;
        result.count = document_count_;
        // With one document its value is the root, and result.depth is its height.
        if (result.count == 1) {
            doc_.set_root(documents_[0]);
            result.depth = max_height_;
        } else {
            // Any other count of documents becomes an array of them, which adds one level to the
            // depth.
            JsonValue* items = doc_.allocate_values(documents_.size());
            std::copy(documents_.begin(), documents_.end(), items);
            doc_.set_root(JsonValue::array(items, documents_.size()));
            result.depth = max_height_ + 1;
        }
        result.document = std::move(doc_);
        return result;
    }

private:
    // Reader errors carry only a byte offset, which is turned into a line and column in
    // characters; other errors carry 0-based marks shown 1-based.
    ConvertError parser_error(const yaml_parser_t& parser) const {
        std::string message = parser.problem ? parser.problem : "unknown error";
        if (parser.error == YAML_MEMORY_ERROR) return ConvertError::yaml_syntax(0, 0, "out of memory");
        if (parser.error == YAML_READER_ERROR) {
            auto [line, column] = line_column_in_chars(text_, parser.problem_offset);
            return ConvertError::yaml_syntax(line, column, message);
        }
        if (parser.context) {
            message += " (";
            message += parser.context;
            message += " at line " + std::to_string(parser.context_mark.line + 1) + " column " +
                       std::to_string(parser.context_mark.column + 1) + ")";
        }
        return ConvertError::yaml_syntax(parser.problem_mark.line + 1, parser.problem_mark.column + 1, message);
    }

    static ConvertError error_at(const yaml_mark_t& mark, std::string message) {
        return ConvertError::yaml_syntax(mark.line + 1, mark.column + 1, std::move(message));
    }

    std::optional<ConvertError> handle(const yaml_event_t& event) {
        switch (event.type) {
            case YAML_SCALAR_EVENT: return on_scalar(event);
            case YAML_ALIAS_EVENT: return on_alias(event);
            case YAML_SEQUENCE_START_EVENT: return on_start(false, event.data.sequence_start.anchor);
            case YAML_MAPPING_START_EVENT: return on_start(true, event.data.mapping_start.anchor);
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: return on_end();
            default: return std::nullopt;
        }
    }

    // True while the current mapping waits for a key, so the next finished node is a key, not a
    // value.
    bool next_is_key() const { return !frames_.empty() && frames_.back().mapping && frames_.back().want_key; }

    // Hands a finished node to its parent (or to the document list) and
    // accounts its weight and height.
    std::optional<ConvertError> place(JsonValue v, std::uint64_t weight, std::size_t height) {
        // With no frame open, the node is a whole document.
        if (frames_.empty()) {
            documents_.push_back(v);
            ++document_count_;
            max_height_ = std::max(max_height_, height);
            return std::nullopt;
        }
        Frame& parent = frames_.back();
        // A key's weight counts toward its mapping as well, since its text is part of the output.
        parent.weight += weight;
        if (parent.mapping && parent.want_key) {
            // A key that is a collection becomes its compact JSON text, and a
            // key of a key escapes that text again: every level doubles the
            // backslashes, so a few dozen brackets would ask for gigabytes.
            // All key text of a conversion counts against the output limit
            // before any of it is made.
            const std::uint64_t size = key_text_size(v);
            // key_bytes_ is never reset, so the limit applies to the sum over all keys of all
            // documents.
            key_bytes_ += size;
            if (key_bytes_ > kMaxOutputBytes) return ConvertError::output_too_large(key_bytes_, kMaxOutputBytes);
            // A string key reuses its copied text; any other key is turned into text sized in
            // advance by key_text_size.
            parent.pending_key = v.is_string() ? v.as_string() : doc_.copy_string(key_text(v, size));
            parent.want_key = false;
            return std::nullopt;
        }
        // Only values raise the parent's height; keys are already text.
        parent.height = std::max(parent.height, height);
        items_.push_back({parent.pending_key, v});
        // Each value makes a mapping wait for a key again, keeping the alternation of keys and
        // values.
        if (parent.mapping) parent.want_key = true;
        return std::nullopt;
    }

    std::optional<ConvertError> on_scalar(const yaml_event_t& event) {
        const auto& s = event.data.scalar;
        std::string_view text(reinterpret_cast<const char*>(s.value), s.length);
        JsonValue v;
        // A scalar in key position stays a string even if it is "1" or "true", so keys never
        // resolve.
        if (next_is_key()) {
            // Keys keep their text as written, whatever it would resolve to.
            v = JsonValue::string(doc_.copy_string(text));
        } else {
            Resolved r;
            std::string tag = event_text(s.tag);
            // The non-specific tag "!" and any quoted scalar without a tag fall through with r
            // left as String.
            if (!tag.empty() && tag != "!") {
                if (auto e = resolve_tagged(tag, text, r)) return error_at(event.start_mark, *e);
            } else if (tag.empty() && s.style == YAML_PLAIN_SCALAR_STYLE) {
                r = resolve_plain(text);
            }
            {
                switch (r.kind) {
                    case ScalarKind::String: v = JsonValue::string(doc_.copy_string(text)); break;
                    case ScalarKind::Null:
                    case ScalarKind::NotANumber: v = JsonValue::null(); break;
                    case ScalarKind::True: v = JsonValue::boolean(true); break;
                    case ScalarKind::False: v = JsonValue::boolean(false); break;
                    case ScalarKind::Number: v = JsonValue::number(doc_.copy_string(r.number)); break;
                }
            }
        }
        // One byte for the node plus its text; this is what an alias of this scalar will cost.
        std::uint64_t weight = 1 + text.size();
        // Redefining an anchor replaces the earlier entry, so later aliases see the newest value.
        if (s.anchor) anchors_[event_text(s.anchor)] = Anchor{v, weight, 0};
        return place(v, weight, 0);
    }

    // Gives an error message when the text does not fit the tag, nothing otherwise; yaml.org tags
    // not named here, such as str, leave r as String.
    std::optional<std::string> resolve_tagged(const std::string& tag, std::string_view value, Resolved& r) const {
        if (!tag.starts_with(kTagPrefix)) return std::nullopt;  // other tags keep the text
        std::string_view name = std::string_view(tag).substr(kTagPrefix.size());
        auto mismatch = [&] { return "cannot read \"" + std::string(value) + "\" as !!" + std::string(name); };
        if (name == "null") {
            if (!is_null_text(value)) return mismatch();
            r.kind = ScalarKind::Null;
        } else if (name == "bool") {
            if (is_true_text(value)) r.kind = ScalarKind::True;
            else if (is_false_text(value)) r.kind = ScalarKind::False;
            else return mismatch();
        } else if (name == "int") {
            if (!resolve_int(value, r)) return mismatch();
        } else if (name == "float") {
            if (!resolve_number(value, r)) return mismatch();
        } else if (name == "seq" || name == "map") {
            return mismatch();
        }
        return std::nullopt;
    }

    std::optional<ConvertError> on_alias(const yaml_event_t& event) {
        std::string name = event_text(event.data.alias.anchor);
        auto it = anchors_.find(name);
        if (it == anchors_.end()) return error_at(event.start_mark, "found undefined alias *" + name);
        const Anchor a = it->second;
        // Weights already include the aliases inside an anchored node, so nesting aliases
        // multiplies here: an anchor holding ten aliases of a weight-10 anchor costs more than 100
        // each time it is used.
        expanded_ += a.weight;
        if (expanded_ > budget_)
            return error_at(event.start_mark, "alias *" + name + " expands the document beyond the size limit");
        return place(a.value, a.weight, a.height);
    }

    // The length of key_text(v), worked out without making it.
    static std::uint64_t key_text_size(const JsonValue& v) {
        // This must give exactly the byte count of key_text(v), because that count is charged
        // before the text is made and is also used to reserve its room.
        switch (v.type()) {
            case core::JsonType::String: return v.as_string().size();
            case core::JsonType::Null: return 4;
            case core::JsonType::Boolean: return v.as_bool() ? 4 : 5;
            case core::JsonType::Number: return number_text_for_output(v.number_text()).size();
            default: return write_json_compact_size(v);
        }
    }

    // The text of a node used as a mapping key, `size` bytes long.
    static std::string key_text(const JsonValue& v, std::uint64_t size) {
        switch (v.type()) {
            case core::JsonType::String: return std::string(v.as_string());
            case core::JsonType::Null: return "null";
            case core::JsonType::Boolean: return v.as_bool() ? "true" : "false";
            case core::JsonType::Number: return number_text_for_output(v.number_text());
            default: {
                std::string out;
                out.reserve(static_cast<std::size_t>(size));
                write_json(v, 0, false, 0, out);
                return out;
            }
        }
    }

    // is_key is recorded now because the parent's want_key may change before this collection ends.
    std::optional<ConvertError> on_start(bool mapping, const unsigned char* anchor) {
        // libyaml's work per token grows with the flow nesting, so reading on
        // through a deeply nested text would take time quadratic in its
        // depth; the first level past the limit ends the reading.
        if (frames_.size() >= kMaxNestingDepth)
            return ConvertError::nesting_too_deep(frames_.size() + 1, kMaxNestingDepth);
        Frame f;
        f.mapping = mapping;
        f.want_key = mapping;
        f.is_key = next_is_key();
        f.start = items_.size();
        f.anchor = event_text(anchor);
        frames_.push_back(std::move(f));
        return std::nullopt;
    }

    std::optional<ConvertError> on_end() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        // A scalar has height 0, so [[1]] gives 1 for the inner list and 2 for the outer one.
        std::size_t height = f.height + 1;
        JsonValue v;
        v = f.mapping ? make_object(f.start) : make_array(f.start);
        // The anchor keeps the real height even for a key, so an alias used as a value counts its
        // depth.
        if (!f.anchor.empty()) anchors_[f.anchor] = Anchor{v, f.weight, height};
        // A collection used as a key becomes text and adds no depth.
        return place(v, f.weight, f.is_key ? 0 : height);
    }

    // Moves this frame's pending items into the document and drops them from the stack.
    JsonValue make_array(std::size_t start) {
        std::size_t count = items_.size() - start;
        JsonValue* values = doc_.allocate_values(count);
        for (std::size_t i = 0; i < count; ++i) values[i] = items_[start + i].value;
        items_.resize(start);
        return JsonValue::array(values, count);
    }

    // A key given twice keeps the position of its first occurrence and the
    // value of its last.
    JsonValue make_object(std::size_t start) {
        // Duplicates are removed in place: kept entries are packed at the front of the frame's
        // items. Keys a, b, a give a with the second value, then b, and kept becomes 2.
        std::size_t count = items_.size() - start;
        std::size_t kept = count;
        if (count > 1) {
            kept = 0;
            // Up to eight items, a linear scan over the kept keys is used instead of the hash map.
            if (count <= 8) {
                for (std::size_t i = start; i < items_.size(); ++i) {
                    std::size_t j = start;
                    while (j < start + kept && items_[j].key != items_[i].key) ++j;
                    if (j < start + kept) items_[j].value = items_[i].value;
                    else items_[start + kept++] = items_[i];
                }
            } else {
                index_.clear();
                for (std::size_t i = start; i < items_.size(); ++i) {
                    // The map stores each key's slot in items_; try_emplace only inserts on the
                    // first occurrence, so later ones overwrite the value at that slot.
                    auto [it, fresh] = index_.try_emplace(items_[i].key, start + kept);
                    if (fresh) items_[start + kept++] = items_[i];
                    else items_[it->second].value = items_[i].value;
                }
            }
        }
        core::JsonMember* members = doc_.allocate_members(kept);
        for (std::size_t i = 0; i < kept; ++i) members[i] = {items_[start + i].key, items_[start + i].value};
        items_.resize(start);
        return JsonValue::object(members, kept);
    }

    std::string_view text_;
    JsonDocument doc_;
    std::vector<Frame> frames_;
    std::vector<Item> items_;
    std::vector<JsonValue> documents_;
    // Keyed by anchor name; the entries hold values from doc_, which lives as long as the builder.
    std::unordered_map<std::string, Anchor, TextHash> anchors_;
    // Reused by every make_object call; it is cleared before each use, and its keys view strings
    // in doc_.
    std::unordered_map<std::string_view, std::size_t, TextHash> index_;
    std::uint64_t budget_ = 0;
    std::uint64_t expanded_ = 0;
    std::uint64_t key_bytes_ = 0;
    std::size_t max_height_ = 0;
    std::size_t document_count_ = 0;
};

}  // namespace

// Each call builds with its own Builder, so no state carries over between texts.
Result<YamlDocuments, ConvertError> read_yaml_documents(std::string_view text) { return Builder(text).run(); }

}  // namespace tl::convert::yaml
