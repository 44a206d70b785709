// The pieces of the evaluator's walks: a node's children, the frames of the
// explicit walk stack, reusable vectors and the member lookup of filters.
#pragma once

#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "jsonpath/budget.hpp"
#include "tl/core/value.hpp"

namespace tl::core::jsonpath {

// The children of a node: array elements or member values. The spans are
// taken once per node; walks and filters step through every child.
class Children {
public:
    explicit Children(const JsonValue& v) {
        if (v.is_array()) items_ = v.items();
        else if (v.is_object()) members_ = v.members();
    }
    std::size_t size() const { return items_.size() + members_.size(); }
    const JsonValue* operator[](std::size_t i) const { return members_.empty() ? &items_[i] : &members_[i].value; }

private:
    std::span<const JsonValue> items_;
    std::span<const JsonMember> members_;
};

struct Frame {
    Children children;
    std::size_t next;
};

// Vectors lent out and taken back, so that filters which build a nodelist or
// walk a subtree for every node they pass reuse storage instead of
// allocating it each time.
template <class T>
class Spares {
public:
    class Loan {
    public:
        Loan(Spares& owner, std::vector<T> v) : owner_(owner), v_(std::move(v)) {}
        ~Loan() {
            v_.clear();
            owner_.free_.push_back(std::move(v_));
        }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;
        std::vector<T>& operator*() { return v_; }
        std::vector<T>* operator->() { return &v_; }

    private:
        Spares& owner_;
        std::vector<T> v_;
    };

    Loan borrow() {
        if (free_.empty()) return Loan(*this, {});
        std::vector<T> v = std::move(free_.back());
        free_.pop_back();
        return Loan(*this, std::move(v));
    }

private:
    std::vector<std::vector<T>> free_;
};

// The value of an object's member. Filters look a name up in every node they
// pass, so this is JsonValue::find with the cheap tests first: a key whose
// length or first byte differs never reaches memcmp. Every member passed
// over and every byte compared is charged: a long name among many keys of
// its length costs far more than the one visit of its node.
inline const JsonValue* member(const JsonValue& object, std::string_view name, Budget& budget) {
    if (!object.is_object()) return nullptr;
    const auto members = object.members();
    std::size_t compared = 0;
    std::size_t i = 0;
    const JsonValue* found = nullptr;
    for (; i < members.size(); ++i) {
        const JsonMember& m = members[i];
        if (m.key.size() != name.size()) continue;
        if (!name.empty()) {
            if (m.key[0] != name[0]) continue;
            ++compared;
            if (std::memcmp(m.key.data(), name.data(), name.size()) != 0) continue;
        }
        found = &m.value;
        ++i;
        break;
    }
    budget.step(i);
    budget.bytes(compared * name.size());
    return found;
}

}  // namespace tl::core::jsonpath
