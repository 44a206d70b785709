// Where the text widgets copy to and paste from. A paste is asked for and
// answered later: the window's clipboard reads a large text from another
// program off the interface thread, and the widget that asked takes it when
// it has arrived. The toolkit's own clipboard (ImGui's clipboard functions,
// what headless tests set) answers at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tl::app::widgets {

// Valid UTF-8, empty when the clipboard held no text or could not be read:
// the paste's own bytes (which the widget may take over), or a text the
// clipboard goes on holding (the program's own copy).
struct PastedText {
    std::string text;
    std::shared_ptr<const std::string> shared = {};
    // The text passed the size the clipboard reads: nothing is pasted.
    bool too_large = false;

    std::string_view view() const { return shared ? std::string_view(*shared) : std::string_view(text); }
};

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // Puts the text on the clipboard; false when it could not (a cut then
    // keeps its text).
    virtual bool copy(std::string_view text) = 0;
    // Starts reading the clipboard's text; a paste still on its way is
    // abandoned.
    virtual void request_paste() = 0;
    // The answer to the last request, handed out once, when it is here.
    virtual std::optional<PastedText> take_paste() = 0;
    // Abandons the paste on its way: the widget that asked is gone.
    virtual void cancel_paste() = 0;
};

// The toolkit's clipboard: ImGui::SetClipboardText and GetClipboardText,
// answered at once.
std::unique_ptr<TextClipboard> make_toolkit_clipboard();

}  // namespace tl::app::widgets
