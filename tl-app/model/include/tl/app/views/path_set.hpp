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

#include "tl/core/value.hpp"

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

    // Room for `paths` more known paths with `step_bytes` more bytes of
    // steps, so naming a large document's containers allocates once.
    void reserve(std::size_t paths, std::size_t step_bytes);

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
    void rehash(std::size_t slots);

    // The core's large-buffer storage: expanding all of a large document
    // names millions of paths, and taking their memory one page fault at a
    // time would cost more than naming them.
    template <class T>
    using Storage = std::vector<T, core::detail::StackAllocator<T>>;

    std::basic_string<char, std::char_traits<char>, core::detail::StackAllocator<char>> steps_;
    Storage<Entry> entries_;
    Storage<std::uint8_t> marked_;
    // Open addressing over entries_ by (parent, step); a power of two long,
    // at most half full.
    Storage<Node> table_;
    std::size_t count_ = 0;
};

// The steps of a path text after its leading "$", each as its own text:
// ".a", "[0]", "[\"c d\"]". Empty (with `ok` false) when the text is no
// path.
std::vector<std::string_view> path_steps(std::string_view path, bool& ok);

}  // namespace tl::app
