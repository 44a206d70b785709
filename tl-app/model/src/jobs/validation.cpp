#include "tl/app/state/tab.hpp"
#include "tl/convert/registry.hpp"

namespace tl::app {

std::optional<ValidationReader> automatic_validation(const Tab& tab) {
    switch (tab.tool) {
        case ToolKind::Json5: return ValidationReader::Json5;
        // A converter that reads YAML, XML or CSV: a strict JSON error would
        // mark a valid input red while the conversion succeeds.
        case ToolKind::Convert:
            if (!convert::reads_json_input(tab.converter_key, tab.convert_options)) return std::nullopt;
            return ValidationReader::Strict;
        default: return ValidationReader::Strict;
    }
}

}  // namespace tl::app
