/*
 * Drives an ImGui text editor whose per-widget state (caret, anchor, piece index, undo history,
 * scroll, pending requests) lives in a TextEditStore under an ImGuiID. Each public entry point
 * wraps a std::string or CowText in an EditTarget and forwards to the internal apply_edit or draw.
 * Each first calls sync_text with the caller's text_version so the state matches the current text.
 * Programmatic edits record an undo step sealed on both sides, while select_range and focus only
 * set flags that the next draw consumes. draw runs one frame in a fixed order: layout, arrived
 * paste, item registration, focus, pending selection, mouse and keys, scrolling, painting, then
 * the result.
 */
#include "widgets/text_edit/text_edit.hpp"

#include <algorithm>
#include <cmath>

#include "widgets/text_chars.hpp"
#include "widgets/text_edit/draw.hpp"
#include "widgets/text_edit/frame.hpp"
#include "widgets/text_edit/input.hpp"
#include "widgets/text_edit/store_access.hpp"

namespace tl::app::widgets {

namespace {

// The line-number gutter appears only in Code mode with at most this many lines; above that its
// width is zero.
constexpr std::size_t kGutterMaxLines = 4000;
constexpr float kGutterMinWidth = 40.0f;
// One wheel notch scrolls three rows.
constexpr float kWheelRows = 3.0f;

// Digits of n, with 0 giving 1 and 4000 giving 4; sizes the gutter for the largest line number.
std::size_t digit_count(std::size_t n) {
    std::size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Makes the widget ImGui's active and focused item and brings its window to the front.
void activate(ImGuiID id, ImGuiWindow* window) {
    ImGui::SetActiveID(id, window);
    ImGui::SetFocusID(id, window);
    ImGui::FocusWindow(window);
}

// While focused the widget owns the keys it reads, so that ImGui neither
// navigates with them nor (in the multi-line modes) tabs away.
void claim_keys(bool multiline, bool tab_inserts) {
    ImGuiContext& g = *GImGui;
    g.ActiveIdUsingNavDirMask |= (1u << ImGuiDir_Left) | (1u << ImGuiDir_Right);
    if (multiline) g.ActiveIdUsingNavDirMask |= (1u << ImGuiDir_Up) | (1u << ImGuiDir_Down);
    g.ActiveIdUsingNavInputMask |= (1u << ImGuiNavInput_Cancel);
    g.ActiveIdUsingKeyInputMask |= (ImU64{1} << ImGuiKey_Home) | (ImU64{1} << ImGuiKey_End);
    // Up, Down and the page keys are claimed only in multi-line modes; a single line leaves them
    // to ImGui navigation.
    if (multiline) g.ActiveIdUsingKeyInputMask |= (ImU64{1} << ImGuiKey_PageUp) | (ImU64{1} << ImGuiKey_PageDown);
    // Tab is claimed only when it inserts text, so a read-only or single-line field still lets Tab
    // move focus.
    if (tab_inserts) g.ActiveIdUsingKeyInputMask |= (ImU64{1} << ImGuiKey_Tab);
}

// Consumes a select_range request: both ends are floored and ordered, so select_range(9, 2) gives
// anchor 2 and caret 9; seal keeps later typing out of the previous undo step.
void apply_pending_selection(EditFrame& f) {
    TextEditState& s = f.state;
    if (!s.select_pending) return;
    s.select_pending = false;
    const std::size_t begin = floor_boundary(f.text(), std::min(s.select_begin, s.select_end));
    const std::size_t end = floor_boundary(f.text(), std::max(s.select_begin, s.select_end));
    s.anchor = begin;
    s.caret = end;
    s.preferred_x = -1.0f;
    s.undo.seal();
    s.scroll_to_caret = true;
}

// Moves scroll_x as little as needed: view 100 and caret 250 from scroll 0 gives 151. The clamp
// pulls it back when the line has become shorter than the view.
void keep_caret_in_line_view(EditFrame& f) {
    TextEditState& s = f.state;
    const float view = f.text_area.GetWidth();
    const float caret = line_x(f, s.caret);
    if (caret < s.scroll_x) s.scroll_x = caret;
    if (caret > s.scroll_x + view - 1.0f) s.scroll_x = caret - view + 1.0f;
    s.scroll_x = std::clamp(s.scroll_x, 0.0f, std::max(0.0f, line_width(f) - view + 1.0f));
}

}  // namespace

// The name is hashed first (seed 0 when empty) and the number hashed on top; a result of 0 becomes
// 1, since the code treats ActiveId 0 as no active item.
ImGuiID text_edit_id(std::string_view name, std::uint64_t number) {
    const ImGuiID seed = name.empty() ? 0 : ImHashData(name.data(), name.size(), 0);
    const ImGuiID id = ImHashData(&number, sizeof number, seed);
    return id == 0 ? 1 : id;
}

// Only records the request; the next draw of this id applies it, flooring both ends there.
void select_range(TextEditStore& store, ImGuiID id, std::size_t begin, std::size_t end) {
    TextEditState& s = StoreAccess::state(store, id);
    s.select_pending = true;
    s.select_begin = begin;
    s.select_end = end;
}

namespace {

void apply_edit(TextEditStore& store, ImGuiID id, EditTarget& text, std::uint64_t text_version, std::size_t pos,
                std::size_t len, std::string_view inserted) {
    TextEditState& s = StoreAccess::state(store, id);
    // Synced first, so the index and caches describe this text before pos and len are checked
    // against it.
    sync_text(s, text.str(), text_version);
    // Out-of-range values are clamped: size 10, pos 12, len 5 becomes pos 10, len 0, an append.
    pos = std::min(pos, text.str().size());
    len = std::min(len, text.str().size() - pos);
    // The removed bytes and the caret and anchor before the edit must be captured before
    // replace_text changes the text.
    EditStep step{pos, text.str().substr(pos, len), std::string(inserted), s.caret, s.anchor, 0, 0, EditKind::Other, {},
                  0};
    replace_text(s, text, pos, len, inserted);
    s.caret = s.anchor = pos + inserted.size();
    step.caret_after = step.anchor_after = s.caret;
    // Sealing before recording keeps this edit from joining the user's current typing step.
    s.undo.seal();
    s.undo.record(std::move(step));
    s.undo.seal();  // typing after it is a step of its own
    s.preferred_x = -1.0f;
    s.scroll_to_caret = true;
}

TextEditResult draw(TextEditStore& store, ImGuiID id, EditTarget& target, std::uint64_t text_version,
                    const TextEditOptions& options);

}  // namespace

void apply_edit(TextEditStore& store, ImGuiID id, std::string& text, std::uint64_t text_version, std::size_t pos,
                std::size_t len, std::string_view inserted) {
    EditTarget target(text);
    apply_edit(store, id, target, text_version, pos, len, inserted);
}

void apply_edit(TextEditStore& store, ImGuiID id, CowText& text, std::uint64_t text_version, std::size_t pos,
                std::size_t len, std::string_view inserted) {
    EditTarget target(text);
    apply_edit(store, id, target, text_version, pos, len, inserted);
}

void replace_whole(TextEditStore& store, ImGuiID id, CowText& text, std::uint64_t text_version, SharedText replacement,
                   std::size_t pos, std::size_t len) {
    TextEditState& s = StoreAccess::state(store, id);
    sync_text(s, text.str(), text_version);
    EditTarget target(text);
    const std::size_t old_size = text.size();
    const std::size_t new_size = replacement->size();
    EditStep step{0, {}, {}, s.caret, s.anchor, 0, 0, EditKind::Other, {}, 0};
    // The step holds the replaced whole text instead of removed and inserted bytes, with
    // whole_bytes set to the larger of the two sizes.
    step.whole = replace_whole_text(s, target, std::move(replacement));
    step.whole_bytes = std::max(old_size, new_size);
    // The caret after the replaced stretch: what followed it is unchanged.
    const std::size_t suffix = old_size - std::min(old_size, pos + len);
    // Old size 100, pos 10, len 20 leave a 70-byte suffix; with new size 90 the caret goes to 20,
    // and to 0 if the new text is shorter than the suffix.
    s.caret = s.anchor = new_size - std::min(new_size, suffix);
    step.caret_after = step.anchor_after = s.caret;
    s.undo.seal();
    s.undo.record(std::move(step));
    s.undo.seal();
    s.preferred_x = -1.0f;
    s.scroll_to_caret = true;
}

// The next draw consumes this flag; it also keeps an off-screen widget from returning early so it
// can take focus.
void focus(TextEditStore& store, ImGuiID id) { StoreAccess::state(store, id).focus_pending = true; }

// Uses find, not state, so an unknown id yields {0, 0} without creating an entry.
std::pair<std::size_t, std::size_t> selected_range(const TextEditStore& store, ImGuiID id) {
    const TextEditState* s = StoreAccess::find(store, id);
    if (s == nullptr) return {0, 0};
    return {s->selection_begin(), s->selection_end()};
}

TextEditResult text_edit(TextEditStore& store, ImGuiID id, std::string& text, std::uint64_t text_version,
                         const TextEditOptions& options) {
    EditTarget target(text);
    return draw(store, id, target, text_version, options);
}

TextEditResult text_edit(TextEditStore& store, ImGuiID id, CowText& text, std::uint64_t text_version,
                         const TextEditOptions& options) {
    EditTarget target(text);
    return draw(store, id, target, text_version, options);
}

namespace {

TextEditResult draw(TextEditStore& store, ImGuiID id, EditTarget& target, std::uint64_t text_version,
                    const TextEditOptions& options) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    TextEditState& s = StoreAccess::state(store, id);
    sync_text(s, target.str(), text_version);
    TextEditResult result;
    // Every return goes through report, so even early exits give the current caret, selection and
    // line count.
    auto report = [&] {
        result.caret = s.caret;
        result.selection_begin = s.selection_begin();
        result.selection_end = s.selection_end();
        result.line_count = s.index.line_count();
        return result;
    };
    if (window->SkipItems) return report();

    const ImGuiStyle& style = g.Style;
    ImFont* font = options.font != nullptr ? options.font : ImGui::GetFont();
    float size = options.font_size;
    // A non-positive font_size means derive it: a given font uses its size times its scale and the
    // global scale, otherwise ImGui's current font size.
    if (size <= 0.0f) {
        size = options.font != nullptr ? font->FontSize * font->Scale * g.IO.FontGlobalScale : ImGui::GetFontSize();
    }
    const bool multiline = options.mode != TextEditMode::SingleLine;
    EditFrame f{s, target, options, FontMetrics(font, size)};
    f.multiline = multiline;
    f.row_height = size;
    f.store = &store;
    f.id = id;
    if (options.mode == TextEditMode::Code) f.highlighter = StoreAccess::json_highlighter(store);

    // Geometry.
    const ImVec2 pad = style.FramePadding;
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float width = options.width > 0.0f ? options.width : std::max(avail.x, 1.0f);
    // One row plus padding; in multi-line modes rows wins over height, and otherwise the frame
    // fills the available height but never shrinks below one row.
    float height = size + 2.0f * pad.y;
    if (multiline) {
        if (options.rows > 0) {
            height = static_cast<float>(options.rows) * size + 2.0f * pad.y;
        } else if (options.height > 0.0f) {
            height = options.height;
        } else {
            height = std::max(avail.y, height);
        }
    }
    const ImVec2 origin = window->DC.CursorPos;
    f.frame = ImRect(origin, ImVec2(origin.x + width, origin.y + height));
    float gutter_width = 0.0f;
    if (options.mode == TextEditMode::Code && s.index.line_count() <= kGutterMaxLines) {
        // For 1234 lines: four advances of '0' plus padding on both sides, but at least
        // kGutterMinWidth.
        const float digits = static_cast<float>(digit_count(s.index.line_count())) * f.metrics.advance('0');
        gutter_width = std::max(kGutterMinWidth, digits + 2.0f * pad.x);
    }
    const float scrollbar_width = multiline ? style.ScrollbarSize : 0.0f;
    f.gutter = ImRect(f.frame.Min, ImVec2(f.frame.Min.x + gutter_width, f.frame.Max.y));
    f.scrollbar = ImRect(ImVec2(f.frame.Max.x - scrollbar_width, f.frame.Min.y + 1.0f),
                         ImVec2(f.frame.Max.x - 1.0f, f.frame.Max.y - 1.0f));
    // The text area is kept at least one pixel wide and one row high, so a tiny frame cannot give
    // it a negative size.
    f.text_area = ImRect(ImVec2(f.gutter.Max.x + pad.x, f.frame.Min.y + pad.y),
                         ImVec2(std::max(f.gutter.Max.x + pad.x + 1.0f, f.frame.Max.x - scrollbar_width - pad.x),
                                std::max(f.frame.Min.y + pad.y + size, f.frame.Max.y - pad.y)));
    // Multi-line modes pass the text area width less one pixel; the single line passes -1 in its
    // place.
    set_layout(s, {font, size, multiline ? f.text_area.GetWidth() - 1.0f : -1.0f}, f.metrics.advance('x'));

    // A paste this widget asked for in an earlier frame, arrived since:
    // before this frame's keys, which were pressed after it.
    InputOutcome input;
    if (std::optional<PastedText> pasted = StoreAccess::arrived_paste(store, id)) apply_paste(f, *pasted, input);

    ImGui::ItemSize(f.frame, pad.y);
    // Must match what claim_keys is told both here and on activation below.
    const bool tab_inserts = multiline && !options.read_only;
    if (g.ActiveId == id) claim_keys(multiline, tab_inserts);
    const bool visible = ImGui::ItemAdd(f.frame, id, nullptr, ImGuiItemFlags_Inputable);
    ImGui::KeepAliveID(id);
    // Off screen, inactive and with no focus request: nothing more this frame, but changes from a
    // paste applied above are still reported.
    if (!visible && g.ActiveId != id && !s.focus_pending) {
        result.changed = input.changed;
        result.refused = input.refused;
        return report();
    }

    // Focus: a click, tabbing in, a request from the caller, or the return
    // from a drag of the scroll bar.
    const ImGuiID scrollbar_id = ImHashStr("#scrollbar", 0, id);
    // The scroll bar column is left out, so the pointer over it neither shows the text cursor nor
    // counts as a click in the text.
    const ImRect hover_area(f.frame.Min, ImVec2(f.frame.Max.x - scrollbar_width, f.frame.Max.y));
    const bool hovered = ImGui::ItemHoverable(hover_area, id);
    const bool over_frame = g.HoveredWindow == window && f.frame.Contains(g.IO.MousePos);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
    const bool clicked = hovered && g.IO.MouseClicked[0];
    const bool tabbed = (g.LastItemData.StatusFlags & ImGuiItemStatusFlags_FocusedByTabbing) != 0;
    // Set when a click went to the scroll bar; once the bar is no longer active the widget takes
    // focus back, unless another item became active meanwhile.
    if (s.refocus && g.ActiveId != scrollbar_id) {
        if (g.ActiveId == 0) activate(id, window);
        s.refocus = false;
    }
    bool active = g.ActiveId == id;
    if (!active && (clicked || tabbed || s.focus_pending)) {
        activate(id, window);
        claim_keys(multiline, tab_inserts);
        active = true;
        // Tabbing into a single line selects all of it.
        if (tabbed && !multiline) {
            s.anchor = 0;
            s.caret = f.text().size();
        }
    }
    // The request is consumed whether or not it activated anything.
    s.focus_pending = false;
    // A click off the text while active: inside the frame it can only be on the scroll bar;
    // anywhere else focus and any drag end.
    if (active && g.IO.MouseClicked[0] && !hovered) {
        if (over_frame) {
            s.refocus = true;  // the scroll bar takes the click
        } else {
            ImGui::ClearActiveID();
            active = false;
            s.dragging = false;
        }
    }

    apply_pending_selection(f);
    // The scroll offset is clamped because it may lie past the end of a text that shrank since the
    // last frame.
    trim_caches(s, s.index.piece_at(std::min(s.scroll_offset, f.text().size())));

    if (active) {
        std::vector<VisibleRow> rows;
        // Rows are built only for hit testing a click or drag in multi-line modes; otherwise
        // handle_mouse gets an empty list.
        if (multiline && (clicked || s.dragging)) rows = visible_rows(f);
        handle_mouse(f, rows, clicked, input);
        handle_keys(f, StoreAccess::take_input(store), input);
        if (input.release_focus) {
            ImGui::ClearActiveID();
            active = false;
        }
    }
    if (multiline && over_frame) {
        // The wheel is taken only when there is something to scroll, otherwise it stays with the
        // parent window; a positive wheel scrolls up, so it is negated, 3 rows a notch.
        const bool scrollable = content_height(f) > f.text_area.GetHeight();
        if (scrollable) {
            g.HoveredIdUsingMouseWheel = true;
            if (g.IO.MouseWheel != 0.0f) scroll_by(f, -g.IO.MouseWheel * kWheelRows * f.row_height);
        }
    }
    if (s.scroll_to_caret) {
        if (multiline) scroll_caret_into_view(f);
    }
    // A single line follows its caret, and never stays scrolled past a text
    // that became shorter.
    if (!multiline && (s.scroll_to_caret || s.scroll_x > 0.0f)) keep_caret_in_line_view(f);
    // Cleared every frame so a request is acted on once.
    s.scroll_to_caret = false;

    // Framed in the accent colour while focused or under the pointer.
    draw_frame(f, active || hovered);
    ImVec2 caret;
    if (multiline) {
        // Rows are built again after input and scrolling, so painting shows this frame's state.
        std::vector<VisibleRow> rows = visible_rows(f);
        caret = draw_rows(f, rows, active);
        const double content = content_height(f);
        const double view = f.text_area.GetHeight();
        if (content > view) {
            // ScrollbarEx works in whole pixels: the position is rounded and the content height
            // rounded up.
            const ImS64 before = std::llround(scroll_position(f));
            ImS64 position = before;
            const auto total = static_cast<ImS64>(std::ceil(content));
            ImGui::ScrollbarEx(f.scrollbar, scrollbar_id, ImGuiAxis_Y, &position, static_cast<ImS64>(view), total,
                               ImDrawFlags_RoundCornersNone);
            if (position != before) {
                // Dragged to within half a pixel of the bottom, the view snaps to the end: content
                // 1000.4 and view 300 snap at 699.9 or more.
                if (static_cast<double>(position) >= content - view - 0.5) {
                    scroll_to_end(f);
                } else {
                    scroll_to_position(f, static_cast<double>(position));
                }
            }
        }
    } else {
        caret = draw_single_line(f, active);
    }

    if (active) {
        // Other items stay clickable while the mouse is not dragging here.
        g.ActiveIdAllowOverlap = !g.IO.MouseDown[0];
    }
    if (active && !options.read_only) {
        // Asks for text input next frame and places the IME at the caret, one pixel to its left.
        g.WantTextInputNextFrame = 1;
        g.PlatformImePos = ImVec2(caret.x - 1.0f, caret.y);
    }
    // Lets ImGui's edited-item queries see this frame's change.
    if (input.changed) ImGui::MarkItemEdited(id);

    result.changed = input.changed;
    result.submits = input.submits;
    result.back_submits = input.back_submits;
    // True when either kind of submit happened at least once.
    result.submitted = input.submits + input.back_submits > 0;
    result.refused = input.refused;
    result.active = active;
    result.hovered = hovered;
    return report();
}

}  // namespace

}  // namespace tl::app::widgets
