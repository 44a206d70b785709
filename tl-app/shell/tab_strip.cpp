#include "shell/tab_strip.hpp"

#include <imgui.h>

#include <algorithm>

#include "theme/icons.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/icon_button.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_fit.hpp"
#include "widgets/toolkit_windows.hpp"
#include "widgets/user_text_items.hpp"

namespace tl::app::shell {

namespace {

constexpr const char* kTabRowId = "##tl-tab-row";
// A thin scroll bar under the tabs, only while they do not fit.
constexpr float kScrollbarSize = 6.0f;
constexpr std::string_view kChangedMark = " \xE2\x80\xA2";

float close_button_width() { return widgets::button_width(theme::icon_text(theme::Icon::Close)); }

// A tab's button is its label's width (a sliver for an empty one).
float label_width(const TabEntry& entry) { return std::max(widgets::text_width(entry.label), 1.0f); }

}  // namespace

std::vector<TabEntry> tab_entries(const AppState& app, float max_label) {
    std::vector<TabEntry> entries;
    entries.reserve(app.tabs.all().size());
    for (std::size_t i = 0; i < app.tabs.all().size(); ++i) {
        const Tab& tab = app.tabs.all()[i];
        TabEntry entry{tab_title_label(tab), tab_button_label(tab), i, tab.id};
        if (widgets::text_width(entry.label) > max_label) {
            // The title gives way; the mark of unsaved changes stays.
            const std::string_view mark = tab.changed ? kChangedMark : std::string_view();
            entry.label = widgets::fit_text(entry.title, max_label - widgets::text_width(mark));
            entry.label.append(mark);
            entry.cut = true;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<TabExtent> tab_extents(const std::vector<TabEntry>& entries) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float close = close_button_width();
    std::vector<TabExtent> extents;
    extents.reserve(entries.size());
    float x = 0;
    for (const TabEntry& entry : entries) {
        const float right = x + label_width(entry) + spacing + close;
        extents.push_back({x, right});
        x = right + spacing;
    }
    return extents;
}

float scroll_to_show(const TabExtent& extent, float scroll, float visible) {
    if (extent.left < scroll) return extent.left;
    if (extent.right > scroll + visible) return std::min(extent.left, extent.right - visible);
    return scroll;
}

bool tab_strip_ui(AppState& app, TabStripView& view) {
    TabStripClicks clicks;
    const std::string new_tab = theme::icon_text(theme::Icon::NewTab);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The tabs take what the new-tab button leaves; past that they scroll
    // sideways and "+" stays at the window's edge.
    const float room = std::max(ImGui::GetContentRegionAvail().x - spacing - widgets::button_width(new_tab), 1.0f);
    // A long title is cut so that its tab, close button included, fits in
    // the strip.
    const std::vector<TabEntry> entries = tab_entries(app, room - spacing - close_button_width());
    const std::vector<TabExtent> extents = tab_extents(entries);
    const float row = extents.empty() ? 0.0f : extents.back().right;
    const bool overflows = row > room;
    const float visible = std::min(row + 1.0f, room);
    const float height = ImGui::GetFrameHeight() + (overflows ? kScrollbarSize : 0.0f);
    const std::optional<std::size_t> active = app.tabs.active_index();
    const bool has_active = active && *active < entries.size();
    const std::optional<std::uint64_t> active_id = has_active ? std::optional(entries[*active].id) : std::nullopt;
    if (!entries.empty()) {
        // A tab that became active (opened, chosen, or moved by a close)
        // is brought into view as the row begins, so this frame shows it.
        if (has_active && (view.active_id != active_id || view.count != entries.size() || view.width != room)) {
            widgets::set_next_window_scroll_x(scroll_to_show(extents[*active], view.scroll, visible));
        }
        // The row's width is known before it is drawn: the scroll is not
        // held to the last frame's (shorter) row.
        ImGui::SetNextWindowContentSize(ImVec2(row, 0.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, kScrollbarSize);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
        if (ImGui::BeginChild(kTabRowId, ImVec2(visible, height), false, flags)) {
            tab_buttons_ui(entries, active, clicks);
            // The wheel scrolls the row sideways (the toolkit would pass it
            // on to the bar, which does not scroll).
            const float wheel = ImGui::GetIO().MouseWheel;
            if (wheel != 0.0f && ImGui::IsWindowHovered()) {
                ImGui::SetScrollX(ImGui::GetScrollX() - wheel * ImGui::GetFontSize() * 3.0f);
            }
            view.scroll = ImGui::GetScrollX();
        }
        ImGui::EndChild();
        ImGui::PopStyleVar();
        ImGui::SameLine();
    }
    view.active_id = active_id;
    view.count = entries.size();
    view.width = room;
    if (widgets::button(new_tab.c_str())) clicks.new_tab = true;
    apply_tab_strip_clicks(app, clicks);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    return clicks.select || clicks.close || clicks.new_tab;
}

void tab_buttons_ui(const std::vector<TabEntry>& entries, std::optional<std::size_t> active, TabStripClicks& clicks) {
    // Texts sit on the buttons' text line, so tab titles and icons align.
    ImGui::AlignTextToFramePadding();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TabEntry& entry = entries[i];
        if (i > 0) ImGui::SameLine();
        // Titles repeat (two files of the same name): the tab id tells them apart.
        ImGui::PushID(static_cast<int>(entry.id));
        const bool selected = active == entry.index;
        if (widgets::selectable_text("##tab", entry.label, selected)) clicks.select = entry.index;
        if (entry.cut) widgets::tooltip_for_last_item(entry.title);
        ImGui::SameLine();
        if (widgets::icon_button(theme::Icon::Close, entry.title)) clicks.close = entry.index;
        ImGui::PopID();
    }
}

}  // namespace tl::app::shell
