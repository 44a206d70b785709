// The caller-owned memory of every text widget: one state per widget id
// (caret, selection, undo, scroll and layout caches) and the characters typed
// in the current frame. The caller fills it from the window system's
// character events once per frame and drops the states of widgets that are
// gone (closed tabs).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <imgui.h>

namespace tl::app::widgets {

struct TextEditState;
class Highlighter;

class TextEditStore {
public:
    TextEditStore();
    ~TextEditStore();
    TextEditStore(TextEditStore&&) noexcept;
    TextEditStore& operator=(TextEditStore&&) noexcept;

    // The code points typed since the last frame, as the window system
    // delivered them (characters above U+FFFF included). The focused widget
    // takes them; ImGui's own 16-bit character queue is never read.
    void begin_frame(std::u32string typed);

    // Drops the state of one widget, or of every widget `keep` rejects.
    void forget(ImGuiID id);
    void retain(const std::function<bool(ImGuiID)>& keep);

    bool contains(ImGuiID id) const { return states_.contains(id); }
    std::size_t size() const { return states_.size(); }

    // For the widget's own code: the state of `id`, created on first use.
    TextEditState& state(ImGuiID id);
    const TextEditState* find(ImGuiID id) const;
    // The typed characters, handed out once per frame.
    std::u32string take_typed();
    // The compiled "json" grammar, built on first use (null when it does not
    // compile).
    const Highlighter* json_highlighter();

private:
    std::unordered_map<ImGuiID, std::unique_ptr<TextEditState>> states_;
    std::u32string typed_;
    std::unique_ptr<Highlighter> json_;
    bool json_tried_ = false;
};

}  // namespace tl::app::widgets
