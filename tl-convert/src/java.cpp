// JSON to one Java data class; the classes of nested objects are static
// classes inside it. Fields come with Lombok's @Data or with plain getters and
// setters.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "converters.hpp"
#include "named_types.hpp"
#include "option_specs.hpp"
#include "text.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"
#include "type_expression.hpp"

namespace tl::convert {

namespace {

// name is already claimed unique within its class and kept off the reserved words; type is the
// finished Java type text.
struct JavaField {
    std::string name;
    std::string type;
};

// write_java_class treats the first entry of classes as the outer class and every later entry as a
// static class nested inside it.
struct JavaState {
    // The length counts the declarations, not the getters and setters.
    NamedTypes<JavaField> classes;
    // Set by the type_expression callback whenever an array type is produced, so the List import
    // is written.
    bool list_used = false;
};

// The keywords, plus the literals true, false and null and the single
// underscore, none of which may name a field.
constexpr auto kReservedWords = std::to_array<std::string_view>(
    {"abstract",  "assert",   "boolean",  "break",    "byte",    "case",         "catch",     "char",       "class",
     "const",     "continue", "default",  "do",       "double",  "else",         "enum",      "extends",    "final",
     "finally",   "float",    "for",      "goto",     "if",      "implements",   "import",    "instanceof", "int",
     "interface", "long",     "native",   "new",      "package", "private",      "protected", "public",     "return",
     "short",     "static",   "strictfp", "super",    "switch",  "synchronized", "this",      "throw",      "throws",
     "transient", "try",      "void",     "volatile", "while",   "true",         "false",     "null",       "_"});

// A linear, case-sensitive scan for an exact match.
bool is_reserved(std::string_view name) {
    return std::find(kReservedWords.begin(), kReservedWords.end(), name) != kReservedWords.end();
}

// name[0] is read unchecked, so this expects a non-empty result from to_type_name. If that result
// is "Class", lowering gives "class", which is reserved, so the field becomes "classValue".
std::string java_field_name(std::string_view key) {
    std::string name = to_type_name(key);
    if (name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
    if (is_reserved(name)) name += "Value";
    return name;
}

std::string java_class_name(std::string_view hint) {
    std::string name = to_type_name(hint);
    if (is_reserved(name)) name += "Value";  // only "_" can reach here: type names start capitalised
    return name;
}

// Declared ahead because java_type_expr and build_java_class call each other.
std::string build_java_class(const TypeShape& shape, std::string_view hint, JavaState& state);

// Boxed types, since Java generics take only reference types: an array of numbers becomes
// List<Double>.
constexpr TypeSyntax kJavaSyntax{.string = "String",
                                 .number = "Double",
                                 .boolean = "Boolean",
                                 .empty_object = "Object",
                                 .unknown = "Object",
                                 .array_open = "List<",
                                 .array_close = ">"};

// Object shapes with fields become nested classes through class_type, whose returned class name is
// used as the type.
std::string java_type_expr(const TypeShape& shape, std::string_view hint, JavaState& state) {
    auto class_type = [&state](const TypeShape& s, std::string_view h) { return build_java_class(s, h, state); };
    // Any array needs the List import, also one that ends up inside Object.
    return type_expression(shape, hint, kJavaSyntax, class_type, [&state] { state.list_used = true; });
}

// Shapes recurse as deep as their document, which the JSON input bounds at 512 levels.
std::string build_java_class(const TypeShape& shape, std::string_view hint, JavaState& state) {
    // Runs for each field of the class. The 13 added to the count below is "  private " (10), the
    // blank between type and name, ";" and the line break.
    auto member = [&state](const std::string& class_name, const ShapeField& field, NameSet& names) {
        JavaField out;
        out.name = claim_type_name(java_field_name(field.name), names);
        const std::string hint = field.shape.needs_name_hint() ? class_name + to_type_name(field.name) : std::string();
        out.type = java_type_expr(field.shape, hint, state);
        // The shortest declaration line, the root class's "  private T n;" and
        // its line break: the running count must never pass the real length.
        state.classes.size.add(out.type.size() + out.name.size() + 13);
        // The field is returned even once the size count is over; json_to_java checks over() a
        // single time after the whole build.
        return out;
    };
    // "public static class ", " {", "}"
    return declare_named_type(java_class_name(hint), 24, shape, state.classes, member);
}

// Level 0 writes the outer "public class"; nested classes are written at level 1 with an empty
// span, so all of them sit one level deep inside the outer class. At level 1, fields are indented
// 4 spaces and accessor bodies 6.
void write_java_class(std::vector<std::string>& lines, const NamedType<JavaField>& cls, std::size_t level,
                      bool use_lombok, std::span<const NamedType<JavaField>> nested) {
    const std::string indent(level * 2, ' ');
    const std::string member = indent + "  ";
    const std::string body = indent + "    ";
    if (use_lombok) lines.push_back(indent + "@Data");
    lines.push_back(indent + (level == 0 ? "public class " : "public static class ") + cls.name + " {");
    for (const JavaField& f : cls.members) lines.push_back(member + "private " + f.type + " " + f.name + ";");
    if (!use_lombok) {
        for (const JavaField& f : cls.members) {
            const std::string cap = capitalize_first(f.name);
            // A blank line goes before each getter and each setter.
            lines.emplace_back();
            lines.push_back(member + "public " + f.type + " get" + cap + "() {");
            lines.push_back(body + "return this." + f.name + ";");
            lines.push_back(member + "}");
            lines.emplace_back();
            lines.push_back(member + "public void set" + cap + "(" + f.type + " " + f.name + ") {");
            lines.push_back(body + "this." + f.name + " = " + f.name + ";");
            lines.push_back(member + "}");
        }
    }
    // Nested classes come after all fields and accessors, each preceded by a blank line.
    for (const NamedType<JavaField>& inner : nested) {
        lines.emplace_back();
        write_java_class(lines, inner, 1, use_lombok, {});
    }
    lines.push_back(indent + "}");
}

}  // namespace

// Reads the options, parses and infers the shape, builds every class, checks the size, and only
// then writes lines.
ConvertResult json_to_java(std::string_view input, const ConvertOptions& options) {
    // Only the package name is trimmed; the class name is shaped later by java_class_name.
    const std::string package(unicode::trim_unicode_space(read_text(options, kJavaPackageName)));
    const std::string class_name = read_text(options, kJavaClassName);
    const bool use_lombok = read_bool(options, kJavaUseLombok);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const TypeShape root = infer_shape(document->root());

    const TypeShape* class_shape = nullptr;
    // For an array root whose items can be objects, the class describes one element; any other
    // root fails below.
    if (root.has_kind(ShapeKind::Object)) class_shape = &root;
    else if (root.has_kind(ShapeKind::Array) && root.item && root.item->has_kind(ShapeKind::Object))
        class_shape = root.item.get();
    if (!class_shape) return fail(ConvertError::unsupported("Java POJO 生成仅支持 JSON 对象或对象数组作为根节点"));

    JavaState state;
    build_java_class(*class_shape, class_name, state);
    // Checked before any text is written, so an oversized result is reported rather than built.
    if (state.classes.size.over()) return fail(state.classes.size.error());

    std::vector<std::string> lines;
    if (!package.empty()) {
        lines.push_back("package " + package + ";");
        lines.emplace_back();
    }
    bool imported = false;
    if (use_lombok) {
        lines.push_back("import lombok.Data;");
        imported = true;
    }
    if (state.list_used) {
        lines.push_back("import java.util.List;");
        imported = true;
    }
    // A single blank line follows the import block, and only when at least one import was written.
    if (imported) lines.emplace_back();
    write_java_class(lines, state.classes.list.front(), 0, use_lombok, std::span(state.classes.list).subspan(1));

    // Lines are joined with '\n', with no line break after the last one.
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace tl::convert
