#include "tl/app/views/value_preview.hpp"

#include "tl/app/lib/text_cut.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

using core::JsonValue;

namespace {

// The core's bounded writer stops after the preview's length, so a member
// of tens of megabytes costs no more than a small one.
std::string cut_preview(const JsonValue& value, std::size_t max_chars) {
    return with_ellipsis(core::write_compact_prefix(value, max_chars));
}

}  // namespace

std::string value_preview_text(const JsonValue& value) { return cut_preview(value, kPreviewChars); }

std::string tree_summary(const JsonValue& value) {
    if (value.is_array()) return "[" + std::to_string(value.size()) + "]";
    if (value.is_object()) return "{" + std::to_string(value.size()) + "}";
    return cut_preview(value, kSummaryChars);
}

}  // namespace tl::app
