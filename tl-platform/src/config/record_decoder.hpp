// Strict typed reading of the persisted records from a JSON value: every
// value must have the field's type and range; unknown keys are skipped and
// missing keys keep the record's defaults. A record may also be given as an
// array of its values in key order.
#pragma once

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/core/value.hpp"

namespace tl::platform::detail {

// How a value is named in error messages: "null", "boolean `true`",
// "integer `3`", "floating point `2.5`", "string \"x\"", "sequence", "map".
std::string describe_value(const core::JsonValue& value);

bool decode_bool(const core::JsonValue& value, bool& out, std::string& error);
bool decode_string(const core::JsonValue& value, std::string& out, std::string& error);
bool decode_string_list(const core::JsonValue& value, std::vector<std::string>& out, std::string& error);
// An unsigned integer no larger than `max`, named `type_name` in errors.
bool decode_unsigned(const core::JsonValue& value, std::uint64_t max, std::string_view type_name, std::uint64_t& out,
                     std::string& error);
// Any JSON number within the range of a 32-bit float.
bool decode_f32(const core::JsonValue& value, float& out, std::string& error);
// null or a 32-bit float.
bool decode_optional_f32(const core::JsonValue& value, std::optional<float>& out, std::string& error);

template <class Record>
struct FieldSpec {
    std::string_view key;
    bool (*decode)(const core::JsonValue& value, Record& out, std::string& error);
};

template <class Record, std::size_t N>
bool decode_record(const core::JsonValue& value, std::string_view struct_name,
                   const std::array<FieldSpec<Record>, N>& fields, Record& out, std::string& error) {
    if (value.is_object()) {
        for (const auto& member : value.members()) {
            for (const auto& field : fields) {
                if (field.key != member.key) continue;
                if (!field.decode(member.value, out, error)) {
                    error += fmt::format(" in \"{}\"", field.key);
                    return false;
                }
                break;
            }
        }
        return true;
    }
    if (value.is_array()) {
        const auto items = value.items();
        if (items.size() > N) {
            error = fmt::format("invalid length {}, expected {} with {} elements", items.size(), struct_name, N);
            return false;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!fields[i].decode(items[i], out, error)) {
                error += fmt::format(" in \"{}\"", fields[i].key);
                return false;
            }
        }
        return true;
    }
    error = fmt::format("invalid type: {}, expected {}", describe_value(value), struct_name);
    return false;
}

}  // namespace tl::platform::detail
