// Text fields for short and long user texts: the forms every page and panel
// uses (single line with a hint, plain multi-line).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "widgets/ui_context.hpp"

namespace tl::app::widgets {

// The fields' memory. (Interim: the toolkit keeps it until our own text
// widget takes over.)
class TextFields {
public:
    // The characters typed this frame, as full code points.
    void begin_frame(std::u32string typed) { typed_ = std::move(typed); }

private:
    std::u32string typed_;
};

struct FieldOptions {
    float width = 0;          // points; 0 fills the available width
    float rows = 1;           // visible rows of a multi-line field
    std::string_view hint;    // shown while the field is empty
    bool read_only = false;
    bool monospace = false;
};

struct FieldResult {
    bool changed = false;     // the text was edited this frame
    bool submitted = false;   // Enter in a single-line field
};

// `id` names the field's memory; it must be stable across frames and unique
// among the fields drawn in the same window.
FieldResult single_line_field(UiContext& ui, std::string_view id, std::string& text, const FieldOptions& options);
FieldResult multi_line_field(UiContext& ui, std::string_view id, std::string& text, const FieldOptions& options);

}  // namespace tl::app::widgets
