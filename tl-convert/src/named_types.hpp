// The named types that the Go and Java generators declare for object shapes
// with members: each type takes its place in the list before its members'
// types are worked out, so a type comes before the types it refers to, and
// the length of the declarations is counted as they are made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output.hpp"
#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"

namespace tl::convert {

template <class Member>
struct NamedType {
    std::string name;
    std::vector<Member> members;
};

template <class Member>
struct NamedTypes {
    std::vector<NamedType<Member>> list;  // in the order they were declared
    NameSet names;                        // of the types
    OutputCount size;                     // of the declarations so far
};

// Declares `shape` as a type named after `base_name` (made unique among the
// types) and returns that name. `frame_bytes` is the type's text without its
// name and members. `make_member(name, field, member_names)` makes the
// member of one field of the type `name`: it claims the member's name in
// `member_names`, works out its type (which may declare further types) and
// counts its text in `types.size`. Once the count passes the output limit
// nothing more is declared, and the generator gives up with the count's
// error.
template <class Member, class MakeMember>
std::string declare_named_type(std::string_view base_name, std::size_t frame_bytes, const TypeShape& shape,
                               NamedTypes<Member>& types, MakeMember make_member) {
    std::string name = claim_type_name(base_name, types.names);
    types.size.add(name.size() + frame_bytes);
    if (types.size.over()) return name;
    // By index: the members' types may grow the list.
    const std::size_t slot = types.list.size();
    types.list.push_back({name, {}});
    std::vector<Member> members;
    members.reserve(shape.fields.size());
    NameSet member_names;
    member_names.reserve(shape.fields.size());
    for (const ShapeField& field : shape.fields) {
        Member member = make_member(std::as_const(name), field, member_names);
        if (types.size.over()) return name;
        members.push_back(std::move(member));
    }
    types.list[slot].members = std::move(members);
    return name;
}

}  // namespace tl::convert
