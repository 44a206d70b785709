// JSON to Go type declarations: one struct per object shape reached as a
// struct, and a named type for a root that is not an object.
//
// Every struct and field name is an exported Go identifier whatever the key:
// "$" cannot appear in Go identifiers and a leading "_" would leave the field
// unexported (invisible to encoding/json), so both are folded away and the
// json tag carries the original key.
#include <string>
#include <vector>

#include "converters.hpp"
#include "named_types.hpp"
#include "option_specs.hpp"
#include "tl/base/ascii.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"
#include "type_expression.hpp"

namespace tl::convert {

namespace {

struct GoField {
    std::string name;
    std::string type;
    std::string tag;  // empty: no tag
};

struct GoState {
    NamedTypes<GoField> structs;
    bool use_pointer = false;
    bool json_tag = true;
};

// A type name (as to_type_name gives it) as an exported Go identifier: each
// "$" is dropped and the letter after it capitalised, leading "_" are
// dropped, and "Value" stands in front of a digit or for nothing at all.
std::string go_exported_name(std::string_view type_name) {
    std::string out;
    bool capitalize = true;
    for (char c : type_name) {
        if (c == '$') {
            capitalize = true;
            continue;
        }
        if (c == '_' && out.empty()) continue;
        if (capitalize && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        capitalize = false;
        out += c;
    }
    if (out.empty()) return "Value";
    if (ascii::is_digit(out[0])) return "Value" + out;
    return out;
}

std::string go_type_name(std::string_view hint) { return go_exported_name(to_type_name(hint)); }

// The json tag for a key, or nothing when the tag syntax cannot carry the key
// as it is: quotes, backquotes, backslashes and control characters break the
// tag literal, and a comma would start tag options and rename the field.
std::string go_json_tag(std::string_view key) {
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '`' || c == '\\' || c == ',' || u < 0x20 || u == 0x7F) return {};
    }
    // A bare "-" means "skip this field"; "-," is the documented way to name a field "-".
    if (key == "-") return "`json:\"-,\"`";
    std::string tag = "`json:\"";
    tag += key;
    tag += "\"`";
    return tag;
}

std::string emit_go_struct(const TypeShape& shape, std::string_view hint, GoState& state);

constexpr TypeSyntax kGoSyntax{.string = "string",
                               .number = "float64",
                               .boolean = "bool",
                               .empty_object = "map[string]any",
                               .unknown = "any",
                               .array_open = "[]"};

std::string go_type_expr(const TypeShape& shape, std::string_view hint, GoState& state) {
    auto struct_type = [&state](const TypeShape& s, std::string_view h) { return emit_go_struct(s, h, state); };
    return type_expression(shape, hint, kGoSyntax, struct_type);
}

// Shapes recurse as deep as their document, which the JSON input bounds at 512 levels.
std::string emit_go_struct(const TypeShape& shape, std::string_view hint, GoState& state) {
    auto member = [&state](const std::string& struct_name, const ShapeField& field, NameSet& names) {
        GoField out;
        const std::string key_name = to_type_name(field.name);
        out.name = claim_type_name(go_exported_name(key_name), names);
        const std::string hint = field.shape.needs_name_hint() ? struct_name + key_name : std::string();
        out.type = go_type_expr(field.shape, hint, state);
        if (state.structs.size.over()) return out;
        if (state.use_pointer && field.shape.kinds.size() == 1 && field.shape.kinds[0] == ShapeKind::Object &&
            !field.shape.fields.empty())
            out.type = "*" + out.type;
        if (state.json_tag) out.tag = go_json_tag(field.name);
        // "\n  ", the name, a blank, the type and, with a tag, a blank and the tag:
        // the running count must never pass the length of the real text.
        state.structs.size.add(4 + out.name.size() + out.type.size() + (out.tag.empty() ? 0 : 1 + out.tag.size()));
        return out;
    };
    // "type ", " struct {", "}"
    return declare_named_type(go_type_name(hint), 16, shape, state.structs, member);
}

}  // namespace

ConvertResult json_to_go(std::string_view input, const ConvertOptions& options) {
    const std::string root_name = to_type_name(read_text(options, kGoRootName));
    GoState state;
    state.use_pointer = read_bool(options, kGoUsePointer);
    state.json_tag = read_bool(options, kGoJsonTag);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const TypeShape root = infer_shape(document->root());

    std::string alias;
    if (root.has_kind(ShapeKind::Object)) {
        emit_go_struct(root, root_name, state);
    } else {
        const std::string alias_name = claim_type_name(go_exported_name(root_name), state.structs.names);
        const std::string alias_type = go_type_expr(root, root_name, state);
        alias = "type " + alias_name + " " + alias_type;
    }

    if (state.structs.size.over()) return fail(state.structs.size.error());

    std::string out;
    for (const NamedType<GoField>& s : state.structs.list) {
        if (!out.empty()) out += "\n\n";
        out += "type ";
        out += s.name;
        if (s.members.empty()) {
            out += " struct{}";
            continue;
        }
        out += " struct {";
        for (const GoField& f : s.members) {
            out += "\n  ";
            out += f.name;
            out += ' ';
            out += f.type;
            if (!f.tag.empty()) {
                out += ' ';
                out += f.tag;
            }
        }
        out += "\n}";
    }
    if (!alias.empty()) {
        if (!out.empty()) out += "\n\n";
        out += alias;
    }
    return out;
}

}  // namespace tl::convert
