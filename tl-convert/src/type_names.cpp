// Type names from JSON keys and per-run name claiming.
#include "tl/convert/type_names.hpp"

#include <algorithm>

namespace tl::convert {

namespace {

// Only ASCII letters, digits, '$' and '_' count; every other byte separates the words joined
// below.
bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_';
}

}  // namespace

std::string capitalize_first(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// Each run of name characters has its first letter raised, and the runs are joined: "user-id 2"
// gives "UserId2". A result that starts with a digit gets "Value" in front ("3d" gives "Value3d"),
// and a key with no name characters gives "Value".
std::string to_type_name(std::string_view key) {
    std::string joined;
    std::size_t i = 0;
    while (i < key.size()) {
        if (!is_name_char(key[i])) {
            ++i;  // separators and every byte of a non-ASCII character are dropped
            continue;
        }
        std::size_t end = i;
        while (end < key.size() && is_name_char(key[end])) ++end;
        joined += capitalize_first(key.substr(i, end - i));
        i = end;
    }
    if (joined.empty()) return "Value";
    if (joined[0] >= '0' && joined[0] <= '9') return "Value" + joined;
    return joined;
}

bool NameSet::contains(std::string_view name) const { return names_.find(std::string(name)) != names_.end(); }

// Returns the base itself when it is free. Otherwise it returns the base plus the lowest free
// counter, searched from 2 or from where the last claim for this base stopped: claiming "Item"
// three times gives Item, Item2, Item3.
std::string claim_type_name(std::string_view base, NameSet& names) {
    std::string candidate(base);
    if (names.names_.insert(candidate).second) return candidate;
    auto [slot, fresh] = names.next_counter_.try_emplace(std::string(base), 2);
    (void)fresh;
    for (std::uint64_t counter = slot->second;; ++counter) {
        candidate = std::string(base) + std::to_string(counter);
        if (names.names_.insert(candidate).second) {
            slot->second = counter + 1;
            return candidate;
        }
    }
}

// The linear search keeps the list in first-seen order.
void push_unique(std::vector<std::string>& list, std::string_view text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.emplace_back(text);
}

}  // namespace tl::convert
