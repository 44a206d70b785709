// JSON to a JSON Schema that describes the document's shape.
#include <string>

#include "converters.hpp"
#include "option_specs.hpp"
#include "table_output.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"
#include "tl/convert/type_shape.hpp"
#include "tl/core/value.hpp"

namespace tl::convert {

namespace {

constexpr std::string_view kDraft07Id = "http://json-schema.org/draft-07/schema#";
constexpr std::string_view kDraft202012Id = "https://json-schema.org/draft/2020-12/schema";

// Writes the members of one schema node ("type", "properties", "required",
// "items") into the object the builder has open. Shapes recurse as deep as their
// document, which the JSON input bounds at 512 levels.
void build_schema_node(const TypeShape& shape, bool require_all, core::JsonBuilder& b) {
    b.key("type");
    if (shape.kinds.size() == 1) {
        b.string(shape_kind_name(shape.kinds[0]));
    } else {
        b.begin_array();
        for (ShapeKind kind : shape.kinds) b.string(shape_kind_name(kind));
        b.end_array();
    }
    if (shape.has_kind(ShapeKind::Object)) {
        b.key("properties");
        b.begin_object();
        for (const ShapeField& field : shape.fields) {
            b.key_copy(field.name);
            b.begin_object();
            build_schema_node(field.shape, require_all, b);
            b.end_object();
        }
        b.end_object();
        bool any_required = false;
        for (const ShapeField& field : shape.fields) {
            if (!require_all && field.shape.samples != shape.samples) continue;
            if (!any_required) {
                b.key("required");
                b.begin_array();
                any_required = true;
            }
            b.string_copy(field.name);
        }
        if (any_required) b.end_array();
    }
    if (shape.has_kind(ShapeKind::Array)) {
        b.key("items");
        b.begin_object();
        if (shape.item) build_schema_node(*shape.item, require_all, b);
        b.end_object();
    }
}

}  // namespace

ConvertResult json_to_json_schema(std::string_view input, const ConvertOptions& options) {
    const std::string draft = read_choice(options, kSchemaDraft);
    const bool require_all = read_bool(options, kSchemaRequireAll);

    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const TypeShape root = infer_shape(document->root());

    core::JsonDocument schema;
    core::JsonBuilder b(schema);
    b.begin_object();
    b.key("$schema");
    b.string(draft == kDraft202012 ? kDraft202012Id : kDraft07Id);
    build_schema_node(root, require_all, b);
    b.end_object();

    // Indentation grows with the nesting, so a deep document with many
    // members can give a schema far longer than itself: refuse it unbuilt.
    const core::JsonValue node = b.finish();
    const std::uint64_t size = pretty_json_size(node, 0, 2, true);
    if (size > kMaxOutputBytes) return fail(ConvertError::output_too_large(size, kMaxOutputBytes));
    std::string out;
    out.reserve(size);
    write_json(node, 0, true, 2, out);
    return out;
}

}  // namespace tl::convert
