// An application object over fakes with a toolkit context of its own (no
// renderer): frames of the main layout are drawn headless, the pointer is
// moved and clicked through the toolkit's input, and what a window drew is
// read back as text from its draw list.
#pragma once

#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_fakes.hpp"
#include "runner/embedded_assets.hpp"
#include "shell/layout.hpp"
#include "theme/fonts.hpp"
#include "tl/base/unicode.hpp"
#include "widgets/tests/test_context.hpp"
#include "widgets/tests/ui_probe.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::shell {

using widgets::testing::DrawnGlyph;

class ShellFixture : public AppFixture {
protected:
    void SetUp() override {
        widgets::testing::start_test_context(ImVec2(1280, 800));
        glyph_reader_.learn_atlas();
    }
    // The program's fonts at a font scale in place of the toolkit's own.
    void use_program_fonts(float scale) {
        if (!fonts_) fonts_ = std::make_unique<theme::FontSet>(theme::install_fonts(runner::embedded_fonts()));
        ASSERT_TRUE(theme::build_font_atlas(*ImGui::GetIO().Fonts, *fonts_, scale));
        glyph_reader_.learn_atlas();
    }
    void TearDown() override {
        app.reset();
        ImGui::DestroyContext();
    }

    void set_size(float width, float height) { ImGui::GetIO().DisplaySize = ImVec2(width, height); }

    // One frame of the layout; returns whether the layout asked for another.
    bool frame() {
        ImGui::NewFrame();
        const bool again = layout_ui(*app, ui, state);
        ImGui::Render();
        return again;
    }
    // Frames until the bars' heights have settled, and two more: a window
    // that fits its content finds its size and then its place.
    void settle_layout() {
        int frames = 0;
        while (frame()) {
            if (++frames == 4) {
                ADD_FAILURE() << "the layout did not settle";
                break;
            }
        }
        frame();
        frame();
    }
    // A click at a point: the pointer arrives, presses, releases; then one
    // more frame shows the outcome (a popup that opened has found its place).
    void click(std::optional<ImVec2> at) {
        ASSERT_TRUE(at.has_value()) << "nothing to click";
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = *at;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        frame();
    }

    // A click as the window's loop draws it: one frame per input event (the
    // pointer arrives, presses, is released), then only the frames the
    // layout asks for; nothing moves the pointer afterwards.
    void click_once(std::optional<ImVec2> at) {
        ASSERT_TRUE(at.has_value()) << "nothing to click";
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = *at;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        bool again = frame();
        for (int i = 0; again && i < 10; ++i) again = frame();
    }

    static ImGuiWindow* window(const char* name) { return widgets::testing::find_window(name); }
    // Vertices of a colour a window (and its child windows) drew.
    static int vertices_of(const char* name, ImU32 color) {
        ImGuiWindow* w = window(name);
        return w != nullptr && w->Active ? widgets::testing::window_vertices_of_color(w, color) : 0;
    }
    // A key pressed for one frame.
    void press_key(ImGuiKey key) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[key] = key;
        io.KeysDown[key] = true;
        frame();
        io.KeysDown[key] = false;
        frame();
    }
    // The name of the innermost open popup (menus and drop-downs).
    static const char* popup() { return widgets::testing::innermost_popup(); }
    // Drawn in the last frame.
    static bool shown(const char* name) {
        ImGuiWindow* w = window(name);
        return w != nullptr && w->Active;
    }

    std::vector<DrawnGlyph> glyphs(const char* name) const {
        std::vector<DrawnGlyph> out;
        ImGuiWindow* w = window(name);
        if (w == nullptr || !w->Active) return out;
        glyph_reader_.collect(w, out);
        return out;
    }
    // The characters a window drew, in drawing order (blanks draw nothing).
    std::string drawn_text(const char* name) const {
        std::string out;
        for (const DrawnGlyph& g : glyphs(name)) unicode::append_utf8(out, g.c);
        return out;
    }
    // Where the n-th drawing of `text` (blanks left out) starts.
    std::optional<ImVec2> find_text(const char* name, std::string_view text, int nth = 0) const {
        const std::vector<DrawnGlyph> all = glyphs(name);
        for (std::size_t i = 0; i + text.size() <= all.size(); ++i) {
            bool match = true;
            for (std::size_t k = 0; k < text.size() && match; ++k) {
                match = all[i + k].c == static_cast<unsigned char>(text[k]);
            }
            if (match && nth-- == 0) return ImVec2(all[i].pos.x + 2, all[i].pos.y + 4);
        }
        return std::nullopt;
    }

    widgets::TextFields fields;
    widgets::UiContext ui{fields};
    ShellState state;

private:
    widgets::testing::GlyphReader glyph_reader_;
    std::unique_ptr<theme::FontSet> fonts_;
};

}  // namespace tl::app::shell
