// The look: text sizes at every scale, the theme preference and the theme in
// force, and the palette written into both styles.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <limits>

#include "theme/palette.hpp"
#include "theme/system_theme.hpp"
#include "theme/text_styles.hpp"
#include "theme/theme.hpp"

namespace tl::app::theme {
namespace {

// Expected sizes are 24, 14, 10, 14 and 14 points at scale 1, each multiplied by the scale. Button
// and Monospace equal Body.
TEST(TextStyles, SizesAtEveryScale) {
    struct Case {
        float scale;
        float heading, body, small, button, mono;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.85f, 24 * 0.85f, 14 * 0.85f, 10 * 0.85f, 14 * 0.85f, 14 * 0.85f},
        {1.0f, 24, 14, 10, 14, 14},
        {1.15f, 24 * 1.15f, 14 * 1.15f, 10 * 1.15f, 14 * 1.15f, 14 * 1.15f},
        {1.3f, 24 * 1.3f, 14 * 1.3f, 10 * 1.3f, 14 * 1.3f, 14 * 1.3f},
        // Not positive and finite: scale 1.
        {0.0f, 24, 14, 10, 14, 14},
        {-2.0f, 24, 14, 10, 14, 14},
        {inf, 24, 14, 10, 14, 14},
        {std::nanf(""), 24, 14, 10, 14, 14},
        // Tiny but positive: never below one point.
        {0.01f, 1, 1, 1, 1, 1},
        {std::numeric_limits<float>::denorm_min(), 1, 1, 1, 1, 1},
    };
    // SCOPED_TRACE tags each failure with the scale it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_FLOAT_EQ(text_size(TextStyle::Heading, c.scale), c.heading);
        EXPECT_FLOAT_EQ(text_size(TextStyle::Body, c.scale), c.body);
        EXPECT_FLOAT_EQ(text_size(TextStyle::Small, c.scale), c.small);
        EXPECT_FLOAT_EQ(text_size(TextStyle::Button, c.scale), c.button);
        EXPECT_FLOAT_EQ(text_size(TextStyle::Monospace, c.scale), c.mono);
    }
    // Spot checks of the products: 10 × 1.3 = 13 and 24 × 0.85 = 20.4.
    EXPECT_FLOAT_EQ(text_size(TextStyle::Small, 1.3f), 13.0f);
    EXPECT_FLOAT_EQ(text_size(TextStyle::Heading, 0.85f), 20.4f);
}

TEST(Theme, PreferenceAndThemeInForce) {
    // Only 0 and 1 choose a fixed theme. Any other byte means follow the system.
    EXPECT_EQ(preference_from_choice(0), Preference::Light);
    EXPECT_EQ(preference_from_choice(1), Preference::Dark);
    for (std::uint8_t choice : {2, 3, 200, 255}) EXPECT_EQ(preference_from_choice(choice), Preference::System);

    // A fixed preference ignores the system answer. System follows it, and with no system answer
    // it takes kFallbackDark.
    EXPECT_FALSE(dark_in_effect(Preference::Light, true));
    EXPECT_TRUE(dark_in_effect(Preference::Dark, false));
    EXPECT_TRUE(dark_in_effect(Preference::System, true));
    EXPECT_FALSE(dark_in_effect(Preference::System, false));
    EXPECT_EQ(dark_in_effect(Preference::System, std::nullopt), kFallbackDark);
}

// Compares each channel exactly against to_vec's conversion and requires full opacity, so any
// alpha change in a style fails.
bool same(const ImVec4& color, Rgb rgb) {
    const ImVec4 want = to_vec(rgb);
    return color.x == want.x && color.y == want.y && color.z == want.z && color.w == 1.0f;
}

TEST(Theme, PaletteInBothStyles) {
    // One ThemeStyles holds both styles, and each slot is checked in both against the two halves
    // of its colour pair.
    const ThemeStyles styles;
    struct Field {
        ImGuiCol slot;
        ColorPair pair;
    };
    // One pair feeds several slots: hovered_surface serves hovered and active buttons, surface
    // serves buttons and alternate table rows, and panel serves frames, windows and popups.
    const Field fields[] = {
        {ImGuiCol_Text, palette::text},
        {ImGuiCol_Button, palette::surface},
        {ImGuiCol_Border, palette::stroke},
        {ImGuiCol_ButtonHovered, palette::hovered_surface},
        {ImGuiCol_ButtonActive, palette::hovered_surface},
        {ImGuiCol_TableRowBgAlt, palette::surface},
        {ImGuiCol_FrameBg, palette::panel},
        {ImGuiCol_WindowBg, palette::panel},
        {ImGuiCol_PopupBg, palette::panel},
        {ImGuiCol_CheckMark, palette::accent},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(ImGui::GetStyleColorName(f.slot));
        EXPECT_TRUE(same(styles.light.Colors[f.slot], f.pair.light));
        EXPECT_TRUE(same(styles.dark.Colors[f.slot], f.pair.dark));
    }
    // Light windows and panels are white, not the surface colour.
    EXPECT_TRUE(same(styles.light.Colors[ImGuiCol_WindowBg], Rgb{255, 255, 255}));
    // The window backgrounds are pinned to literal colours as well, so an edit of palette::panel
    // fails here even though the loop compares against the palette itself.
    EXPECT_TRUE(same(styles.dark.Colors[ImGuiCol_WindowBg], Rgb{24, 25, 28}));
    // Frame borders are 1 point in both styles, the same value as kStrokeWidth.
    EXPECT_FLOAT_EQ(styles.light.FrameBorderSize, 1.0f);
    EXPECT_FLOAT_EQ(styles.dark.FrameBorderSize, 1.0f);
}

TEST(Theme, ViewsFollowTheStyleInUse) {
    // dark_style_in_use and color_u32 read the current style, so a live context is needed. It is
    // destroyed at the end.
    ImGui::CreateContext();
    const ThemeStyles styles;
    // With the dark style in force, color_u32 takes the dark half of a pair. For error that is
    // (240, 107, 99).
    ImGui::GetStyle() = styles.dark;
    EXPECT_TRUE(dark_style_in_use());
    EXPECT_EQ(color_u32(palette::error), IM_COL32(240, 107, 99, 255));
    // Switching back needs no rewrite of the colours: the light style still
    // holds the program's light palette.
    ImGui::GetStyle() = styles.light;
    EXPECT_FALSE(dark_style_in_use());
    EXPECT_EQ(color_u32(palette::error), IM_COL32(213, 73, 65, 255));
    EXPECT_EQ(color_u32(palette::line_number), IM_COL32(94, 102, 115, 255));
    ImGui::DestroyContext();
}

TEST(SystemTheme, ColorSchemeAnswers) {
    // The answers are given as gsettings prints them, quoted and ending in a newline.
    EXPECT_EQ(parse_color_scheme("'prefer-dark'\n"), std::optional<bool>(true));
    EXPECT_EQ(parse_color_scheme("'prefer-light'\n"), std::optional<bool>(false));
    EXPECT_EQ(parse_color_scheme("'default'\n"), std::nullopt);
    // Empty output, as from a tool that printed nothing, gives no preference.
    EXPECT_EQ(parse_color_scheme(""), std::nullopt);
}

}  // namespace
}  // namespace tl::app::theme
