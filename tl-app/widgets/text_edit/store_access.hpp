// The widget's own way into the caller's store: the state of each widget,
// this frame's input and the compiled grammar stay out of the public header.
#pragma once

#include <optional>
#include <vector>

#include "widgets/text_edit/text_edit.hpp"

namespace tl::app::widgets {

struct StoreAccess {
    // The state of `id`, created on first use.
    static TextEditState& state(TextEditStore& store, ImGuiID id);
    static const TextEditState* find(const TextEditStore& store, ImGuiID id);
    // This frame's input, handed out once.
    static std::vector<TextInput> take_input(TextEditStore& store);
    // The clipboard of copy, cut and paste.
    static TextClipboard& clipboard(TextEditStore& store);
    // A paste for `id` starts (one on its way for another widget is dropped).
    static void request_paste(TextEditStore& store, ImGuiID id);
    // `id` is drawn: the paste it asked for, once it has arrived.
    static std::optional<PastedText> arrived_paste(TextEditStore& store, ImGuiID id);
    // The compiled "json" grammar, built on first use (null when it does not
    // compile).
    static const Highlighter* json_highlighter(TextEditStore& store);
};

}  // namespace tl::app::widgets
