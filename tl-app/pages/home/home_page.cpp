#include "pages/home/home_page.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "pages/dispatch.hpp"
#include "theme/fonts.hpp"
#include "theme/icons.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"

namespace tl::app::pages {

namespace {

// The tool buttons' text size (an em, in points): set on the text itself,
// so the font scale does not change it.
constexpr float kCardTextEm = 14.0f;
constexpr float kCardMinWidth = 180.0f;
constexpr float kCardMinHeight = 44.0f;

// The body font drawn at a fixed em for the scope, whatever size the atlas
// holds it at.
class ScopedFixedTextSize {
public:
    explicit ScopedFixedTextSize(float em) {
        font_ = theme::text_font(theme::TextStyle::Button);
        if (font_ == nullptr) font_ = ImGui::GetFont();
        saved_scale_ = font_->Scale;
        // The toolkit draws a font at FontSize x Scale x the global scale.
        font_->Scale = theme::em_font_size(*font_, em) / (font_->FontSize * ImGui::GetIO().FontGlobalScale);
        ImGui::PushFont(font_);
    }
    ~ScopedFixedTextSize() {
        // Restored before the pop, which sizes the font below from its scale.
        font_->Scale = saved_scale_;
        ImGui::PopFont();
    }
    ScopedFixedTextSize(const ScopedFixedTextSize&) = delete;
    ScopedFixedTextSize& operator=(const ScopedFixedTextSize&) = delete;

private:
    ImFont* font_ = nullptr;
    float saved_scale_ = 1.0f;
};

// One large button per tool, wrapping onto further lines; the tool whose
// button was clicked.
std::optional<ToolKind> tool_cards_ui(const AppState& app) {
    std::optional<ToolKind> chosen;
    ScopedFixedTextSize text_size(kCardTextEm);
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    widgets::WrapRow row;
    for (ToolKind tool : kTools) {
        const std::string label = theme::icon_label_text(tool_icon(tool), app.texts.tr(tool_title_key(tool)));
        const ImVec2 text = ImGui::CalcTextSize(label.c_str(), nullptr, true);
        const ImVec2 size(std::max(kCardMinWidth, text.x + padding.x * 2.0f),
                          std::max(kCardMinHeight, text.y + padding.y * 2.0f));
        row.next(size.x);
        ImGui::PushID(static_cast<int>(tool));
        if (widgets::button(label.c_str(), size)) chosen = tool;
        ImGui::PopID();
    }
    return chosen;
}

}  // namespace

void home_page_ui(AppState& app, widgets::UiContext&) {
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    widgets::label_styled(app.texts.tr("app.title"), theme::TextStyle::Heading);
    widgets::label(app.texts.tr("home.subtitle"));
    ImGui::Dummy(ImVec2(0.0f, 12.0f));
    if (const std::optional<ToolKind> chosen = tool_cards_ui(app)) app.open_tool(*chosen);
}

}  // namespace tl::app::pages
