// Naming helpers shared by the code generators: type names from JSON keys,
// names made unique within one generation run, and small lists of distinct texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tl/base/text_hash.hpp"

namespace tl::convert {

// A key as a type name: the runs of A-Z, a-z, 0-9, "$" and "_" with their first
// letters capitalised and joined; "Value" when nothing is left, and "Value"
// before a name that would begin with a digit (user-name -> UserName, 2fa -> Value2fa).
std::string to_type_name(std::string_view key);

// The first character, when it is a-z, in upper case; the rest unchanged.
std::string capitalize_first(std::string_view text);

// The names claimed in one generation run (or in one struct or class).
class NameSet {
public:
    bool contains(std::string_view name) const;
    void reserve(std::size_t count) { names_.reserve(count); }

private:
    friend std::string claim_type_name(std::string_view base, NameSet& names);
    // The names come from the input's keys: hashed with the keyed text
    // hash, so crafted keys cannot pile into one bucket.
    std::unordered_set<std::string, TextHash> names_;
    // The counter to try next for a base; every lower counter is known taken,
    // so repeated claims of one base do not rescan the whole series.
    std::unordered_map<std::string, std::uint64_t, TextHash> next_counter_;
};

// The base when it is free, else the base followed by 2, 3, ... (the first
// free one); the result is added to the set.
std::string claim_type_name(std::string_view base, NameSet& names);

// Appends the text unless the list already holds it.
void push_unique(std::vector<std::string>& list, std::string_view text);

}  // namespace tl::convert
