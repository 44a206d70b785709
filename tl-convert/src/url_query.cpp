// JSON object to a URL query string with dotted keys.
#include <array>
#include <string>

#include "converters.hpp"
#include "option_specs.hpp"
#include "tl/base/ascii.hpp"
#include "tl/base/memory.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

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

// The characters encodeURIComponent leaves alone.
constexpr std::array<bool, 256> kUnreserved = [] {
    std::array<bool, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    for (unsigned char c : std::string_view("!'()*-._~")) table[c] = true;
    return table;
}();

// Percent-encodes as encodeURIComponent does, appending to `out`; in form
// mode a blank is "+" (the same as turning every "%20" into "+" afterwards).
void encode_query_component(std::string_view text, bool form, bool encode, std::string& out) {
    if (!encode) {
        out += text;
        return;
    }
    // Written through a pointer into room for the longest result (three
    // characters a byte), then cut to what was written: one size change per
    // text instead of an append per run of plain characters.
    const std::size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* p = out.data() + start;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (kUnreserved[c]) {
            *p++ = ch;
        } else if (form && c == ' ') {
            *p++ = '+';
        } else {
            p[0] = '%';
            p[1] = ascii::hex_digit_upper(c >> 4);
            p[2] = ascii::hex_digit_upper(c);
            p += 3;
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Length of encode_query_component(text).
std::uint64_t encoded_size(std::string_view text, bool form, bool encode) {
    if (!encode) return text.size();
    std::uint64_t size = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        size += kUnreserved[c] || (form && c == ' ') ? 1 : 3;
    }
    return size;
}

// Writes the pairs of one value as they are found, so that no list of pairs
// is built. The dotted key is kept already encoded, grown and cut back in
// place: encoding works character by character and leaves "." alone, so the
// encoded key is the encoded parent key, ".", and the encoded member key.
//
// Keys repeat for every element of an array, so a long key over a long array
// can print far more than the output limit. Past the limit the writer only
// counts, and the caller refuses the output with its exact size.
struct QueryWriter {
    bool form;
    bool encode;
    std::string& out;
    std::string prefix;  // encoded
    std::string scratch;
    std::uint64_t dropped = 0;  // bytes counted, not kept, past the limit
    bool any_pair = false;

    std::uint64_t size() const { return out.size() + dropped; }

    // A pair; a null value stands for an empty container.
    void pair(const core::JsonValue* value) {
        if (out.size() > kMaxOutputBytes) {
            // Over the limit: from here on only count, so that neither memory
            // nor time grows with the text that will be refused anyway.
            dropped += out.size();
            out.clear();
            out.shrink_to_fit();
        }
        if (dropped > 0) {
            dropped += (any_pair ? 1 : 0) + prefix.size() + 1;
            if (value) dropped += encoded_value_size(*value);
            return;
        }
        // Grow with the huge-page hint kept (a long value may still grow the
        // buffer the ordinary way; that is only slower).
        if (out.size() + prefix.size() + 64 > out.capacity()) memory::reserve_large(out, out.capacity());
        if (any_pair) out += '&';
        any_pair = true;
        out += prefix;
        out += '=';
        if (!value) return;
        if (value->is_string()) {
            encode_query_component(value->as_string(), form, encode, out);
        } else if (value->is_number()) {
            scratch.clear();
            append_number_text(value->number_text(), scratch);
            encode_query_component(scratch, form, encode, out);
        } else {
            scratch = query_scalar_text(*value);
            encode_query_component(scratch, form, encode, out);
        }
    }

    std::uint64_t encoded_value_size(const core::JsonValue& value) {
        if (value.is_string()) return encoded_size(value.as_string(), form, encode);
        scratch = query_scalar_text(value);
        return encoded_size(scratch, form, encode);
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
                encode_query_component(m.key, form, encode, prefix);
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
    const bool form = read_choice(options, kQueryModeOption) == kFormMode;
    const bool encode = read_bool(options, kQueryEncode);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const core::JsonValue& root = document->root();
    if (!root.is_object()) return fail(ConvertError::unsupported("JSON → Query 仅支持对象作为根节点"));

    std::string out;
    // The pairs repeat their dotted keys, so the text is usually longer than the input.
    memory::reserve_large(out, input.size() * 3 + 4096);
    QueryWriter writer{form, encode, out, {}, {}, 0, false};
    writer.flatten_query_pairs(root, 0);
    if (writer.size() > kMaxOutputBytes) return fail(ConvertError::output_too_large(writer.size(), kMaxOutputBytes));
    return out;
}

}  // namespace tl::convert
