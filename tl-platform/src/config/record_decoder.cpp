/*
 * Implements the field decoders that decode_record calls. Each one checks a JSON value against the
 * field's type, writes `out` only on success, and otherwise fills `error` with a message that
 * names the value through describe_value. Numbers are judged by their source text (number_text)
 * rather than a converted double. That is how integers are told apart from floats, and how range
 * checks see the exact digits.
 */
#include "record_decoder.hpp"

#include <charconv>
#include <cmath>

namespace tl::platform::detail {

namespace {

// A number counts as an integer only when its text has no '.', 'e' or 'E', so "3.0" and "1e2" are
// rejected where an integer is expected.
bool is_integer_text(std::string_view text) { return text.find_first_of(".eE") == std::string_view::npos; }

}  // namespace

std::string describe_value(const core::JsonValue& value) {
    switch (value.type()) {
        case core::JsonType::Null: return "null";
        case core::JsonType::Boolean: return fmt::format("boolean `{}`", value.as_bool() ? "true" : "false");
        case core::JsonType::Number:
            return fmt::format("{} `{}`", is_integer_text(value.number_text()) ? "integer" : "floating point",
                               value.number_text());
        case core::JsonType::String: return fmt::format("string \"{}\"", value.as_string());
        case core::JsonType::Array: return "sequence";
        case core::JsonType::Object: return "map";
    }
    return "value";
}

bool decode_bool(const core::JsonValue& value, bool& out, std::string& error) {
    if (!value.is_bool()) {
        error = fmt::format("invalid type: {}, expected a boolean", describe_value(value));
        return false;
    }
    out = value.as_bool();
    return true;
}

bool decode_string(const core::JsonValue& value, std::string& out, std::string& error) {
    if (!value.is_string()) {
        error = fmt::format("invalid type: {}, expected a string", describe_value(value));
        return false;
    }
    out = std::string(value.as_string());
    return true;
}

bool decode_string_list(const core::JsonValue& value, std::vector<std::string>& out, std::string& error) {
    if (!value.is_array()) {
        error = fmt::format("invalid type: {}, expected a sequence", describe_value(value));
        return false;
    }
    std::vector<std::string> list;
    // The whole list is built apart and moved into `out` only at the end, so a non-string item
    // such as ["a", 1] leaves `out` unchanged.
    list.reserve(value.items().size());
    for (const auto& item : value.items()) {
        std::string text;
        if (!decode_string(item, text, error)) return false;
        list.push_back(std::move(text));
    }
    out = std::move(list);
    return true;
}

bool decode_unsigned(const core::JsonValue& value, std::uint64_t max, std::string_view type_name, std::uint64_t& out,
                     std::string& error) {
    const std::string_view text = value.number_text();
    // Example: tabSize "2.0" fails here with "invalid type: floating point `2.0`, expected u8".
    if (!value.is_number() || !is_integer_text(text)) {
        error = fmt::format("invalid type: {}, expected {}", describe_value(value), type_name);
        return false;
    }
    const auto out_of_range = [&] {
        error = fmt::format("invalid value: integer `{}`, expected {}", text, type_name);
        return false;
    };
    // std::from_chars takes no minus sign for unsigned types, so signs are handled here: "-0" and
    // "-000" give 0, while "-1" is out of range.
    if (!text.empty() && text[0] == '-') {
        // Only a negative zero is a valid unsigned value.
        if (text.find_first_not_of("0", 1) != std::string_view::npos) return out_of_range();
        out = 0;
        return true;
    }
    std::uint64_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Both overflow past 64 bits ("18446744073709551616" sets ec) and a value above `max` ("256"
    // for u8) give "invalid value: integer `256`, expected u8".
    if (ec != std::errc() || end != text.data() + text.size() || parsed > max) return out_of_range();
    out = parsed;
    return true;
}

bool decode_f32(const core::JsonValue& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = fmt::format("invalid type: {}, expected f32", describe_value(value));
        return false;
    }
    const std::string_view text = value.number_text();
    double parsed = 0;
    // The text is parsed as a double and then narrowed. "1e39" fits a double but becomes infinite
    // as a float and is rejected below, while "1e-50" narrows to 0 and is accepted.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc::result_out_of_range &&
        (text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos)) {
        // Too small for any float: zero, as a decimal reading gives.
        parsed = text[0] == '-' ? -0.0 : 0.0;
        ec = std::errc();
    }
    const auto narrowed = static_cast<float>(parsed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(narrowed)) {
        error = fmt::format("invalid value: {}, expected f32", describe_value(value));
        return false;
    }
    out = narrowed;
    return true;
}

// null clears the option, so "x": null means no stored position.
bool decode_optional_f32(const core::JsonValue& value, std::optional<float>& out, std::string& error) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    float number = 0;
    if (!decode_f32(value, number, error)) return false;
    out = number;
    return true;
}

}  // namespace tl::platform::detail
