/*
 * Splits off the leading shortcuts and the text input after them, and erases only what was taken.
 */
#include "runner/input_queue.hpp"

namespace tl::app::runner {

std::vector<widgets::TextInput> InputQueue::take_frame(const std::function<void(const KeyEvent&)>& shortcut) {
    std::size_t at = 0;
    for (; at < queue_.size() && queue_[at].shortcut; ++at) shortcut(*queue_[at].shortcut);
    std::vector<widgets::TextInput> text;
    for (; at < queue_.size() && !queue_[at].shortcut; ++at) text.push_back(queue_[at].text);
    // For example, with the queue S, S, t, t, S, t: both S run, two t are returned, and S, t
    // remain.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(at));
    return text;
}

}  // namespace tl::app::runner
