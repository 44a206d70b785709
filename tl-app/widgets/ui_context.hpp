// What the widgets remember between frames besides the toolkit's own memory,
// passed to every page and panel that draws them.
#pragma once

namespace tl::app::widgets {

class TextFields;

struct UiContext {
    // Carets, selections, undo and scroll of our text fields, by id.
    TextFields& fields;
};

}  // namespace tl::app::widgets
