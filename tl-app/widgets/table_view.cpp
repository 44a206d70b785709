#include "widgets/table_view.hpp"

#include <imgui.h>

#include <algorithm>

#include "widgets/empty_dash.hpp"
#include "widgets/glyph_label.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

namespace {

// The widest key in the monospace style, measured once per content version
// and text size and kept in the toolkit's memory of the table.
float widest_key(std::size_t row_count, const std::function<std::string(std::size_t)>& key_at,
                 std::uint64_t content_version) {
    ScopedTextStyle monospace(theme::TextStyle::Monospace);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID version_key = ImGui::GetID("key-width-version");
    const ImGuiID size_key = ImGui::GetID("key-width-size");
    const ImGuiID width_key = ImGui::GetID("key-width");
    const auto version = static_cast<int>(content_version ^ (content_version >> 32));
    const float size = ImGui::GetFontSize();
    if (storage->GetInt(version_key, ~version) == version && storage->GetFloat(size_key) == size) {
        return storage->GetFloat(width_key);
    }
    float widest = 0.0f;
    const FontMetrics metrics = current_font_metrics();
    for (std::size_t i = 0; i < row_count; ++i) widest = std::max(widest, glyph_text_width(key_at(i), metrics));
    storage->SetInt(version_key, version);
    storage->SetFloat(size_key, size);
    storage->SetFloat(width_key, widest);
    return widest;
}

// The width left in the current cell.
float cell_room() { return std::max(ImGui::GetContentRegionAvail().x, 0.0f); }

}  // namespace

void table_view(std::string_view id, std::uint64_t id_number, std::size_t row_count,
                const std::function<TableRow(std::size_t)>& row_at,
                const std::function<std::string(std::size_t)>& key_at, std::uint64_t content_version) {
    if (row_count == 0) {
        label(kEmptyDash);
        return;
    }
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::PushID(static_cast<int>(id_number));
    ImGui::PushID(static_cast<int>(id_number >> 32));
    const ImGuiStyle& style = ImGui::GetStyle();
    const float key_width = std::max(kTableKeyMinWidth, widest_key(row_count, key_at, content_version));
    // The toolkit gives stretched columns no minimum width: below the sum of
    // the minimums the table scrolls sideways instead of squeezing the
    // preview.
    const float minimum =
        key_width + kTablePreviewMinWidth + kTableTypeMinWidth + style.CellPadding.x * 6 + style.ScrollbarSize;
    const float inner_width = std::max(ImGui::GetContentRegionAvail().x - style.ScrollbarSize, minimum);
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_ScrollX;
    if (ImGui::BeginTable("tl-table", 3, flags, ImVec2(0, 0), inner_width)) {
        // A fixed column of a table the user cannot resize keeps the width
        // it is given: the widest key's.
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, key_width);
        ImGui::TableSetupColumn("preview", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, kTableTypeMinWidth);
        const ImU32 text_color = ImGui::GetColorU32(ImGuiCol_Text);
        const FontMetrics mono = [] {
            ScopedTextStyle monospace(theme::TextStyle::Monospace);
            return current_font_metrics();
        }();
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(row_count));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const TableRow row = row_at(static_cast<std::size_t>(i));
                ImGui::TableNextRow(ImGuiTableRowFlags_None, kTableRowHeight);
                ImGui::TableNextColumn();
                {
                    // A text wider than its cell ends with "…" at the cell's
                    // edge instead of being clipped there mid-glyph.
                    ScopedTextStyle monospace(theme::TextStyle::Monospace);
                    glyph_label(row.key, text_color, cell_room(), mono);
                    ImGui::TableNextColumn();
                    glyph_label(row.preview, text_color, cell_room(), mono);
                }
                ImGui::TableNextColumn();
                label(row.type_name);
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
}

}  // namespace tl::app::widgets
