// The structural diff of two JSON documents. Pure; no recursion.
//
// A diff is bounded: past kDiffMaxEntries differences or kDiffMaxPathNodes
// path steps it fails with "difference limit exceeded" (CoreError
// DiffLimit), so that two documents of 64 MiB can neither hold the caller
// for long nor take memory beyond a few times their size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/core/format.hpp"
#include "tl/core/value.hpp"
#include "tl/core/writer.hpp"

namespace tl::core {

enum class DiffKind : std::uint8_t { Added, Removed, Changed };

// "Added", "Removed" or "Changed".
std::string_view diff_kind_name(DiffKind kind);

// What the entries of one diff share: the documents their values point into
// and the tree of their paths (defined in the diff's source).
struct DiffStorage;

// The path tree's node of an entry at the path the walk started from.
inline constexpr std::size_t kDiffBasePath = static_cast<std::size_t>(-1);

// The most differences one diff lists.
inline constexpr std::size_t kDiffMaxEntries = 1'000'000;
// The most nodes of its path tree: one per container above a difference
// that no earlier entry's path passed through, and one per entry. Deep
// documents with a difference at the bottom of each branch pass this long
// before the entries' bound.
inline constexpr std::size_t kDiffMaxPathNodes = 10'000'000;

struct DiffLimits {
    std::size_t max_entries = kDiffMaxEntries;
    std::size_t max_path_nodes = kDiffMaxPathNodes;
};

struct DiffEntry {
    // Where the difference is: a node of the path tree in `storage`, whose
    // parents are the containers above it. Entries share their prefixes, so
    // a diff takes memory in proportion to its documents and entries however
    // long the keys are; diff_path_text spells a path out when it is shown or
    // copied.
    std::size_t path = kDiffBasePath;
    std::optional<JsonValue> before;  // absent for Added
    std::optional<JsonValue> after;   // absent for Removed
    DiffKind kind = DiffKind::Changed;
    // Keeps the documents that `before`, `after` and the path's keys point
    // into alive, with the path tree, so an entry owns its values however
    // long it is kept.
    std::shared_ptr<const DiffStorage> storage;
};

// The path text: "" for the documents themselves, else keys and indices
// joined by "." (keys as they are, so "a.b" may name the member "a.b" or the
// member "b" of "a").
std::string diff_path_text(const DiffEntry& entry);
// The same cut after `max_chars` characters, built no further than that.
TextPrefix diff_path_prefix(const DiffEntry& entry, std::size_t max_chars);

// Parses both texts strictly (the left first; its failure is returned without
// reading the right) and lists their differences in walk order; fails with
// DiffLimit past the bounds above.
Result<std::vector<DiffEntry>, CoreError> diff_json(std::string_view left, std::string_view right);

// Appends the differences between two values below `path`. `documents` is
// kept by every entry; pass the owner of the values' documents. Fails with
// DiffLimit as soon as the entries of this call or their path nodes would
// pass `limits`; `out` then holds the entries found so far, which the caller
// drops.
Result<void, CoreError> diff_values(const JsonValue& left, const JsonValue& right, std::string_view path,
                                    std::vector<DiffEntry>& out, std::shared_ptr<const void> documents = {},
                                    DiffLimits limits = {});

// Deep equality: numbers by their 64-bit float reading when both are finite,
// else by text; strings by bytes; objects regardless of member order.
bool json_values_equal(const JsonValue& a, const JsonValue& b);

}  // namespace tl::core
