/*
 * Backs TextClipboard with ImGui's clipboard: copy writes through SetClipboardText, and a paste
 * request reads GetClipboardText at once and holds the answer until take_paste hands it out.
 */
#include "widgets/text_clipboard.hpp"

#include <imgui.h>

#include <utility>

#include "tl/base/unicode.hpp"

namespace tl::app::widgets {

namespace {

class ToolkitClipboard final : public TextClipboard {
public:
    bool copy(std::string_view text) override {
        ImGui::SetClipboardText(std::string(text).c_str());
        return true;
    }
    void request_paste() override {
        const char* text = ImGui::GetClipboardText();
        // Replaces any unclaimed earlier answer; a null clipboard text becomes an empty paste, and
        // any other text is made valid UTF-8.
        reply_ = PastedText{.text = text != nullptr ? unicode::to_valid_utf8(text) : std::string()};
    }
    // std::exchange leaves reply_ empty, so each answer is taken once.
    std::optional<PastedText> take_paste() override { return std::exchange(reply_, std::nullopt); }
    void cancel_paste() override { reply_.reset(); }

private:
    std::optional<PastedText> reply_;
};

}  // namespace

std::unique_ptr<TextClipboard> make_toolkit_clipboard() { return std::make_unique<ToolkitClipboard>(); }

}  // namespace tl::app::widgets
