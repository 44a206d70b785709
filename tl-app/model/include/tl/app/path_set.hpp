// A set of document paths ("$", "$.a", "$[0]", "$[\"c d\"]"), stored as a
// tree of path steps: every path shares its parent's entry, so naming every
// container of a 100,000-level document costs one step each, not the
// 100,000 full path texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl::app {

class PathSet {
public:
    // A path known to the set (in it or not); the root path "$" is always
    // known. Entries stay valid until clear().
    using Node = std::uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr Node kNone = 0xFFFF'FFFF;

    PathSet();

    // The path `parent` followed by `step` (".a", "[0]", "[\"c d\"]"), or
    // kNone when the set knows no such path (nor anything below it).
    Node find(Node parent, std::string_view step) const;
    // The same, made known when missing.
    Node add(Node parent, std::string_view step);

    bool contains(Node node) const { return node != kNone && marked_[node]; }
    void insert(Node node);
    void erase(Node node);
    // Whether a path text is in the set.
    bool contains(std::string_view path) const;
    // The node of a path text, or kNone.
    Node find_path(std::string_view path) const;

    // Paths in the set.
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Forgets every path, known or in the set.
    void clear();

private:
    struct Entry {
        std::uint64_t offset;  // the step's bytes in steps_
        std::uint32_t length;
        Node parent;
    };
    std::size_t slot_of(Node parent, std::string_view step) const;
    std::string_view step_of(const Entry& entry) const { return {steps_.data() + entry.offset, entry.length}; }
    void grow();

    std::string steps_;
    std::vector<Entry> entries_;
    std::vector<bool> marked_;
    // Open addressing over entries_ by (parent, step); a power of two long.
    std::vector<Node> table_;
    std::size_t count_ = 0;
};

// The steps of a path text after its leading "$", each as its own text:
// ".a", "[0]", "[\"c d\"]". Empty (with `ok` false) when the text is no
// path.
std::vector<std::string_view> path_steps(std::string_view path, bool& ok);

}  // namespace tl::app
