#include "widgets/table_view.hpp"

#include <imgui.h>

#include <algorithm>

#include "widgets/empty_dash.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

void table_view(std::string_view id, std::uint64_t id_number, std::size_t row_count,
                const std::function<TableRow(std::size_t)>& row_at) {
    if (row_count == 0) {
        label(kEmptyDash);
        return;
    }
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::PushID(static_cast<int>(id_number));
    ImGui::PushID(static_cast<int>(id_number >> 32));
    const ImGuiStyle& style = ImGui::GetStyle();
    // The toolkit gives stretched columns no minimum width: below the sum of
    // the minimums the table scrolls sideways instead of squeezing the
    // preview.
    const float minimum = kTableKeyMinWidth + kTablePreviewMinWidth + kTableTypeMinWidth + style.CellPadding.x * 6 +
                          style.ScrollbarSize;
    const float inner_width = std::max(ImGui::GetContentRegionAvail().x - style.ScrollbarSize, minimum);
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_ScrollX;
    if (ImGui::BeginTable("tl-table", 3, flags, ImVec2(0, 0), inner_width)) {
        // Fixed columns of a table the user cannot resize fit their content
        // every frame, never narrower than their given width.
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, kTableKeyMinWidth);
        ImGui::TableSetupColumn("preview", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, kTableTypeMinWidth);
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(row_count));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const TableRow row = row_at(static_cast<std::size_t>(i));
                ImGui::TableNextRow(ImGuiTableRowFlags_None, kTableRowHeight);
                ImGui::TableNextColumn();
                {
                    ScopedTextStyle monospace(theme::TextStyle::Monospace);
                    label(row.key);
                    ImGui::TableNextColumn();
                    label(row.preview);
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
