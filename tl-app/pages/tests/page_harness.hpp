// Pages drawn headless through the application object: a toolkit context
// without a renderer (fonts of the five text styles at a font scale), the
// texts each frame drew, where an item lies, and clicks and typing fed
// through the toolkit's input.
#pragma once

#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>
#include <string>
#include <string_view>

#include "app_fakes.hpp"
#include "theme/fonts.hpp"
#include "tl/base/unicode.hpp"
#include "widgets/tests/ui_probe.hpp"
#include "widgets/text_field.hpp"

namespace tl::app {

using widgets::testing::drew_color;
using widgets::testing::IdPath;

class PageTest : public AppFixture {
protected:
    using Draw = std::function<void(AppState&, widgets::UiContext&)>;

    void SetUp() override {
        start();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1200, 800);
        io.DeltaTime = 1.0f / 60.0f;
        io.KeyMap[ImGuiKey_Enter] = ImGuiKey_Enter;
        io.KeyMap[ImGuiKey_Backspace] = ImGuiKey_Backspace;
        io.KeyMap[ImGuiKey_A] = ImGuiKey_A;
        set_font_scale(1.0f);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // The atlas holds one font per text style at the scale's sizes.
    void set_font_scale(float scale) { ASSERT_TRUE(theme::build_font_atlas(*ImGui::GetIO().Fonts, fonts_, scale)); }

    // One frame of `draw` in a window covering the display. The texts it
    // drew are kept in `drawn` (those of the page's own window: the toolkit
    // stops the capture when a popup or another window ends).
    void frame(const Draw& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        // Like the shell's main window, it never covers windows opened over it.
        ImGui::Begin(
            "page", nullptr,
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
        if (capture_texts) widgets::testing::begin_text_log();
        draw(*app, ui_);
        if (capture_texts) drawn = widgets::testing::end_text_log();
        ImGui::End();
        ImGui::Render();
    }

    ImGuiWindow* page_window() const { return widgets::testing::find_window("page"); }

    // The screen rectangle of an item of `window` as the last frame laid it
    // out (the keyboard focus is put on it for one frame to learn it).
    ImRect item_rect(ImGuiWindow* window, ImGuiID id, const Draw& draw) {
        return widgets::testing::item_rect(window, id, [&] { frame(draw); });
    }

    // Moves the pointer onto the item, presses and releases the left button:
    // three frames, the click lands in the last one.
    void click(ImGuiWindow* window, ImGuiID id, const Draw& draw, bool ctrl = false) {
        const ImRect rect = item_rect(window, id, draw);
        ASSERT_GT(rect.GetWidth(), 0.0f) << "no such item";
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = rect.GetCenter();
        io.KeyCtrl = ctrl;
        frame(draw);
        io.MouseDown[0] = true;
        frame(draw);
        io.MouseDown[0] = false;
        frame(draw);
        io.KeyCtrl = false;
    }

    // A list drawn through a clipper lays out only the rows in view: at its
    // top the first rows but neither row `far` nor the last; scrolled to its
    // end the last rows but neither row `rows - far` nor row 1 (the toolkit's
    // clipper always takes row 0 as well). Either frame stays small.
    void expect_clipped_list(ImGuiWindow* list, const std::function<ImGuiID(int)>& row, int rows, int far,
                             int max_vertices, const Draw& draw) {
        auto laid_out = [&](int i) { return item_rect(list, row(i), draw).GetWidth() > 0.0f; };
        EXPECT_TRUE(laid_out(1));
        EXPECT_FALSE(laid_out(far));
        EXPECT_FALSE(laid_out(rows - 1));
        EXPECT_LT(ImGui::GetDrawData()->TotalVtxCount, max_vertices);
        for (int i = 0; i < 2; ++i) {
            widgets::testing::scroll_to_bottom(list);
            frame(draw);
        }
        EXPECT_TRUE(laid_out(rows - 1));
        EXPECT_FALSE(laid_out(rows - far));
        EXPECT_FALSE(laid_out(1));
        EXPECT_LT(ImGui::GetDrawData()->TotalVtxCount, max_vertices);
    }

    // Types into the focused field (one frame): our text fields take the
    // window system's code points, the toolkit's own number fields its queue.
    void type(std::string_view text, const Draw& draw) {
        ImGui::GetIO().AddInputCharactersUTF8(std::string(text).c_str());
        std::u32string typed;
        for (std::size_t pos = 0; pos < text.size();) typed.push_back(unicode::next_char(text, pos));
        fields_.begin_frame(std::move(typed));
        frame(draw);
    }

    // Whether the texts of the last frame hold `text`.
    bool shows(std::string_view text) const { return drawn.find(text) != std::string::npos; }

    std::string drawn;
    // Whether frames capture their texts into `drawn`. While it captures,
    // the toolkit lays out every item, clipped or not, list clippers
    // included; frames that check clipping must not capture.
    bool capture_texts = true;

private:
    theme::FontSet fonts_ = theme::default_font_set();
    widgets::TextFields fields_;
    widgets::UiContext ui_{fields_};
};

}  // namespace tl::app
