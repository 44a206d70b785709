// JSON object to a URL query string with dotted keys.
#include <string>
#include <vector>

#include "converters.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

namespace {

// Containers this deep below the root are written as compact JSON, not expanded.
constexpr std::size_t kMaxExpandDepth = 8;

struct QueryPair {
    std::string key;
    const core::JsonValue* value;  // null for an empty container
};

// Recurses at most kMaxExpandDepth levels.
void flatten_query_pairs(std::vector<QueryPair>& pairs, const std::string& prefix, const core::JsonValue& value,
                         std::size_t depth) {
    if (value.is_object() && depth < kMaxExpandDepth) {
        if (value.size() == 0) {
            if (!prefix.empty()) pairs.push_back({prefix, nullptr});
            return;
        }
        for (const core::JsonMember& m : value.members()) {
            std::string child = prefix;
            if (!child.empty()) child += '.';
            child += m.key;
            flatten_query_pairs(pairs, child, m.value, depth + 1);
        }
        return;
    }
    if (value.is_array() && depth < kMaxExpandDepth) {
        if (value.size() == 0) {
            if (!prefix.empty()) pairs.push_back({prefix, nullptr});
            return;
        }
        for (const core::JsonValue& item : value.items()) flatten_query_pairs(pairs, prefix, item, depth + 1);
        return;
    }
    pairs.push_back({prefix, &value});
}

std::string query_scalar_text(const core::JsonValue& value) {
    switch (value.type()) {
        case core::JsonType::Null: return {};
        case core::JsonType::Boolean: return value.as_bool() ? "true" : "false";
        case core::JsonType::Number: return number_text_for_output(value.number_text());
        case core::JsonType::String: return std::string(value.as_string());
        case core::JsonType::Array:
        case core::JsonType::Object: {
            std::string out;
            write_json(value, 0, false, 0, out);
            return out;
        }
    }
    return {};
}

bool is_unreserved(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': case '~': return true;
        default: return false;
    }
}

// Percent-encodes as encodeURIComponent does; in form mode a blank is "+"
// (the same as turning every "%20" into "+" afterwards).
std::string encode_query_component(std::string_view text, bool form, bool encode) {
    if (!encode) return std::string(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out += ch;
        } else if (form && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

ConvertResult json_to_url_query(std::string_view input, const ConvertOptions& options) {
    const bool form = get_choice_option(options, "mode", {"query", "form"}, "query") == "form";
    const bool encode = get_bool_option(options, "encode", true);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const core::JsonValue& root = document->root();
    if (!root.is_object()) return fail(ConvertError::unsupported("JSON → Query 仅支持对象作为根节点"));

    std::vector<QueryPair> pairs;
    flatten_query_pairs(pairs, std::string(), root, 0);
    std::string out;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) out += '&';
        out += encode_query_component(pairs[i].key, form, encode);
        out += '=';
        if (pairs[i].value) out += encode_query_component(query_scalar_text(*pairs[i].value), form, encode);
    }
    return out;
}

}  // namespace tl::convert
