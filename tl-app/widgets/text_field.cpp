/*
 * Wraps the text widget for page and panel fields. draw_field derives the widget id from the name,
 * takes a version of the text from the owner or from TextFields, builds themed options and calls
 * text_edit. TextFields remembers per id what the field last saw: a copy of a plain text, or a
 * weak reference to a shared text's buffer. It raises the version only when the text differs from
 * that record, and changed_by_field updates the record after the field's own edits so they raise
 * nothing. Colours come from the light or dark half of each theme pair.
 */
#include "widgets/text_field.hpp"

#include "theme/fonts.hpp"
#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "widgets/selection_box.hpp"

namespace tl::app::widgets {

std::uint64_t TextFields::version_of(ImGuiID id, std::string_view text) {
    // A new entry starts at version 0 with empty text, so a first non-empty text yields 1 and a
    // first empty text stays at 0.
    Seen& seen = seen_[id];
    if (seen.text != text) {
        seen.text.assign(text);
        ++seen.version;
    }
    return seen.version;
}

void TextFields::changed_by_field(ImGuiID id, std::string_view text) { seen_[id].text.assign(text); }

namespace {

// Compares ownership (control blocks), not addresses, so the check needs no lock of the weak
// pointer and holds no reference to the buffer.
bool same_buffer(const std::weak_ptr<const std::string>& seen, const SharedText& buffer) {
    return !seen.owner_before(buffer) && !buffer.owner_before(seen);
}

}  // namespace

std::uint64_t TextFields::version_of(ImGuiID id, const CowText& text) {
    Seen& seen = seen_[id];
    const SharedText buffer = text.share();
    // Only the buffer's identity is checked, never its bytes: an owner that assigns a new buffer
    // raises the version even if its content is equal.
    if (!same_buffer(seen.buffer, buffer)) {
        seen.buffer = buffer;
        ++seen.version;
    }
    return seen.version;
}

void TextFields::changed_by_field(ImGuiID id, const CowText& text) { seen_[id].buffer = text.share(); }

TextEditColors themed_text_edit_colors() {
    const bool dark = theme::dark_style_in_use();
    auto rgb = [dark](const theme::ColorPair& pair) {
        const theme::Rgb c = pair.pick(dark);
        return IM_COL32(c.r, c.g, c.b, 255);
    };
    TextEditColors colors;
    colors.text = rgb(theme::palette::text);
    colors.hint = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    colors.background = rgb(theme::palette::panel);
    colors.frame = rgb(theme::palette::stroke);
    colors.frame_focused = rgb(theme::palette::accent);
    // Selected text looks the same in every view.
    const SelectionColors selection = selection_colors();
    colors.selection = selection.fill;
    colors.selection_stroke = selection.stroke;
    colors.caret = rgb(theme::palette::text);
    colors.line_number = rgb(theme::palette::line_number);
    colors.error = rgb(theme::palette::error);
    return colors;
}

JsonColors themed_json_colors() { return theme::dark_style_in_use() ? json_colors_dark() : json_colors_light(); }

namespace {

template <class Text>
FieldResult draw_field(UiContext& ui, std::string_view name, Text& text, const FieldOptions& options,
                       TextEditMode mode) {
    const ImGuiID id = ImGui::GetID(name.data(), name.data() + name.size());
    TextFields& fields = ui.fields;
    // When the owner supplies a version, seen_ is neither read nor written for this id.
    const std::uint64_t version = options.version ? *options.version : fields.version_of(id, text);

    TextEditOptions edit;
    edit.mode = mode;
    edit.read_only = options.read_only;
    edit.width = options.width;
    // At least one row; a fractional count is cut, so 2.7 gives 2.
    if (mode == TextEditMode::Multiline) edit.rows = static_cast<int>(options.rows < 1 ? 1 : options.rows);
    edit.hint = options.hint;
    edit.colors = themed_text_edit_colors();
    if (options.monospace) edit.font = theme::text_font(theme::TextStyle::Monospace);

    if (options.take_focus) {
        // Selects the whole text, counted in bytes, before taking focus, so the first typed
        // character replaces it.
        select_range(fields.store(), id, 0, std::string_view(text).size());
        focus(fields.store(), id);
    }
    const TextEditResult r = text_edit(fields.store(), id, text, version, edit);
    // Skipped when the owner counts versions, since nothing here was recorded for the id.
    if (r.changed && !options.version) fields.changed_by_field(id, text);
    return FieldResult{r.changed, r.submitted, r.submits, r.back_submits, r.active};
}

}  // namespace

FieldResult single_line_field(UiContext& ui, std::string_view id, std::string& text, const FieldOptions& options) {
    return draw_field(ui, id, text, options, TextEditMode::SingleLine);
}

FieldResult multi_line_field(UiContext& ui, std::string_view id, std::string& text, const FieldOptions& options) {
    return draw_field(ui, id, text, options, TextEditMode::Multiline);
}

FieldResult single_line_field(UiContext& ui, std::string_view id, CowText& text, const FieldOptions& options) {
    return draw_field(ui, id, text, options, TextEditMode::SingleLine);
}

}  // namespace tl::app::widgets
