// The caller-owned memory of every text widget: one state per widget id
// (caret, selection, undo, scroll and layout caches) and the input of the
// current frame. The caller fills it from the window system's key and
// character events once per frame and drops the states of widgets that are
// gone (closed tabs).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

namespace tl::app::widgets {

struct TextEditState;
class Highlighter;

// One event for the focused text widget, as the window system delivered it:
// a typed character, or a key press or repeat with the modifiers held at
// that moment. Presses are queued rather than read from the toolkit's
// key-down state, so a press and release that fall within one slow frame
// still count, and several presses in one frame apply in their order.
struct TextInput {
    char32_t character = 0;      // a typed character; 0 for a key press
    ImGuiKey key = ImGuiKey_COUNT;  // the key pressed (the toolkit's key names)
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    static TextInput typed(char32_t c, bool ctrl = false, bool alt = false) { return {c, ImGuiKey_COUNT, ctrl, false, alt}; }
    static TextInput press(ImGuiKey key, bool ctrl = false, bool shift = false, bool alt = false) {
        return {0, key, ctrl, shift, alt};
    }
    bool is_key() const { return character == 0; }
};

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

    // Drops the state of one widget, or of every widget `keep` rejects.
    void forget(ImGuiID id);
    void retain(const std::function<bool(ImGuiID)>& keep);

    bool contains(ImGuiID id) const { return states_.contains(id); }
    std::size_t size() const { return states_.size(); }

    // For the widget's own code: the state of `id`, created on first use.
    TextEditState& state(ImGuiID id);
    const TextEditState* find(ImGuiID id) const;
    // This frame's input, handed out once.
    std::vector<TextInput> take_input();
    // The compiled "json" grammar, built on first use (null when it does not
    // compile).
    const Highlighter* json_highlighter();

private:
    std::unordered_map<ImGuiID, std::unique_ptr<TextEditState>> states_;
    std::vector<TextInput> input_;
    std::unique_ptr<Highlighter> json_;
    bool json_tried_ = false;
};

}  // namespace tl::app::widgets
