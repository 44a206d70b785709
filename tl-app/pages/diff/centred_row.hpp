// A row of items of different heights (a heading beside buttons and small
// labels), each placed on the row's middle. The row is a group, so what
// follows it starts below its tallest item.
#pragma once

#include <imgui.h>

namespace tl::app::pages {

class CentredRow {
public:
    explicit CentredRow(float height) : height_(height) {
        ImGui::BeginGroup();
        top_ = ImGui::GetCursorPosY();
    }
    ~CentredRow() { ImGui::EndGroup(); }
    CentredRow(const CentredRow&) = delete;
    CentredRow& operator=(const CentredRow&) = delete;

    // Call before each item with the item's height.
    void next(float item_height) {
        if (!first_) ImGui::SameLine();
        first_ = false;
        ImGui::SetCursorPosY(top_ + (height_ - item_height) * 0.5f);
    }

private:
    float height_;
    float top_ = 0.0f;
    bool first_ = true;
};

}  // namespace tl::app::pages
