// JSON to TypeScript declarations: one interface per object shape with
// members, and a type alias for a root that is not such an object.
#include <string>
#include <vector>

#include "converters.hpp"
#include "option_specs.hpp"
#include "output.hpp"
#include "tl/base/ascii.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"
#include "type_expression.hpp"

namespace tl::convert {

namespace {

// One interface to print: its claimed type name and its member lines, each already formatted as "
// key?: type;", which json_to_typescript joins with "\n".
struct TsInterface {
    std::string name;
    std::vector<std::string> lines;
};

// Shared by the whole recursive walk. interfaces keeps emission order, names keeps claimed names
// unique, and export_prefix goes in front of every declaration. size is a running lower bound on
// the output length, so the walk can stop as soon as it is over the limit.
struct TsState {
    std::vector<TsInterface> interfaces;
    NameSet names;
    std::string export_prefix;
    bool optional_fields = true;
    OutputCount size;  // of the declarations so far
};

// True when the key can be written bare. That means a letter, "_" or "$" first, then only those or
// digits: "user_id" stays bare, while "2nd" or "first-name" goes through write_json_string. An
// empty key is false, so it is quoted.
bool is_identifier(std::string_view key) {
    if (key.empty()) return false;
    if (!ascii::is_letter(key[0]) && key[0] != '_' && key[0] != '$') return false;
    for (char c : key.substr(1))
        if (!ascii::is_letter(c) && !ascii::is_digit(c) && c != '_' && c != '$') return false;
    return true;
}

constexpr TypeSyntax kTsSyntax{.string = "string",
                               .number = "number",
                               .boolean = "boolean",
                               .null = "null",
                               .empty_object = "Record<string, unknown>",
                               .unknown = "unknown",
                               .array_close = "[]",
                               .joins_types = true};

// Forward declaration: emit_ts_interface and emit_ts_type call each other.
std::string emit_ts_type(const TypeShape& shape, std::string_view hint, TsState& state);

// The interface of an object shape with members, registered after the
// interfaces its members' types create, so each follows the ones it refers to.
std::string emit_ts_interface(const TypeShape& shape, std::string_view hint, TsState& state) {
    // The name is claimed before the members are walked, so nested hints can be built from it.
    const std::string name = claim_type_name(to_type_name(hint), state.names);
    // At least "interface ", " {\n" and "\n}": the count never passes the real length.
    state.size.add(name.size() + 14);
    // Over the limit, the name is returned but no interface is registered. json_to_typescript
    // checks over() after the walk and fails, so that name is never printed.
    if (state.size.over()) return name;
    TsInterface entry{name, {}};
    entry.lines.reserve(shape.fields.size());
    for (const ShapeField& field : shape.fields) {
        // Only shapes that ask for a hint get one: this interface's name followed by to_type_name
        // of the field name.
        const std::string hint = field.shape.needs_name_hint() ? name + to_type_name(field.name) : std::string();
        const std::string type = emit_ts_type(field.shape, hint, state);
        // A nested emission went over the limit. This interface stays partial, but the whole
        // result is refused anyway.
        if (state.size.over()) break;
        std::string line = "  ";
        if (is_identifier(field.name)) line += field.name;
        else write_json_string(field.name, line);
        // A field seen in fewer samples than its object is optional. For example, field samples 2
        // against object samples 3 gives "id?: ...".
        if (state.optional_fields && field.shape.samples < shape.samples) line += '?';
        line += ": ";
        line += type;
        line += ';';
        // The extra 1 counts the "\n" that separates this line from the next.
        state.size.add(line.size() + 1);
        if (state.size.over()) break;
        entry.lines.push_back(std::move(line));
    }
    // Pushed only after its members are walked, so every interface those members created comes
    // earlier in the output.
    state.interfaces.push_back(std::move(entry));
    return name;
}

std::string emit_ts_type(const TypeShape& shape, std::string_view hint, TsState& state) {
    // type_expression calls back through this lambda whenever it needs a named interface for a
    // shape.
    auto interface_type = [&state](const TypeShape& s, std::string_view h) { return emit_ts_interface(s, h, state); };
    return type_expression(shape, hint, kTsSyntax, interface_type);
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
    // Either the name of an emitted interface or an inline type expression.
    const std::string root_type = emit_ts_type(root, root_name, state);
    // The size limit is enforced once, here; the inner functions only stop early.
    if (state.size.over()) return fail(state.size.error());

    std::string out;
    // When no emitted interface carries root_type's name, the root gets an alias instead: "type
    // <root name> = <root_type>;".
    bool root_is_interface = false;
    for (const TsInterface& entry : state.interfaces) {
        // A blank line separates consecutive declarations.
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
