// Type shapes: the summary of a JSON document that the code generators work on.
//
// A TypeShape records which JSON kinds occurred at one place of a document,
// which object members occurred there and how often, and what the elements of
// arrays look like, with all samples of an array merged into one shape.
// Fields are indexed by name, so merging stays linear in the document size;
// inference and merging walk with explicit stacks, not recursion. Lookups
// update a cached index even through const access, so one shape belongs to
// one thread at a time (each generator run builds its own).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/core/value.hpp"

namespace tl::convert {

enum class ShapeKind : std::uint8_t { String = 0, Number = 1, Boolean = 2, Null = 3, Object = 4, Array = 5 };

// "string", "number", "boolean", "null", "object", "array".
std::string_view shape_kind_name(ShapeKind kind);

struct ShapeField;
class FieldIndex;

struct TypeShape {
    // Kinds without repetition, in first-seen order.
    std::vector<ShapeKind> kinds;
    // Members in first-seen order; empty unless Object is among the kinds.
    // Append only through `field_for` so the name index stays in step.
    std::vector<ShapeField> fields;
    // Values merged into this shape.
    std::uint64_t samples = 0;
    // Element shape; present when Array is among the kinds and an element was seen.
    std::unique_ptr<TypeShape> item;

    TypeShape();
    ~TypeShape();
    TypeShape(const TypeShape& other);  // deep copy
    TypeShape& operator=(const TypeShape& other);
    TypeShape(TypeShape&& other) noexcept;
    TypeShape& operator=(TypeShape&& other) noexcept;

    bool has_kind(ShapeKind kind) const;
    // True when the shape's type names another type (an object or array is
    // among its kinds), so generators need a name hint for it.
    bool needs_name_hint() const { return has_kind(ShapeKind::Object) || has_kind(ShapeKind::Array); }
    void add_kind(ShapeKind kind);
    // The field with this exact name, or null.
    const ShapeField* find_field(std::string_view name) const;
    // The field with this name, appended with an empty shape when absent.
    ShapeField& field_for(std::string_view name);

private:
    std::size_t find_index(std::string_view name) const;
    // Name -> position in `fields`, built once an object has many members.
    mutable std::unique_ptr<FieldIndex> index_;
    // Where the last lookup matched; objects of one kind tend to list their
    // members in the same order, so the next lookup tries the following slot.
    mutable std::size_t hint_ = 0;
};

struct ShapeField {
    std::string name;
    // Shape of the values under this key; its samples count the objects that had it.
    TypeShape shape;
};

// The shape of one value (its elements folded left to right for an array).
TypeShape infer_shape(const tl::core::JsonValue& value);
// Merges `b` into `a` (kinds and fields appended in first-seen order, samples
// added, field and item shapes merged); an absent `a` gives `b`.
TypeShape merge_shapes(std::optional<TypeShape> a, TypeShape b);
// Merges the shape of `value` into `into`: the same as
// `into = merge_shapes(into, infer_shape(value))` without building the shape first.
void merge_value_into(TypeShape& into, const tl::core::JsonValue& value);

}  // namespace tl::convert
