#include "shell/tab_strip.hpp"

#include <imgui.h>

#include <algorithm>

#include "theme/icons.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/icon_button.hpp"
#include "widgets/layout.hpp"
#include "widgets/user_text_items.hpp"

namespace tl::app::shell {

namespace {

constexpr const char* kTabRowId = "##tl-tab-row";
// A thin scroll bar under the tabs, only while they do not fit.
constexpr float kScrollbarSize = 6.0f;

// Brings [left, right] of the row into the visible part of the current
// (scrolling) window.
void scroll_into_view(const TabExtent& extent) {
    const float visible = ImGui::GetWindowWidth();
    const float scroll = ImGui::GetScrollX();
    if (extent.left < scroll) {
        ImGui::SetScrollX(extent.left);
    } else if (extent.right > scroll + visible) {
        ImGui::SetScrollX(std::min(extent.left, extent.right - visible));
    }
}

}  // namespace

float tab_row_width(const std::vector<TabEntry>& entries) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float close = widgets::button_width(theme::icon_text(theme::Icon::Close));
    float width = 0;
    for (const TabEntry& entry : entries) {
        if (width > 0) width += spacing;
        width += std::max(widgets::text_width(entry.label), 1.0f) + spacing + close;
    }
    return width;
}

void tab_strip_ui(AppState& app, TabStripView& view) {
    std::vector<TabEntry> entries;
    entries.reserve(app.tabs.all().size());
    for (std::size_t i = 0; i < app.tabs.all().size(); ++i) {
        const Tab& tab = app.tabs.all()[i];
        entries.push_back({tab_title_label(tab), tab_button_label(tab), i, tab.id});
    }
    TabStripClicks clicks;
    const std::string new_tab = theme::icon_text(theme::Icon::NewTab);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The tabs take what the new-tab button leaves; past that they scroll
    // sideways and "+" stays at the window's edge.
    const float room = std::max(ImGui::GetContentRegionAvail().x - spacing - widgets::button_width(new_tab), 1.0f);
    const float row = tab_row_width(entries);
    const bool overflows = row > room;
    const float height = ImGui::GetFrameHeight() + (overflows ? kScrollbarSize : 0.0f);
    if (!entries.empty()) {
        ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, kScrollbarSize);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
        if (ImGui::BeginChild(kTabRowId, ImVec2(std::min(row + 1.0f, room), height), false, flags)) {
            const std::optional<std::size_t> active = app.tabs.active_index();
            const std::optional<TabExtent> extent = tab_buttons_ui(entries, active, clicks);
            const std::optional<std::uint64_t> active_id =
                active && *active < entries.size() ? std::optional(entries[*active].id) : std::nullopt;
            if (extent && (view.active_id != active_id || view.count != entries.size() || view.width != room)) {
                scroll_into_view(*extent);
            }
            view = {active_id, entries.size(), room};
            // The wheel scrolls the row sideways (the toolkit would pass it
            // on to the bar, which does not scroll).
            const float wheel = ImGui::GetIO().MouseWheel;
            if (wheel != 0.0f && ImGui::IsWindowHovered()) {
                ImGui::SetScrollX(ImGui::GetScrollX() - wheel * ImGui::GetFontSize() * 3.0f);
            }
        }
        ImGui::EndChild();
        ImGui::PopStyleVar();
        ImGui::SameLine();
    }
    if (widgets::button(new_tab.c_str())) clicks.new_tab = true;
    apply_tab_strip_clicks(app, clicks);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
}

std::optional<TabExtent> tab_buttons_ui(const std::vector<TabEntry>& entries, std::optional<std::size_t> active,
                                        TabStripClicks& clicks) {
    std::optional<TabExtent> extent;
    const float origin = ImGui::GetCursorScreenPos().x;
    // Texts sit on the buttons' text line, so tab titles and icons align.
    ImGui::AlignTextToFramePadding();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TabEntry& entry = entries[i];
        if (i > 0) ImGui::SameLine();
        // Titles repeat (two files of the same name): the tab id tells them apart.
        ImGui::PushID(static_cast<int>(entry.id));
        const bool selected = active == entry.index;
        if (widgets::selectable_text("##tab", entry.label, selected)) clicks.select = entry.index;
        const float left = ImGui::GetItemRectMin().x - origin;
        ImGui::SameLine();
        if (widgets::icon_button(theme::Icon::Close, entry.title)) clicks.close = entry.index;
        if (selected) extent = TabExtent{left, ImGui::GetItemRectMax().x - origin};
        ImGui::PopID();
    }
    return extent;
}

}  // namespace tl::app::shell
