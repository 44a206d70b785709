/*
 * Keeps each widget's state by id, this frame's input, the clipboard in use and the JSON
 * highlighter, and lets the widget reach them through StoreAccess. A pending paste is tracked by
 * the id that asked for it in `paste_for_` (0 means none) and by `paste_drawn_`, set whenever that
 * widget is drawn. Each `begin_frame` cancels a paste whose widget was not drawn since the
 * previous one, so `forget` and `retain` only clear the flag and the cancel happens at the next
 * frame.
 */
#include <utility>

#include "widgets/text_edit/json_highlight.hpp"
#include "widgets/text_edit/state.hpp"
#include "widgets/text_edit/store_access.hpp"

namespace tl::app::widgets {

TextEditStore::TextEditStore() : toolkit_clipboard_(make_toolkit_clipboard()), clipboard_(toolkit_clipboard_.get()) {}
TextEditStore::~TextEditStore() = default;
TextEditStore::TextEditStore(TextEditStore&&) noexcept = default;
TextEditStore& TextEditStore::operator=(TextEditStore&&) noexcept = default;

void TextEditStore::begin_frame(std::vector<TextInput> input) {
    input_ = std::move(input);
    // A paste whose widget was not drawn in the last frame has nowhere to go.
    if (paste_for_ != 0 && !paste_drawn_) {
        clipboard_->cancel_paste();
        paste_for_ = 0;
    }
    paste_drawn_ = false;
}

void TextEditStore::begin_frame(std::u32string_view typed) {
    std::vector<TextInput> input;
    for (char32_t c : typed) input.push_back(TextInput::typed(c));
    begin_frame(std::move(input));
}

// The old clipboard is told to cancel because the new one never received the request; null goes
// back to the store's own toolkit clipboard.
void TextEditStore::set_clipboard(TextClipboard* clipboard) {
    if (paste_for_ != 0) clipboard_->cancel_paste();
    paste_for_ = 0;
    clipboard_ = clipboard != nullptr ? clipboard : toolkit_clipboard_.get();
}

void TextEditStore::forget(ImGuiID id) {
    if (id == paste_for_) paste_drawn_ = false;  // dropped at the next frame
    states_.erase(id);
}

std::vector<TextInput> TextEditStore::take_input() { return std::exchange(input_, {}); }

void TextEditStore::retain(const std::function<bool(ImGuiID)>& keep) {
    if (paste_for_ != 0 && !keep(paste_for_)) paste_drawn_ = false;
    std::erase_if(states_, [&](const auto& entry) { return !keep(entry.first); });
}

TextEditState& StoreAccess::state(TextEditStore& store, ImGuiID id) {
    auto& slot = store.states_[id];
    if (!slot) slot = std::make_unique<TextEditState>();
    return *slot;
}

const TextEditState* StoreAccess::find(const TextEditStore& store, ImGuiID id) {
    auto it = store.states_.find(id);
    return it == store.states_.end() ? nullptr : it->second.get();
}

TextClipboard& StoreAccess::clipboard(TextEditStore& store) { return *store.clipboard_; }

void StoreAccess::request_paste(TextEditStore& store, ImGuiID id) {
    store.paste_for_ = id;
    // Counts as drawn now, so the next `begin_frame` does not cancel a request made in this frame.
    store.paste_drawn_ = true;
    store.clipboard_->request_paste();
}

std::optional<PastedText> StoreAccess::arrived_paste(TextEditStore& store, ImGuiID id) {
    // Id 0 is never served, since 0 marks that no paste is pending.
    if (store.paste_for_ != id || id == 0) return std::nullopt;
    store.paste_drawn_ = true;
    std::optional<PastedText> pasted = store.clipboard_->take_paste();
    // Only an arrived paste ends the request; until then it stays open across frames.
    if (pasted) store.paste_for_ = 0;
    return pasted;
}

std::vector<TextInput> StoreAccess::take_input(TextEditStore& store) { return store.take_input(); }

const Highlighter* StoreAccess::json_highlighter(TextEditStore& store) {
    // `json_tried_` also records a failed compile, so `create` runs at most once per store.
    if (!store.json_tried_) {
        store.json_tried_ = true;
        store.json_ = Highlighter::create(json_grammar());
    }
    return store.json_.get();
}

}  // namespace tl::app::widgets
