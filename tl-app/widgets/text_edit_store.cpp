/*
 * Keeps one heap-held edit state per widget id, made on first call to state() and dropped by
 * forget() or retain(), plus the frame's input queue that begin_frame fills and take_input
 * empties. The JSON highlighter is compiled at most once, on first request.
 */
#include "widgets/text_edit_store.hpp"

#include <utility>

#include "widgets/json_highlight.hpp"
#include "widgets/text_edit_state.hpp"

namespace tl::app::widgets {

TextEditStore::TextEditStore() = default;
TextEditStore::~TextEditStore() = default;
TextEditStore::TextEditStore(TextEditStore&&) noexcept = default;
TextEditStore& TextEditStore::operator=(TextEditStore&&) noexcept = default;

void TextEditStore::begin_frame(std::vector<TextInput> input) { input_ = std::move(input); }

// Each code point becomes one character event with no modifiers held, replacing whatever the queue
// held.
void TextEditStore::begin_frame(std::u32string_view typed) {
    input_.clear();
    for (char32_t c : typed) input_.push_back(TextInput::typed(c));
}

void TextEditStore::forget(ImGuiID id) { states_.erase(id); }

void TextEditStore::retain(const std::function<bool(ImGuiID)>& keep) {
    std::erase_if(states_, [&](const auto& entry) { return !keep(entry.first); });
}

TextEditState& TextEditStore::state(ImGuiID id) {
    auto& slot = states_[id];
    if (!slot) slot = std::make_unique<TextEditState>();
    return *slot;
}

const TextEditState* TextEditStore::find(ImGuiID id) const {
    auto it = states_.find(id);
    return it == states_.end() ? nullptr : it->second.get();
}

// std::exchange leaves input_ empty, so a second taker in the same frame gets no events.
std::vector<TextInput> TextEditStore::take_input() { return std::exchange(input_, {}); }

const Highlighter* TextEditStore::json_highlighter() {
    if (!json_tried_) {
        // Set before compiling, so a grammar that fails is not retried every frame and json_ stays
        // null.
        json_tried_ = true;
        json_ = Highlighter::create(json_grammar());
    }
    return json_.get();
}

}  // namespace tl::app::widgets
