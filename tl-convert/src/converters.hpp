// Every converter behind `convert`, one function per direction, all with the
// same shape so that the entry can dispatch on the registry row.
#pragma once

#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"
#include "tl/convert/options.hpp"

namespace tl::convert {

using ConvertResult = Result<std::string, ConvertError>;

// The entry's last step: an output above kMaxOutputBytes becomes
// OutputTooLarge and the text is dropped.
ConvertResult limit_output(ConvertResult result);

ConvertResult json_to_yaml(std::string_view input, const ConvertOptions& options);
ConvertResult yaml_to_json(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_xml(std::string_view input, const ConvertOptions& options);
ConvertResult xml_to_json(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_csv(std::string_view input, const ConvertOptions& options);
ConvertResult csv_to_json(std::string_view input, const ConvertOptions& options);

ConvertResult json_to_typescript(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_json_schema(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_go(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_java(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_table(std::string_view input, const ConvertOptions& options);
ConvertResult json_to_url_query(std::string_view input, const ConvertOptions& options);

}  // namespace tl::convert
