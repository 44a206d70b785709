#include "shell/tab_strip.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "theme/icons.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/icon_button.hpp"
#include "widgets/layout.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/text_fit.hpp"
#include "widgets/toolkit_windows.hpp"
#include "widgets/user_text_items.hpp"

namespace tl::app::shell {

namespace {

constexpr const char* kTabRowId = "##tl-tab-row";
constexpr std::string_view kChangedMark = " \xE2\x80\xA2";
constexpr std::string_view kCutSign = "\xE2\x80\xA6";

float close_button_width() { return widgets::button_width(theme::icon_text(theme::Icon::Close)); }

// The width of the sign at an edge of the row where tabs are cut off.
float cut_sign_width() { return std::round(widgets::button_width(kCutSign)); }

// Where the row runs on past an edge of the strip, a "…" on the strip's
// ground covers that edge, set off from the tabs by a stroke: a tab cut
// there reads as cut, and the strip says that it scrolls (it has no bar).
void draw_cut_signs(float height) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float scroll = ImGui::GetScrollX();
    const float width = cut_sign_width();
    const float top = ImGui::GetWindowPos().y;
    const ImU32 ground = ImGui::GetColorU32(ImGuiCol_WindowBg);
    const ImU32 stroke = ImGui::GetColorU32(ImGuiCol_Separator);
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    const float text_y = top + ImGui::GetStyle().FramePadding.y;
    const float text_x = (width - widgets::text_width(kCutSign)) * 0.5f;
    auto sign = [&](float left, float line_x) {
        list->AddRectFilled(ImVec2(left, top), ImVec2(left + width, top + height), ground);
        widgets::pixel_vline(list, line_x, top, top + height, stroke);
        list->AddText(ImVec2(std::round(left + text_x), text_y), text, kCutSign.data(),
                      kCutSign.data() + kCutSign.size());
    };
    // At the edges of what the row shows (inside the strip's padding).
    const float left = list->GetClipRectMin().x;
    const float right = list->GetClipRectMax().x;
    if (scroll > 0.5f) sign(left, left + width - widgets::pixel_size());
    if (scroll < ImGui::GetScrollMaxX() - 0.5f) sign(right - width, right - width);
}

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

float scroll_to_show(const TabExtent& extent, float scroll, float visible, float margin) {
    // The first tab needs no room before it: nothing is cut there.
    const float left = extent.left > 0 ? std::max(extent.left - margin, 0.0f) : 0.0f;
    const float right = extent.right + margin;
    if (left < scroll) scroll = left;
    if (right > scroll + visible) scroll = right - visible;
    // The tab itself wins over the room beside it.
    return std::min(scroll, extent.left);
}

bool tab_strip_ui(AppState& app, TabStripView& view) {
    TabStripClicks clicks;
    const std::string new_tab = theme::icon_text(theme::Icon::NewTab);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The tabs take what the new-tab button leaves; past that they scroll
    // sideways and "+" stays at the window's edge.
    const float room = std::max(ImGui::GetContentRegionAvail().x - spacing - widgets::button_width(new_tab), 1.0f);
    // A long title is cut so that its tab, close button included, fits in
    // the strip, beside the signs of cut edges when there are other tabs.
    const float signs = app.tabs.all().size() > 1 ? 2.0f * cut_sign_width() : 0.0f;
    const std::vector<TabEntry> entries = tab_entries(app, room - spacing - close_button_width() - signs);
    const std::vector<TabExtent> extents = tab_extents(entries);
    const float row = extents.empty() ? 0.0f : extents.back().right;
    const bool overflows = row > room;
    const float visible = std::min(row + 1.0f, room);
    // As high as a button, whatever the number of tabs: no scroll bar.
    const float height = ImGui::GetFrameHeight();
    // Beside a tab brought into view, room for the sign of a cut edge.
    const float margin = overflows ? cut_sign_width() : 0.0f;
    const std::optional<std::size_t> active = app.tabs.active_index();
    const bool has_active = active && *active < entries.size();
    const std::optional<std::uint64_t> active_id = has_active ? std::optional(entries[*active].id) : std::nullopt;
    if (!entries.empty()) {
        // A tab that became active (opened, chosen, or moved by a close)
        // is brought into view as the row begins, so this frame shows it.
        if (has_active && (view.active_id != active_id || view.count != entries.size() || view.width != room)) {
            widgets::set_next_window_scroll_x(scroll_to_show(extents[*active], view.scroll, visible, margin));
        }
        // The row's width is known before it is drawn: the scroll is not
        // held to the last frame's (shorter) row.
        ImGui::SetNextWindowContentSize(ImVec2(row, 0.0f));
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
        if (ImGui::BeginChild(kTabRowId, ImVec2(visible, height), false, flags)) {
            tab_buttons_ui(entries, active, clicks);
            draw_cut_signs(height);
            // The wheel scrolls the row sideways (the toolkit would pass it
            // on to the bar, which does not scroll).
            const float wheel = ImGui::GetIO().MouseWheel;
            if (wheel != 0.0f && ImGui::IsWindowHovered()) {
                ImGui::SetScrollX(ImGui::GetScrollX() - wheel * ImGui::GetFontSize() * 3.0f);
            }
            view.scroll = ImGui::GetScrollX();
        }
        ImGui::EndChild();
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
