// Converters still being written.
#include "converters.hpp"

namespace tl::convert {

// Ignores the input and options and always fails with ConvertError::unsupported naming csv;
// csv_to_json does the same.
ConvertResult json_to_csv(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("csv")); }
ConvertResult csv_to_json(std::string_view, const ConvertOptions&) { return fail(ConvertError::unsupported("csv")); }

}  // namespace tl::convert
