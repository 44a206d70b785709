// Shape inference and merging with explicit stacks, and the field name index.
#include "tl/convert/type_shape.hpp"

#include <algorithm>
#include <limits>

#include "tl/base/text_hash.hpp"

namespace tl::convert {

namespace {

// The lookups return this when no field has the name; a real position is always below the field
// count, so it can never equal this.
constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();
// Up to this many fields a linear scan beats hashing.
constexpr std::size_t kLinearScanLimit = 8;

ShapeKind kind_of(const tl::core::JsonValue& value) {
    switch (value.type()) {
        case tl::core::JsonType::Null: return ShapeKind::Null;
        case tl::core::JsonType::Boolean: return ShapeKind::Boolean;
        case tl::core::JsonType::Number: return ShapeKind::Number;
        case tl::core::JsonType::String: return ShapeKind::String;
        case tl::core::JsonType::Array: return ShapeKind::Array;
        case tl::core::JsonType::Object: return ShapeKind::Object;
    }
    return ShapeKind::Null;
}

}  // namespace

// Open-addressing table of field positions. It stores positions only and
// hashes the names held by the field list, so it survives the list growing.
class FieldIndex {
public:
    // Adds the fields appended since the last call.
    void cover(const std::vector<ShapeField>& fields) {
        // At most half the slots are ever in use. The first field grows the table to 32 slots, and
        // the 17th doubles it to 64. Because of this, a free slot always ends a probe, and the
        // size stays a power of two for the mask.
        while (covered_ < fields.size()) {
            if ((covered_ + 1) * 2 > slots_.size()) rehash(fields, std::max<std::size_t>(32, slots_.size() * 2));
            place(fields[covered_].name, covered_);
            ++covered_;
        }
    }

    // Probes on from the name's hash until it reaches an empty slot, which means not found. Each
    // occupied slot is checked against the name held in the field list; find_index covers the list
    // before calling this.
    std::size_t find(const std::vector<ShapeField>& fields, std::string_view name) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash_text(name) & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return kNotFound;
            if (fields[slot - 1].name == name) return slot - 1;
        }
    }

private:
    void place(std::string_view name, std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash_text(name) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = static_cast<std::uint32_t>(position + 1);
    }

    void rehash(const std::vector<ShapeField>& fields, std::size_t size) {
        slots_.assign(size, 0);
        for (std::size_t p = 0; p < covered_; ++p) place(fields[p].name, p);
    }

    // Zero marks a free slot, so the field at position 0 is stored as 1.
    std::vector<std::uint32_t> slots_;  // 0 = empty, else position + 1
    std::size_t covered_ = 0;
};

std::string_view shape_kind_name(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::String: return "string";
        case ShapeKind::Number: return "number";
        case ShapeKind::Boolean: return "boolean";
        case ShapeKind::Null: return "null";
        case ShapeKind::Object: return "object";
        case ShapeKind::Array: return "array";
    }
    return "null";
}

TypeShape::TypeShape() = default;
TypeShape::~TypeShape() = default;
TypeShape::TypeShape(TypeShape&& other) noexcept = default;
TypeShape& TypeShape::operator=(TypeShape&& other) noexcept = default;

// Deep-copies the element shape so the two shapes share nothing. The lookup hint and field index
// keep their defaults, and find_index builds the index again when it needs one.
TypeShape::TypeShape(const TypeShape& other)
    : kinds(other.kinds),
      fields(other.fields),
      samples(other.samples),
      item(other.item ? std::make_unique<TypeShape>(*other.item) : nullptr) {}

TypeShape& TypeShape::operator=(const TypeShape& other) {
    // Builds a full copy first and then moves it in, so the old item shape is released only after
    // the copy succeeds.
    if (this != &other) *this = TypeShape(other);
    return *this;
}

bool TypeShape::has_kind(ShapeKind kind) const { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

void TypeShape::add_kind(ShapeKind kind) {
    if (!has_kind(kind)) kinds.push_back(kind);
}

// First tries the field after the one last found, so objects whose keys come in the same order hit
// every time: after "a" is found at 0 the hint is 1, and "b" at 1 needs no scan. Otherwise up to 8
// fields are scanned in turn; beyond that a hash index is built and brought up to date.
std::size_t TypeShape::find_index(std::string_view name) const {
    const std::size_t count = fields.size();
    if (hint_ < count && fields[hint_].name == name) return hint_++;
    std::size_t found = kNotFound;
    if (count <= kLinearScanLimit) {
        for (std::size_t i = 0; i < count; ++i) {
            if (fields[i].name == name) {
                found = i;
                break;
            }
        }
    } else {
        if (!index_) index_ = std::make_unique<FieldIndex>();
        index_->cover(fields);
        found = index_->find(fields, name);
    }
    if (found != kNotFound) hint_ = found + 1;
    return found;
}

const ShapeField* TypeShape::find_field(std::string_view name) const {
    const std::size_t i = find_index(name);
    return i == kNotFound ? nullptr : &fields[i];
}

// A missing name is appended with an empty shape and the hint moved past it. The returned
// reference holds only until the next field is appended to this shape.
ShapeField& TypeShape::field_for(std::string_view name) {
    const std::size_t i = find_index(name);
    if (i != kNotFound) return fields[i];
    fields.push_back(ShapeField{std::string(name), TypeShape{}});
    hint_ = fields.size();
    return fields.back();
}

void merge_value_into(TypeShape& into, const tl::core::JsonValue& value) {
    // One frame per open container; children are visited one at a time, so a
    // frame's shape pointer stays valid: only shapes below it change meanwhile.
    struct Frame {
        TypeShape* shape;
        tl::core::JsonValue value;
        std::size_t next;
    };
    // Records the value's kind and one more sample in the shape, then reports whether v.size() is
    // above zero, so only values with children get a frame.
    auto enter = [](TypeShape& shape, const tl::core::JsonValue& v) {
        shape.add_kind(kind_of(v));
        ++shape.samples;
        return v.size() > 0;
    };
    std::vector<Frame> stack;
    if (enter(into, value)) stack.push_back({&into, value, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.value.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = frame.next++;
        TypeShape* child;
        tl::core::JsonValue child_value;
        // Every element of an array merges into the one item shape. For example, [1, "a", 2] gives
        // an item of kinds number and string with 3 samples, and the array itself gets 1 sample.
        if (frame.value.is_array()) {
            if (!frame.shape->item) frame.shape->item = std::make_unique<TypeShape>();
            child = frame.shape->item.get();
            child_value = frame.value.items()[i];
        } else {
            const tl::core::JsonMember& member = frame.value.members()[i];
            child = &frame.shape->field_for(member.key).shape;
            child_value = member.value;
        }
        if (enter(*child, child_value)) stack.push_back({child, child_value, 0});
    }
}

TypeShape infer_shape(const tl::core::JsonValue& value) {
    TypeShape shape;
    merge_value_into(shape, value);
    return shape;
}

// When a is absent, b is returned unchanged; otherwise b is merged into a and consumed. For a {x:
// number} and b {x: string, y: bool}, x ends with kinds number then string and the summed samples.
// The field y is moved over whole and appended after a's fields.
TypeShape merge_shapes(std::optional<TypeShape> a, TypeShape b) {
    if (!a) return b;
    struct Frame {
        TypeShape* into;
        TypeShape* from;  // consumed: its fields and item are moved out
        std::size_t next;
    };
    auto enter = [](TypeShape& into, const TypeShape& from) {
        for (ShapeKind kind : from.kinds) into.add_kind(kind);
        into.samples += from.samples;
    };
    std::vector<Frame> stack;
    enter(*a, b);
    stack.push_back({&*a, &b, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        TypeShape& into = *frame.into;
        TypeShape& from = *frame.from;
        if (frame.next < from.fields.size()) {
            ShapeField& field = from.fields[frame.next++];
            // Looked up before field_for, since that call would add the name and hide whether a
            // already had it.
            const bool known = into.find_field(field.name) != nullptr;
            ShapeField& target = into.field_for(field.name);
            if (!known) {
                target.shape = std::move(field.shape);
                continue;
            }
            enter(target.shape, field.shape);
            stack.push_back({&target.shape, &field.shape, 0});
            continue;
        }
        // A frame's item is merged only after all of its fields. The references into and from
        // still point at the shapes after the frame is popped.
        stack.pop_back();
        if (from.item) {
            if (!into.item) {
                into.item = std::move(from.item);
            } else {
                enter(*into.item, *from.item);
                stack.push_back({into.item.get(), from.item.get(), 0});
            }
        }
    }
    return std::move(*a);
}

}  // namespace tl::convert
