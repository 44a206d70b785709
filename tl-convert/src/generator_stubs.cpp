// Generators not written yet; each is removed from here as it lands.
#include "converters.hpp"

namespace tl::convert {

// Each of these ignores its input and options and fails with an Unsupported error whose message is
// the target's name, shown after the unsupported-conversion prefix.
ConvertResult json_to_typescript(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("typescript")); }
ConvertResult json_to_json_schema(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("json-schema")); }
ConvertResult json_to_go(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("go")); }
ConvertResult json_to_java(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("java")); }
// The table and url-query targets likewise give back only that error, whatever the input holds.
ConvertResult json_to_table(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("table")); }
ConvertResult json_to_url_query(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("url-query")); }

}  // namespace tl::convert
