// The keyboard input of the window in the order it came: shortcut presses
// for the application and key presses and characters for the text widgets.
// Each frame takes the shortcuts at the head of the queue, then the text
// input up to the next shortcut, so a shortcut acts after everything typed
// before it and before everything typed after it, however many events one
// slow frame gathers.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "tl/app/app/commands.hpp"
#include "widgets/text_edit/text_edit.hpp"

namespace tl::app::runner {

class InputQueue {
public:
    void push_shortcut(const KeyEvent& event) { queue_.push_back({event, {}}); }
    void push_text(const widgets::TextInput& input) { queue_.push_back({std::nullopt, input}); }
    bool empty() const { return queue_.empty(); }

    // One frame's share: the shortcuts at the head go to `shortcut` in
    // order, and the text input that follows them, up to the next shortcut,
    // is returned. The rest waits for the next frame.
    std::vector<widgets::TextInput> take_frame(const std::function<void(const KeyEvent&)>& shortcut);

private:
    struct Entry {
        std::optional<KeyEvent> shortcut;
        widgets::TextInput text;
    };
    std::vector<Entry> queue_;
};

}  // namespace tl::app::runner
