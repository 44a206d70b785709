// Text fields for the texts of pages and panels: single line with a hint,
// plain multi-line. They are our text widget with the theme's colours; the
// editor of a tab's document uses the widget directly (code mode).
#pragma once

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "widgets/text_edit/text_edit.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::widgets {

// The memory of every text widget, with the versions of the fields whose
// owners do not count their changes.
class TextFields {
public:
    // This frame's key presses and typed characters (full code points), in
    // order; or characters alone.
    void begin_frame(std::vector<TextInput> input) { store_.begin_frame(std::move(input)); }
    void begin_frame(std::u32string_view typed) { store_.begin_frame(typed); }
    TextEditStore& store() { return store_; }

    // The version of a field's text: raised whenever the text differs from
    // what the field saw last without the field having changed it (the
    // owner replaced it, e.g. an encoder's output).
    std::uint64_t version_of(ImGuiID id, std::string_view text);
    // The field itself changed the text: no new version.
    void changed_by_field(ImGuiID id, std::string_view text);
    // The same for a shared text, told by its buffer rather than by a copy
    // of its bytes: its owner replaces it by assigning a new one (an edit
    // in place is the field's own).
    std::uint64_t version_of(ImGuiID id, const CowText& text);
    void changed_by_field(ImGuiID id, const CowText& text);

private:
    struct Seen {
        std::string text;
        // A shared text's buffer, watched without holding it (holding it
        // would make the field's next edit copy the whole text).
        std::weak_ptr<const std::string> buffer;
        std::uint64_t version = 0;
    };
    TextEditStore store_;
    std::unordered_map<ImGuiID, Seen> seen_;
};

struct FieldOptions {
    float width = 0;        // points; 0 fills the available width
    float rows = 1;         // visible rows of a multi-line field
    std::string_view hint;  // shown while the field is empty
    bool read_only = false;
    bool monospace = false;
    // The owner's count of replacements of the text, when it keeps one (a
    // text of megabytes should: without it the field compares the text
    // with a copy every frame).
    std::optional<std::uint64_t> version = std::nullopt;
    // Takes the keyboard at this draw, with its whole text selected (so
    // typing replaces it, as after Ctrl+F in any editor).
    bool take_focus = false;
};

struct FieldResult {
    bool changed = false;    // the text was edited this frame
    bool submitted = false;  // Enter in a single-line field
    int submits = 0;         // presses of Enter in this frame, without Shift
    int back_submits = 0;    // presses of Shift+Enter
    bool active = false;     // the field has keyboard focus
};

// `id` names the field's memory; it must be stable across frames and unique
// among the fields drawn in the same window.
FieldResult single_line_field(UiContext& ui, std::string_view id, std::string& text, const FieldOptions& options);
FieldResult multi_line_field(UiContext& ui, std::string_view id, std::string& text, const FieldOptions& options);
// A single line whose text its owner shares with readers (a search text of
// megabytes that the search reads): never copied by the field.
FieldResult single_line_field(UiContext& ui, std::string_view id, CowText& text, const FieldOptions& options);

// The widget's colours in the theme in force.
TextEditColors themed_text_edit_colors();
JsonColors themed_json_colors();

}  // namespace tl::app::widgets
