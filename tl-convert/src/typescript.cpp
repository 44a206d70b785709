// JSON to TypeScript declarations: one interface per object shape with
// members, and a type alias for a root that is not such an object.
#include <array>
#include <string>
#include <vector>

#include "converters.hpp"
#include "option_specs.hpp"
#include "output.hpp"
#include "tl/base/ascii.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"

namespace tl::convert {

namespace {

struct TsInterface {
    std::string name;
    std::vector<std::string> lines;
};

struct TsState {
    std::vector<TsInterface> interfaces;
    NameSet names;
    std::string export_prefix;
    bool optional_fields = true;
    OutputCount size;  // of the declarations so far
};

bool is_identifier(std::string_view key) {
    if (key.empty()) return false;
    if (!ascii::is_letter(key[0]) && key[0] != '_' && key[0] != '$') return false;
    for (char c : key.substr(1))
        if (!ascii::is_letter(c) && !ascii::is_digit(c) && c != '_' && c != '$') return false;
    return true;
}

// Alternatives are listed in this order whatever order the kinds were seen in.
constexpr std::array kTsKindOrder = {ShapeKind::String, ShapeKind::Number, ShapeKind::Boolean,
                                     ShapeKind::Array,  ShapeKind::Object, ShapeKind::Null};

// Shapes recurse as deep as their document, which the JSON input bounds at 512 levels.
std::string emit_ts_type(const TypeShape& shape, std::string_view hint, TsState& state) {
    std::string out;
    auto add = [&out](std::string_view alternative) {
        if (!out.empty()) out += " | ";
        out += alternative;
    };
    for (ShapeKind kind : kTsKindOrder) {
        if (!shape.has_kind(kind)) continue;
        switch (kind) {
            case ShapeKind::String: add("string"); break;
            case ShapeKind::Number: add("number"); break;
            case ShapeKind::Boolean: add("boolean"); break;
            case ShapeKind::Null: add("null"); break;
            case ShapeKind::Array: {
                const std::string element =
                    shape.item ? emit_ts_type(*shape.item, std::string(hint) + "Item", state) : std::string("unknown");
                add(element.find(" | ") != std::string::npos ? "(" + element + ")[]" : element + "[]");
                break;
            }
            case ShapeKind::Object: {
                if (shape.fields.empty()) {
                    add("Record<string, unknown>");
                    break;
                }
                const std::string name = claim_type_name(to_type_name(hint), state.names);
                // At least "interface ", " {\n" and "\n}": the count never passes the real length.
                state.size.add(name.size() + 14);
                if (state.size.over()) {
                    add(name);
                    break;
                }
                TsInterface entry{name, {}};
                entry.lines.reserve(shape.fields.size());
                for (const ShapeField& field : shape.fields) {
                    const std::string hint =
                        field.shape.needs_name_hint() ? name + to_type_name(field.name) : std::string();
                    const std::string type = emit_ts_type(field.shape, hint, state);
                    if (state.size.over()) break;
                    std::string line = "  ";
                    if (is_identifier(field.name))
                        line += field.name;
                    else
                        write_json_string(field.name, line);
                    if (state.optional_fields && field.shape.samples < shape.samples) line += '?';
                    line += ": ";
                    line += type;
                    line += ';';
                    state.size.add(line.size() + 1);
                    if (state.size.over()) break;
                    entry.lines.push_back(std::move(line));
                }
                // After the interfaces its members created: each follows the ones it refers to.
                state.interfaces.push_back(std::move(entry));
                add(name);
                break;
            }
        }
    }
    return out;
}

}  // namespace

ConvertResult json_to_typescript(std::string_view input, const ConvertOptions& options) {
    const std::string root_name = to_type_name(read_text(options, kTypeScriptRootName));
    TsState state;
    state.export_prefix = read_bool(options, kTypeScriptExportInterface) ? "export " : "";
    state.optional_fields = read_bool(options, kTypeScriptOptionalFields);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const TypeShape root = infer_shape(document->root());
    const std::string root_type = emit_ts_type(root, root_name, state);
    if (state.size.over()) return fail(state.size.error());

    std::string out;
    bool root_is_interface = false;
    for (const TsInterface& entry : state.interfaces) {
        if (!out.empty()) out += "\n\n";
        out += state.export_prefix;
        out += "interface ";
        out += entry.name;
        out += " {\n";
        for (std::size_t i = 0; i < entry.lines.size(); ++i) {
            if (i > 0) out += '\n';
            out += entry.lines[i];
        }
        out += "\n}";
        if (entry.name == root_type) root_is_interface = true;
    }
    if (!root_is_interface) {
        if (!out.empty()) out += "\n\n";
        out += state.export_prefix;
        out += "type ";
        out += root_name;
        out += " = ";
        out += root_type;
        out += ';';
    }
    return out;
}

}  // namespace tl::convert
