// The walk of a type shape into a type expression that the TypeScript, Go
// and Java generators share; what differs between them is data (TypeSyntax)
// and the named type each makes of an object shape with members.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"

namespace tl::convert {

struct TypeSyntax {
    std::string_view string = {};
    std::string_view number = {};
    std::string_view boolean = {};
    std::string_view null = {};          // empty: null adds no type of its own
    std::string_view empty_object = {};  // an object never seen with members
    // The type of an array's element when no element was seen, of a shape
    // of several types (unless they are joined), and of null alone.
    std::string_view unknown = {};
    std::string_view array_open = {};   // before the element type
    std::string_view array_close = {};  // after it
    // Several types joined with " | " in the fixed order string, number,
    // boolean, array, object, null (an element of several such types is
    // parenthesised); otherwise the kinds are taken in the order they were
    // first seen and several distinct types make `unknown`.
    bool joins_types = false;
};

struct NoArrayHook {
    void operator()() const {}
};

// The type of `shape`, named after `hint` where it needs a name:
// `object_type(shape, hint)` gives the named type of an object shape with
// members (and registers it), `on_array()` is told of every array met.
// Shapes recurse as deep as their document, which the JSON input bounds at
// 512 levels.
template <class ObjectType, class OnArray = NoArrayHook>
std::string type_expression(const TypeShape& shape, std::string_view hint, const TypeSyntax& syntax,
                            ObjectType& object_type, OnArray on_array = {}) {
    if (shape.kinds.size() == 1) {
        switch (shape.kinds[0]) {
            case ShapeKind::String: return std::string(syntax.string);
            case ShapeKind::Number: return std::string(syntax.number);
            case ShapeKind::Boolean: return std::string(syntax.boolean);
            case ShapeKind::Null: return std::string(syntax.null.empty() ? syntax.unknown : syntax.null);
            default: break;
        }
    }
    std::vector<std::string> types;
    auto visit = [&](ShapeKind kind) {
        switch (kind) {
            case ShapeKind::String: push_unique(types, syntax.string); break;
            case ShapeKind::Number: push_unique(types, syntax.number); break;
            case ShapeKind::Boolean: push_unique(types, syntax.boolean); break;
            case ShapeKind::Null:
                if (!syntax.null.empty()) push_unique(types, syntax.null);
                break;
            case ShapeKind::Object:
                if (shape.fields.empty()) push_unique(types, syntax.empty_object);
                else push_unique(types, object_type(shape, hint));
                break;
            case ShapeKind::Array: {
                on_array();
                std::string element =
                    shape.item ? type_expression(*shape.item, std::string(hint) + "Item", syntax, object_type, on_array)
                               : std::string(syntax.unknown);
                if (syntax.joins_types && element.find(" | ") != std::string::npos) element = "(" + element + ")";
                std::string array(syntax.array_open);
                array += element;
                array += syntax.array_close;
                push_unique(types, array);
                break;
            }
        }
    };
    if (!syntax.joins_types) {
        for (ShapeKind kind : shape.kinds) visit(kind);
        return types.size() == 1 ? types.front() : std::string(syntax.unknown);
    }
    static constexpr std::array kJoinOrder = {ShapeKind::String, ShapeKind::Number, ShapeKind::Boolean,
                                              ShapeKind::Array,  ShapeKind::Object, ShapeKind::Null};
    for (ShapeKind kind : kJoinOrder)
        if (shape.has_kind(kind)) visit(kind);
    std::string out;
    for (const std::string& type : types) {
        if (!out.empty()) out += " | ";
        out += type;
    }
    return out;
}

}  // namespace tl::convert
