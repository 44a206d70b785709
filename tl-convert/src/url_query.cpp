// JSON object to a URL query string with dotted keys.
#include <string>

#include "converters.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

namespace {

// Containers this deep below the root are written as compact JSON, not expanded.
constexpr std::size_t kMaxExpandDepth = 8;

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

// Percent-encodes as encodeURIComponent does, appending to `out`; in form
// mode a blank is "+" (the same as turning every "%20" into "+" afterwards).
void encode_query_component(std::string_view text, bool form, bool encode, std::string& out) {
    if (!encode) {
        out += text;
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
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
}

// Writes the pairs of one value as they are found, so that no list of pairs
// is built: `prefix` is the dotted key so far, grown and cut back in place.
struct QueryWriter {
    bool form;
    bool encode;
    std::string& out;
    std::string prefix;
    std::string scratch;

    // A pair; a null value stands for an empty container.
    void pair(const core::JsonValue* value) {
        if (!out.empty()) out += '&';
        encode_query_component(prefix, form, encode, out);
        out += '=';
        if (!value) return;
        if (value->is_string()) {
            encode_query_component(value->as_string(), form, encode, out);
        } else {
            scratch = query_scalar_text(*value);
            encode_query_component(scratch, form, encode, out);
        }
    }

    // Recurses at most kMaxExpandDepth levels.
    void flatten_query_pairs(const core::JsonValue& value, std::size_t depth) {
        if (value.is_object() && depth < kMaxExpandDepth) {
            if (value.size() == 0) {
                if (!prefix.empty()) pair(nullptr);
                return;
            }
            for (const core::JsonMember& m : value.members()) {
                const std::size_t mark = prefix.size();
                if (mark > 0) prefix += '.';
                prefix += m.key;
                flatten_query_pairs(m.value, depth + 1);
                prefix.resize(mark);
            }
            return;
        }
        if (value.is_array() && depth < kMaxExpandDepth) {
            if (value.size() == 0) {
                if (!prefix.empty()) pair(nullptr);
                return;
            }
            for (const core::JsonValue& item : value.items()) flatten_query_pairs(item, depth + 1);
            return;
        }
        pair(&value);
    }
};

}  // namespace

ConvertResult json_to_url_query(std::string_view input, const ConvertOptions& options) {
    const bool form = get_choice_option(options, "mode", {"query", "form"}, "query") == "form";
    const bool encode = get_bool_option(options, "encode", true);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const core::JsonValue& root = document->root();
    if (!root.is_object()) return fail(ConvertError::unsupported("JSON → Query 仅支持对象作为根节点"));

    std::string out;
    out.reserve(input.size() * 2);  // the pairs repeat their dotted keys; one reservation avoids regrowth
    QueryWriter writer{form, encode, out, {}, {}};
    writer.flatten_query_pairs(root, 0);
    return out;
}

}  // namespace tl::convert
