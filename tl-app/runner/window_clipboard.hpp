// Plain text on the system clipboard, through the program's own X11
// selection (x11_selection): the application's Clipboard service, and the
// clipboard of the text widgets (copy, cut and a paste that arrives when the
// other program has handed its text over), so both copy the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runner/x11_selection.hpp"
#include "tl/app/app/services.hpp"
#include "tl/platform/error.hpp"
#include "widgets/text_clipboard.hpp"

namespace tl::app::runner {

// The Clipboard error of a failure ("剪贴板不可用：" and the clipboard
// facility's message).
platform::PlatformError clipboard_error(SelectionFailure failure);

class WindowClipboard final : public Clipboard, public widgets::TextClipboard {
public:
    // Null: no display to serve a clipboard on.
    explicit WindowClipboard(X11Selection* selection) : selection_(selection) {}

    // Empty on success, else the display text of the Clipboard error. Text
    // holding a NUL or bytes that are not UTF-8 cannot be handed over.
    std::optional<std::string> copy_text(std::string_view text) override;
    // A checked text: the selection serves these very bytes.
    std::optional<std::string> copy_shared(SharedText text) override;

    // widgets::TextClipboard
    bool copy(std::string_view text) override { return !copy_text(text).has_value(); }
    void request_paste() override;
    std::optional<widgets::PastedText> take_paste() override;
    void cancel_paste() override;

    // The toolkit's own clipboard calls come here too, so none of them
    // reaches the window library's clipboard, which waits for the other
    // program on the interface thread. Reading gives only the program's own
    // text.
    void route_toolkit_clipboard();

private:
    X11Selection* selection_;
    bool no_clipboard_answer_ = false;  // a paste without a display: nothing
    std::shared_ptr<const std::string> toolkit_text_;
};

}  // namespace tl::app::runner
