// Tooltips after a rest: nothing while the pointer moves or has just
// arrived, the wait reported so that one frame can be drawn when it ends,
// then a tooltip beside the item and inside the window.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "widgets/framed_items.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/tooltip.hpp"

namespace tl::app::widgets {
namespace {

using testing::Headless;

class Tooltips : public ::testing::Test {
protected:
    // A row of two buttons, the second with a tooltip, and a side-bar-like
    // entry lower down with a tooltip to its right.
    void body() {
        ImGui::SetCursorPos(ImVec2(20, 20));
        ImGui::Button("first");
        ImGui::SameLine();
        ImGui::Button("second");
        tooltip_for_last_item(row_tip);
        ImGui::SetCursorPos(ImVec2(0, 200));
        ImGui::Selectable("entry", false, 0, ImVec2(180, 0));
        tooltip_for_last_item(list_tip, TooltipSide::Right);
    }
    // One frame, `seconds` after the one before.
    void frame(float seconds = 1.0f / 60.0f) {
        ImGui::GetIO().DeltaTime = seconds;
        ui.frame([this] { body(); });
    }
    static ImGuiWindow* tooltip() {
        ImGuiWindow* w = ImGui::FindWindowByName("##Tooltip_00");
        return w != nullptr && w->Active && !w->Hidden ? w : nullptr;
    }
    // The item's rectangle as the last frame laid it out.
    ImRect item(const char* label) {
        frame();
        ImGuiWindow* window = testing::find_window("test");
        return testing::item_rect(window, (testing::IdPath(window) / label).id(), [this] { frame(); });
    }

    Headless ui{ImVec2(800, 600)};
    std::string row_tip = "Save as";
    std::string list_tip = "Validate and format JSON";
};

TEST_F(Tooltips, ShowAfterThePointerRestsAndReportTheWaitMeanwhile) {
    frame();
    EXPECT_FALSE(tooltip_due_in().has_value()) << "nothing hovered: nothing to wait for";
    const ImRect second = item("second");
    ImGui::GetIO().MousePos = second.GetCenter();
    frame();
    frame(0.05f);
    EXPECT_EQ(tooltip(), nullptr) << "50 ms after arriving";
    ASSERT_TRUE(tooltip_due_in().has_value());
    EXPECT_NEAR(*tooltip_due_in(), kTooltipDelay - 0.05f, 1e-4f);

    // A move starts the wait again.
    ImGui::GetIO().MousePos.x += 2.0f;
    frame(0.3f);
    frame(0.3f);
    EXPECT_EQ(tooltip(), nullptr);
    EXPECT_NEAR(*tooltip_due_in(), kTooltipDelay - 0.3f, 1e-4f);

    // The one frame drawn when the wait ends shows it (the toolkit measures
    // a new tooltip out of sight first, and the shell draws another frame).
    frame(*tooltip_due_in());
    frame();
    ImGuiWindow* shown = tooltip();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(tooltip_due_in().has_value());
    // Below the button, not over it.
    EXPECT_GE(shown->Pos.y, second.Max.y);
    // Moving on the item keeps it; a press hides it.
    ImGui::GetIO().MousePos.x -= 2.0f;
    frame();
    EXPECT_NE(tooltip(), nullptr);
    ui.mouse(ImGui::GetIO().MousePos, true);
    frame();
    EXPECT_EQ(tooltip(), nullptr);
    ui.mouse(ImGui::GetIO().MousePos, false);
    // Leaving the item: nothing shown, nothing awaited.
    ImGui::GetIO().MousePos = ImVec2(700, 500);
    frame();
    frame(1.0f);
    EXPECT_EQ(tooltip(), nullptr);
    EXPECT_FALSE(tooltip_due_in().has_value());
}

TEST_F(Tooltips, StandBesideTheirEntryInsideTheWindowWrappedToItsWidth) {
    const ImRect entry = item("entry");
    ImGui::GetIO().MousePos = entry.GetCenter();
    frame();
    frame(1.0f);
    frame();
    ImGuiWindow* shown = tooltip();
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->Pos.x, entry.Max.x) << "to the right of the entry";
    EXPECT_FLOAT_EQ(shown->Pos.y + shown->Size.y * 0.5f, entry.GetCenter().y) << "centred on the entry";

    // A text wider than the room beside the entry breaks onto lines within
    // that room: it still stands beside the entry, covering none of the
    // entries below it, and inside the window.
    for (const std::string& tip : {std::string(120, 'w'), "/home/someone/" + std::string(300, 'x') + "/data.json",
                                   std::string("Validate, format and minify JSON documents of any size, with "
                                               "errors shown at their line and column as you type")}) {
        list_tip = tip;
        frame();
        frame();
        shown = tooltip();
        ASSERT_NE(shown, nullptr);
        EXPECT_GE(shown->Pos.x, entry.Max.x) << tip;
        EXPECT_LE(shown->Pos.x + shown->Size.x, 800.0f) << tip;
        EXPECT_GE(shown->Pos.y, 0.0f) << tip;
        EXPECT_LE(shown->Pos.y + shown->Size.y, 600.0f) << tip;
        EXPECT_GE(shown->Size.y, ImGui::GetFontSize() * 2.0f) << tip;
    }
}

}  // namespace
}  // namespace tl::app::widgets
