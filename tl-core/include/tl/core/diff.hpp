// The structural diff of two JSON documents. Pure; no recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/core/format.hpp"
#include "tl/core/value.hpp"

namespace tl::core {

enum class DiffKind : std::uint8_t { Added, Removed, Changed };

// "Added", "Removed" or "Changed".
std::string_view diff_kind_name(DiffKind kind);

struct DiffEntry {
    // "" for the documents themselves, else keys and indices joined by ".".
    std::string path;
    std::optional<JsonValue> before;  // absent for Added
    std::optional<JsonValue> after;   // absent for Removed
    DiffKind kind = DiffKind::Changed;
    // Keeps the documents that `before` and `after` point into alive, so an
    // entry owns its values however long it is kept.
    std::shared_ptr<const void> storage;
};

// Parses both texts strictly (the left first; its failure is returned without
// reading the right) and lists their differences in walk order.
Result<std::vector<DiffEntry>, CoreError> diff_json(std::string_view left, std::string_view right);

// Appends the differences between two values below `path`. `storage` is put
// into every entry; pass the owner of the values' documents.
void diff_values(const JsonValue& left, const JsonValue& right, std::string_view path, std::vector<DiffEntry>& out,
                 std::shared_ptr<const void> storage = {});

// Deep equality: numbers by their 64-bit float reading when both are finite,
// else by text; strings by bytes; objects regardless of member order.
bool json_values_equal(const JsonValue& a, const JsonValue& b);

}  // namespace tl::core
