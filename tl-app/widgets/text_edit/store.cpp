#include "widgets/text_edit/store_access.hpp"

#include <utility>

#include "widgets/text_edit/json_highlight.hpp"
#include "widgets/text_edit/state.hpp"

namespace tl::app::widgets {

TextEditStore::TextEditStore() = default;
TextEditStore::~TextEditStore() = default;
TextEditStore::TextEditStore(TextEditStore&&) noexcept = default;
TextEditStore& TextEditStore::operator=(TextEditStore&&) noexcept = default;

void TextEditStore::begin_frame(std::vector<TextInput> input) { input_ = std::move(input); }

void TextEditStore::begin_frame(std::u32string_view typed) {
    input_.clear();
    for (char32_t c : typed) input_.push_back(TextInput::typed(c));
}

std::vector<TextInput> TextEditStore::take_input() { return std::exchange(input_, {}); }

void TextEditStore::forget(ImGuiID id) { states_.erase(id); }

void TextEditStore::retain(const std::function<bool(ImGuiID)>& keep) {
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

std::vector<TextInput> StoreAccess::take_input(TextEditStore& store) { return store.take_input(); }

const Highlighter* StoreAccess::json_highlighter(TextEditStore& store) {
    if (!store.json_tried_) {
        store.json_tried_ = true;
        store.json_ = Highlighter::create(json_grammar());
    }
    return store.json_.get();
}

}  // namespace tl::app::widgets
