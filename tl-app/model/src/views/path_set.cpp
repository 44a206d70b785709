/*
 * Stores JSON paths as a tree of nodes: each node is a parent index plus the text of one step,
 * found through an open-addressing hash table with linear probing. Node 0 is the root "$" and
 * kNone marks empty slots and missing nodes. add interns a node, while insert and erase switch a
 * per-node mark that makes the set, and count_ counts the marked nodes. The table size stays a
 * power of two and at least twice the node count.
 */
#include "tl/app/views/path_set.hpp"

#include "tl/base/text_hash.hpp"

namespace tl::app {

namespace {

// This must be a power of two for the slot mask.
constexpr std::size_t kInitialSlots = 64;

std::size_t hash_step(PathSet::Node parent, std::string_view step) {
    const std::size_t h = static_cast<std::size_t>(hash_text(step));
    // Mixing the parent in sends equal steps under different parents to different slots.
    return h ^ (static_cast<std::size_t>(parent) * 0x9E3779B97F4A7C15ULL);
}

}  // namespace

PathSet::PathSet() { clear(); }

void PathSet::clear() {
    // Forgetting millions of paths gives their memory back.
    steps_ = {};
    // The root is entry 0 and is never placed in the table.
    entries_ = Storage<Entry>(1, Entry{0, 0, kNone});  // the root, "$"
    marked_ = Storage<std::uint8_t>(1, 0);
    table_ = Storage<Node>(kInitialSlots, kNone);
    count_ = 0;
}

std::size_t PathSet::slot_of(Node parent, std::string_view step) const {
    // The mask needs a table size that is a power of two.
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = hash_step(parent, step) & mask;
    // Probing ends at the matching node's slot or at the empty slot where it would go; with the
    // table at most half full, an empty slot always exists.
    while (table_[slot] != kNone) {
        const Entry& entry = entries_[table_[slot]];
        if (entry.parent == parent && step_of(entry) == step) return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

PathSet::Node PathSet::find(Node parent, std::string_view step) const {
    // A kNone parent passes kNone on, so a path that breaks at one step stays kNone to its end.
    if (parent == kNone) return kNone;
    return table_[slot_of(parent, step)];
}

void PathSet::reserve(std::size_t paths, std::size_t step_bytes) {
    entries_.reserve(entries_.size() + paths);
    marked_.reserve(marked_.size() + paths);
    steps_.reserve(steps_.size() + step_bytes);
    std::size_t slots = table_.size();
    while ((entries_.size() + paths) * 2 > slots) slots *= 2;
    if (slots > table_.size()) rehash(slots);
}

PathSet::Node PathSet::add(Node parent, std::string_view step) {
    std::size_t slot = slot_of(parent, step);
    if (table_[slot] != kNone) return table_[slot];
    // Keeps the table at most half full.
    if ((entries_.size() + 1) * 2 > table_.size()) {
        grow();
        // The slot is found again because growing changed the mask.
        slot = slot_of(parent, step);
    }
    const Node node = static_cast<Node>(entries_.size());
    // A step is kept as an offset and length into steps_, so it stays valid when steps_
    // reallocates.
    entries_.push_back(Entry{steps_.size(), static_cast<std::uint32_t>(step.size()), parent});
    steps_.append(step);
    marked_.push_back(0);
    table_[slot] = node;
    return node;
}

void PathSet::grow() { rehash(table_.size() * 2); }

void PathSet::rehash(std::size_t slots) {
    Storage<Node> bigger(slots, kNone);
    // After the swap, table_ is the new empty table and bigger holds the old one.
    bigger.swap(table_);
    const std::size_t mask = table_.size() - 1;
    // Starting at 1 leaves the root out of the table.
    for (Node node = 1; node < entries_.size(); ++node) {
        const Entry& entry = entries_[node];
        std::size_t slot = hash_step(entry.parent, step_of(entry)) & mask;
        while (table_[slot] != kNone) slot = (slot + 1) & mask;
        table_[slot] = node;
    }
}

void PathSet::insert(Node node) {
    // Repeated inserts or erases leave the count unchanged.
    if (node == kNone || marked_[node]) return;
    marked_[node] = 1;
    ++count_;
}

void PathSet::erase(Node node) {
    if (node == kNone || !marked_[node]) return;
    marked_[node] = 0;
    --count_;
}

PathSet::Node PathSet::find_path(std::string_view path) const {
    bool ok = false;
    const std::vector<std::string_view> steps = path_steps(path, ok);
    // A malformed path gives kNone.
    if (!ok) return kNone;
    Node node = kRoot;
    for (std::string_view step : steps) node = find(node, step);
    return node;
}

bool PathSet::contains(std::string_view path) const { return contains(find_path(path)); }

// Splits "$.a[0][\"b c\"]" into ".a", "[0]" and "[\"b c\"]", keeping each step's delimiters so
// they match the steps as stored.
std::vector<std::string_view> path_steps(std::string_view path, bool& ok) {
    std::vector<std::string_view> steps;
    ok = false;
    // The path must start with '$'; "$" alone gives no steps and ok true.
    if (path.empty() || path[0] != '$') return steps;
    std::size_t at = 1;
    while (at < path.size()) {
        const std::size_t begin = at;
        if (path[at] == '.') {
            ++at;
            while (at < path.size() && path[at] != '.' && path[at] != '[') ++at;
        } else if (path[at] == '[' && at + 1 < path.size() && path[at + 1] == '"') {
            at += 2;
            while (at < path.size() && path[at] != '"') at += path[at] == '\\' ? 2 : 1;
            // A quoted step must close with "\"]"; a backslash skips the character after it.
            if (at + 1 >= path.size() || path[at + 1] != ']') return {};
            at += 2;
        } else if (path[at] == '[') {
            while (at < path.size() && path[at] != ']') ++at;
            if (at == path.size()) return {};
            ++at;
        } else {
            // Any other character fails the whole path, returning no steps with ok false.
            return {};
        }
        steps.push_back(path.substr(begin, at - begin));
    }
    ok = true;
    return steps;
}

}  // namespace tl::app
