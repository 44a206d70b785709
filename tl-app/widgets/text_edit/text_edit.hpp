// The text widget: edits a caller-owned UTF-8 string in place, drawn with
// ImGui's draw lists. Characters above U+FFFF keep their bytes and are one
// character for the caret (drawn as a box); malformed bytes already in the
// text are kept and drawn as U+FFFD, one per byte. Typing and key presses
// come from the store (the window system's events, in order). Each widget
// id keeps its own caret, selection, undo and scroll in the store.
//
// The editor's one public header: the other files of this folder are its
// workings, and nothing outside the folder includes them.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tl/base/shared_text.hpp"
#include "widgets/json_colors.hpp"
#include "widgets/text_clipboard.hpp"

namespace tl::app::widgets {

// One event for the focused text widget, as the window system delivered it:
// a typed character, or a key press or repeat with the modifiers held at
// that moment. Presses are queued rather than read from the toolkit's
// key-down state, so a press and release that fall within one slow frame
// still count, and several presses in one frame apply in their order.
struct TextInput {
    char32_t character = 0;         // a typed character; 0 for a key press
    ImGuiKey key = ImGuiKey_COUNT;  // the key pressed (the toolkit's key names)
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    static TextInput typed(char32_t c, bool ctrl = false, bool alt = false) {
        return {c, ImGuiKey_COUNT, ctrl, false, alt};
    }
    static TextInput press(ImGuiKey key, bool ctrl = false, bool shift = false, bool alt = false) {
        return {0, key, ctrl, shift, alt};
    }
    bool is_key() const { return character == 0; }
};

enum class TextEditMode : unsigned char {
    Code,        // JSON highlighting and a line-number gutter (up to 4,000 lines)
    Multiline,   // plain text, any size
    SingleLine,  // one row, a hint while empty, Enter submits
};

struct TextEditColors {
    ImU32 text = IM_COL32(31, 35, 41, 255);
    ImU32 hint = IM_COL32(140, 145, 153, 255);
    ImU32 background = IM_COL32(255, 255, 255, 255);
    ImU32 frame = IM_COL32(220, 220, 220, 255);
    ImU32 frame_focused = IM_COL32(0, 82, 217, 255);
    ImU32 selection = IM_COL32(0, 82, 217, 72);
    ImU32 selection_stroke = IM_COL32(255, 255, 255, 255);
    ImU32 caret = IM_COL32(31, 35, 41, 255);
    ImU32 line_number = IM_COL32(94, 102, 115, 255);
    ImU32 error = IM_COL32(213, 73, 65, 255);
};

struct TextEditOptions {
    TextEditMode mode = TextEditMode::Multiline;
    bool read_only = false;
    // Width in points, 0 for all the available width. Height of the
    // multi-line modes: `rows` rows when positive, else `height` points,
    // else all the available height. A single line is one row high.
    float width = 0.0f;
    float height = 0.0f;
    int rows = 0;
    // The font and its size in pixels; null for ImGui's current font at the
    // current size, 0 for the given font's own size.
    ImFont* font = nullptr;
    float font_size = 0.0f;
    // Drawn in the hint colour while the text is empty.
    std::string_view hint;
    // Code mode: the 1-based line whose number is drawn in the error colour
    // (0 for none).
    std::size_t error_line = 0;
    // A paste that would make the text longer is refused (the text stays).
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max();
    TextEditColors colors;
    JsonColors json = json_colors_light();
};

struct TextEditResult {
    bool changed = false;    // the text was edited in this frame
    bool active = false;     // the widget has keyboard focus
    bool submitted = false;  // Enter in a single-line widget (with or without Shift)
    int submits = 0;         // presses of Enter in this frame, without Shift
    int back_submits = 0;    // presses of Shift+Enter
    bool refused = false;    // a paste was refused by `max_bytes`
    bool hovered = false;
    std::size_t caret = 0;  // byte offset
    std::size_t selection_begin = 0;
    std::size_t selection_end = 0;
    std::size_t line_count = 1;
};

struct TextEditState;
class Highlighter;

// The caller-owned memory of every text widget: one state per widget id
// (caret, selection, undo, scroll and layout caches), the input of the
// current frame and the paste on its way. The caller fills it from the
// window system's key and character events once per frame and drops the
// states of widgets that are gone (closed tabs).
class TextEditStore {
public:
    TextEditStore();
    ~TextEditStore();
    TextEditStore(TextEditStore&&) noexcept;
    TextEditStore& operator=(TextEditStore&&) noexcept;

    // The key presses and code points of this frame in the order the window
    // system delivered them (characters above U+FFFF included). The focused
    // widget takes them; ImGui's own 16-bit character queue and key state
    // are never read.
    void begin_frame(std::vector<TextInput> input);
    // Characters alone.
    void begin_frame(std::u32string_view typed);
    // The input of this frame that no widget has taken yet, taken whole: an
    // open menu reads its keys from here, and no text widget sees them.
    std::vector<TextInput> take_input();

    // Where copy, cut and paste go: the toolkit's clipboard until the caller
    // gives another, which must outlive the store's use of it. A paste goes
    // into the widget that asked for it, at its caret and selection as they
    // are when the text arrives; when that widget was not drawn in a frame
    // (another tab shown, the widget forgotten) the paste is dropped.
    void set_clipboard(TextClipboard* clipboard);

    // Drops the state of one widget, or of every widget `keep` rejects.
    void forget(ImGuiID id);
    void retain(const std::function<bool(ImGuiID)>& keep);

    bool contains(ImGuiID id) const { return states_.contains(id); }
    std::size_t size() const { return states_.size(); }

private:
    friend struct StoreAccess;  // the widget's own code
    std::unordered_map<ImGuiID, std::unique_ptr<TextEditState>> states_;
    std::vector<TextInput> input_;
    std::unique_ptr<Highlighter> json_;
    bool json_tried_ = false;
    std::unique_ptr<TextClipboard> toolkit_clipboard_;
    TextClipboard* clipboard_ = nullptr;
    ImGuiID paste_for_ = 0;     // the widget a paste on its way goes to
    bool paste_drawn_ = false;  // that widget was drawn since the frame began
};

// A widget id from a fixed name and a number (a tab id), the same wherever
// the widget is drawn.
ImGuiID text_edit_id(std::string_view name, std::uint64_t number);

// Draws the widget for `text` and applies this frame's input to it.
// `text_version` must change whenever the caller replaces the text by other
// means (a file opened, a replace-all): the widget then drops what it cached
// for the old text and clamps its caret.
TextEditResult text_edit(TextEditStore& store, ImGuiID id, std::string& text, std::uint64_t text_version,
                         const TextEditOptions& options);
// The same for a text the caller shares with readers (copy on write): its
// bytes are asked for only when an edit comes, so readers cost no copy in a
// frame without edits, and the undo steps of whole-text edits share the
// texts they keep instead of copying them.
TextEditResult text_edit(TextEditStore& store, ImGuiID id, CowText& text, std::uint64_t text_version,
                         const TextEditOptions& options);

// Makes an edit the caller asks for (a search bar's replacement) as one undo
// step of the widget: bytes [pos, pos + len) of `text` become `inserted`,
// and the caret stands after them. `text_version` as for text_edit.
void apply_edit(TextEditStore& store, ImGuiID id, std::string& text, std::uint64_t text_version, std::size_t pos,
                std::size_t len, std::string_view inserted);
void apply_edit(TextEditStore& store, ImGuiID id, CowText& text, std::uint64_t text_version, std::size_t pos,
                std::size_t len, std::string_view inserted);

// Puts `replacement` in place of the whole text as one undo step (a
// replace-all whose new text was built elsewhere): neither the new text nor
// the old one is copied; the step keeps the old one shared, and undo gives
// that very buffer back. Bytes [pos, pos + len) of the old text are those
// the replacement changed: the caret stands after their new bytes (the
// rest of the text is the same before and after them).
void replace_whole(TextEditStore& store, ImGuiID id, CowText& text, std::uint64_t text_version, SharedText replacement,
                   std::size_t pos, std::size_t len);

// Selects the bytes [begin, end) (moved to character boundaries) and scrolls
// them into view at the widget's next draw, without taking keyboard focus.
void select_range(TextEditStore& store, ImGuiID id, std::size_t begin, std::size_t end);

// Gives the widget keyboard focus at its next draw.
void focus(TextEditStore& store, ImGuiID id);

// The bytes [begin, end) the widget holds selected (begin == end: the
// caret alone) as of its last draw or edit; {0, 0} for a widget that has no
// state.
std::pair<std::size_t, std::size_t> selected_range(const TextEditStore& store, ImGuiID id);

}  // namespace tl::app::widgets
