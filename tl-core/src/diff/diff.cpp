// The structural diff: a depth-first walk with an explicit stack, so entries
// of a member come before those of the next member.
#include "tl/core/diff.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "text/bounded_text.hpp"
#include "tl/base/text_hash.hpp"

namespace tl::core {

std::string_view diff_kind_name(DiffKind kind) {
    switch (kind) {
        case DiffKind::Added: return "Added";
        case DiffKind::Removed: return "Removed";
        case DiffKind::Changed: return "Changed";
    }
    return "Changed";
}

namespace {

// True when a number text that is out of the double range is so by being
// too small: its value lies below 1 (the first significant digit sits after
// the decimal point), so it rounds to zero rather than to an infinity.
bool below_one(std::string_view text) {
    std::size_t i = 0;
    std::int64_t integer_digits = 0;  // significant digits before the point
    std::int64_t leading_zeros = 0;   // zeros after the point before the first other digit
    bool significant = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (text[i] != '0') significant = true;
        if (significant) ++integer_digits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (text[i] != '0') significant = true;
            if (!significant) ++leading_zeros;
        }
    }
    if (!significant) return false;
    std::int64_t exponent = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), std::int64_t{1} << 40);
        if (negative) exponent = -exponent;
    }
    // The decimal exponent of the first significant digit.
    std::int64_t magnitude = integer_digits > 0 ? integer_digits - 1 + exponent : exponent - leading_zeros - 1;
    return magnitude < 0;
}

// Reads a number text as a finite double; false when it is not one. A value
// too small for a double reads as zero, as IEEE rounding gives it.
bool finite_number(std::string_view text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    if (ec == std::errc::result_out_of_range && ptr == last && below_one(text)) {
        out = text.starts_with('-') ? -0.0 : 0.0;
        return true;
    }
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

bool numbers_equal(std::string_view a, std::string_view b) {
    double x = 0, y = 0;
    if (finite_number(a, x) && finite_number(b, y)) return x == y;
    return a == b;
}

bool scalars_equal(const JsonValue& a, const JsonValue& b) {
    switch (a.type()) {
        case JsonType::Null: return true;
        case JsonType::Boolean: return a.as_bool() == b.as_bool();
        case JsonType::Number: return numbers_equal(a.number_text(), b.number_text());
        case JsonType::String: return a.as_string() == b.as_string();
        default: return false;
    }
}

// Finds members by key: a scan for small objects, a hash index for large ones.
class MemberIndex {
public:
    explicit MemberIndex(const JsonValue& object) : members_(object.members()) {
        if (members_.size() > kScanLimit) {
            index_.reserve(members_.size());
            for (const JsonMember& m : members_) index_.emplace(m.key, &m.value);
        }
    }
    const JsonValue* find(std::string_view key) const {
        if (members_.size() <= kScanLimit) {
            for (const JsonMember& m : members_)
                if (m.key == key) return &m.value;
            return nullptr;
        }
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }

private:
    static constexpr std::size_t kScanLimit = 8;
    std::span<const JsonMember> members_;
    std::unordered_map<std::string_view, const JsonValue*, TextHash> index_;
};

// True when both objects have the same keys in the same order, as two
// versions of one document mostly do: comparing the keys costs less than
// hashing them into two indexes.
bool same_keys_in_order(const JsonValue& left, const JsonValue& right) {
    auto ls = left.members();
    auto rs = right.members();
    if (ls.size() != rs.size()) return false;
    for (std::size_t i = 0; i < ls.size(); ++i)
        if (ls[i].key != rs[i].key) return false;
    return true;
}

}  // namespace

bool json_values_equal(const JsonValue& a, const JsonValue& b) {
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->type() != y->type()) return false;
        if (x->is_array()) {
            if (x->size() != y->size()) return false;
            auto xs = x->items();
            auto ys = y->items();
            for (std::size_t i = 0; i < xs.size(); ++i) pending.push_back({&xs[i], &ys[i]});
        } else if (x->is_object()) {
            if (x->size() != y->size()) return false;
            MemberIndex index(*y);
            for (const JsonMember& m : x->members()) {
                const JsonValue* other = index.find(m.key);
                if (!other) return false;
                pending.push_back({&m.value, other});
            }
        } else if (!scalars_equal(*x, *y)) {
            return false;
        }
    }
    return true;
}

// One step of a path below its parent node: a member's key (a view into the
// documents) or an element's index. Sixteen bytes: a diff may build ten
// million of them.
struct DiffPathNode {
    static constexpr std::uint32_t kNoParent = 0xFFFFFFFF;  // below the walk's start

    const char* key;                // null for an element
    std::uint32_t parent;           // a node index, or kNoParent
    std::uint32_t length_or_index;  // the key's length, or the element's index

    bool is_index() const { return key == nullptr; }
    std::string_view key_text() const { return {key, length_or_index}; }
};

// The path tree's nodes, in blocks that never move: a vector that doubled
// its way to ten million nodes would copy them all twice over into fresh
// memory, which costs more than building them.
class DiffPathNodes {
public:
    std::size_t size() const { return size_; }
    const DiffPathNode& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    void push_back(const DiffPathNode& node) {
        if (size_ % kBlock == 0) blocks_.push_back(std::make_unique_for_overwrite<DiffPathNode[]>(kBlock));
        blocks_.back()[size_ % kBlock] = node;
        ++size_;
    }

private:
    static constexpr std::size_t kBlock = 4096;
    std::vector<std::unique_ptr<DiffPathNode[]>> blocks_;
    std::size_t size_ = 0;
};

struct DiffStorage {
    std::shared_ptr<const void> documents;
    std::string base;  // the path the walk started from
    DiffPathNodes nodes;
};

namespace {

// Calls emit(piece) for the pieces of a path's text in order, until it
// returns false.
template <class Emit>
void spell_path(const DiffEntry& entry, Emit emit) {
    if (!entry.storage) return;
    const DiffStorage& storage = *entry.storage;
    std::vector<const DiffPathNode*> steps;
    if (entry.path != kDiffBasePath) {
        for (std::uint32_t n = static_cast<std::uint32_t>(entry.path); n != DiffPathNode::kNoParent;
             n = storage.nodes[n].parent)
            steps.push_back(&storage.nodes[n]);
    }
    if (!emit(std::string_view(storage.base))) return;
    // Below the start every step follows a dot, except a first step below
    // the documents themselves (the empty start).
    char digits[24];
    for (std::size_t i = steps.size(); i-- > 0;) {
        const DiffPathNode& step = *steps[i];
        if ((i + 1 < steps.size() || !storage.base.empty()) && !emit(std::string_view("."))) return;
        std::string_view piece;
        if (step.is_index()) {
            auto [end, ec] = std::to_chars(digits, digits + sizeof digits, step.length_or_index);
            (void)ec;
            piece = std::string_view(digits, static_cast<std::size_t>(end - digits));
        } else {
            piece = step.key_text();
        }
        if (!emit(piece)) return;
    }
}

}  // namespace

std::string diff_path_text(const DiffEntry& entry) {
    std::string text;
    spell_path(entry, [&](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

TextPrefix diff_path_prefix(const DiffEntry& entry, std::size_t max_chars) {
    text::BoundedText text(max_chars);
    spell_path(entry, [&](std::string_view piece) {
        text.append(piece);
        return !text.full();
    });
    return std::move(text).finish();
}

Result<void, CoreError> diff_values(const JsonValue& left, const JsonValue& right, std::string_view path,
                                    std::vector<DiffEntry>& out, std::shared_ptr<const void> documents,
                                    DiffLimits limits) {
    auto storage = std::make_shared<DiffStorage>();
    storage->documents = std::move(documents);
    storage->base = std::string(path);
    DiffPathNodes& nodes = storage->nodes;
    // Node indices are 32-bit; the bound keeps them there.
    limits.max_path_nodes = std::min<std::size_t>(limits.max_path_nodes, DiffPathNode::kNoParent);
    std::size_t entries = 0;
    bool exceeded = false;

    // The step from a frame's parent to it, or from the top frame to the
    // child being compared: a key, or an index when `key` is null.
    struct Step {
        const char* key = nullptr;
        std::uint32_t length_or_index = 0;

        static Step of_key(std::string_view k) {
            return {k.data() ? k.data() : "", static_cast<std::uint32_t>(k.size())};
        }
        static Step of_index(std::size_t i) { return {nullptr, static_cast<std::uint32_t>(i)}; }
    };
    struct Frame {
        JsonValue left;
        JsonValue right;
        // The step from the parent frame to this one, and its node once an
        // entry below needed it (the walk's start has none: kNoParent).
        Step step;
        std::uint32_t node = DiffPathNode::kNoParent;
        bool has_node = false;
        std::size_t next = 0;
        bool right_phase = false;  // objects: walking the right's extra members
        // Objects whose keys stand in the same order pair their members by
        // position; the others find them through the indexes.
        bool same_keys = false;
        std::unique_ptr<MemberIndex> left_index;
        std::unique_ptr<MemberIndex> right_index;
    };
    std::vector<Frame> stack;

    auto add_node = [&](std::uint32_t parent, Step step) {
        if (nodes.size() >= limits.max_path_nodes) {
            exceeded = true;
            return DiffPathNode::kNoParent;
        }
        nodes.push_back({step.key, parent, step.length_or_index});
        return static_cast<std::uint32_t>(nodes.size() - 1);
    };
    // The node of the top frame: frames without one (no entry below them yet)
    // get theirs now, so containers without differences cost no node.
    auto top_node = [&]() {
        std::size_t first = stack.size();
        while (first > 0 && !stack[first - 1].has_node) --first;
        for (std::size_t i = first; i < stack.size() && !exceeded; ++i) {
            Frame& f = stack[i];
            f.node = add_node(stack[i - 1].node, f.step);
            f.has_node = true;
        }
        return stack.back().node;
    };
    auto entry = [&](const Step* step, std::optional<JsonValue> before, std::optional<JsonValue> after, DiffKind kind) {
        if (++entries > limits.max_entries) {
            exceeded = true;
            return;
        }
        std::size_t node = kDiffBasePath;
        if (step) {
            const std::uint32_t parent = top_node();
            if (exceeded) return;
            node = add_node(parent, *step);
            if (exceeded) return;
        }
        out.push_back(DiffEntry{node, before, after, kind, storage});
    };

    // Compares two values at the child `step` of the top frame (or at the
    // start): an entry for scalars and type changes, a new frame for two
    // containers of one type.
    auto visit = [&](const JsonValue& l, const JsonValue& r, const Step* step) {
        if (l.type() != r.type()) {
            entry(step, l, r, DiffKind::Changed);
        } else if (l.is_container()) {
            Frame frame;
            frame.left = l;
            frame.right = r;
            if (step) {
                frame.step = *step;
            } else {
                frame.has_node = true;  // the start: kNoParent
            }
            if (l.is_object()) {
                frame.same_keys = same_keys_in_order(l, r);
                if (!frame.same_keys) {
                    frame.left_index = std::make_unique<MemberIndex>(l);
                    frame.right_index = std::make_unique<MemberIndex>(r);
                }
            }
            stack.push_back(std::move(frame));
        } else if (!scalars_equal(l, r)) {
            entry(step, l, r, DiffKind::Changed);
        }
    };

    visit(left, right, nullptr);
    while (!stack.empty() && !exceeded) {
        Frame& top = stack.back();
        if (top.left.is_array()) {
            auto ls = top.left.items();
            auto rs = top.right.items();
            const std::size_t i = top.next;
            if (i >= std::max(ls.size(), rs.size())) {
                stack.pop_back();
                continue;
            }
            ++top.next;
            const Step step = Step::of_index(i);
            if (i < ls.size() && i < rs.size()) {
                JsonValue l = ls[i], r = rs[i];
                visit(l, r, &step);  // may grow the stack: `top` is not used after
            } else if (i < rs.size()) {
                entry(&step, std::nullopt, rs[i], DiffKind::Added);
            } else {
                entry(&step, ls[i], std::nullopt, DiffKind::Removed);
            }
            continue;
        }
        if (!top.right_phase) {
            auto ms = top.left.members();
            if (top.next == ms.size()) {
                if (top.same_keys) {
                    stack.pop_back();  // the right has no other members
                    continue;
                }
                top.right_phase = true;
                top.next = 0;
                continue;
            }
            const std::size_t i = top.next++;
            const JsonMember& m = ms[i];
            const Step step = Step::of_key(m.key);
            const JsonValue* other = top.same_keys ? &top.right.members()[i].value : top.right_index->find(m.key);
            if (other) {
                JsonValue l = m.value, r = *other;
                visit(l, r, &step);
            } else {
                entry(&step, m.value, std::nullopt, DiffKind::Removed);
            }
            continue;
        }
        auto ms = top.right.members();
        if (top.next == ms.size()) {
            stack.pop_back();
            continue;
        }
        const JsonMember& m = ms[top.next++];
        if (!top.left_index->find(m.key)) {
            const Step step = Step::of_key(m.key);
            entry(&step, std::nullopt, m.value, DiffKind::Added);
        }
    }
    if (exceeded) return fail(CoreError::diff_limit());
    return {};
}

Result<std::vector<DiffEntry>, CoreError> diff_json(std::string_view left, std::string_view right) {
    struct Documents {
        JsonDocument left;
        JsonDocument right;
    };
    auto l = parse_json(left);
    if (!l) return fail(CoreError::from_parse(std::move(l).error()));
    auto r = parse_json(right);
    if (!r) return fail(CoreError::from_parse(std::move(r).error()));
    auto docs = std::make_shared<Documents>(Documents{std::move(*l), std::move(*r)});
    // Room for every entry the diff may list at once: a vector that doubled
    // its way to a million entries would move them all again and again into
    // fresh memory, which costs more than making them. Each entry stands for
    // a value of its own, and a value takes two bytes of text at least, so
    // short texts reserve little; what is not used is never touched.
    std::vector<DiffEntry> entries;
    entries.reserve(std::min(kDiffMaxEntries + 1, (left.size() + right.size()) / 2 + 2));
    auto walked = diff_values(docs->left.root(), docs->right.root(), "", entries, docs);
    if (!walked) return fail(std::move(walked).error());
    if (entries.size() < entries.capacity() / 2) entries.shrink_to_fit();
    return entries;
}

}  // namespace tl::core
