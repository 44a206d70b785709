// The icon table and the icon texts.
#include <gtest/gtest.h>

#include <set>

#include "theme/icons.hpp"

namespace tl::app::theme {
namespace {

// Casting each index from 0 to kIconCount-1 relies on the Icon values running without gaps from 0.
TEST(Icons, EveryIconIsOnePrivateUseCharacter) {
    std::set<char32_t> distinct;
    for (std::size_t i = 0; i < kIconCount; ++i) {
        const auto icon = static_cast<Icon>(i);
        const std::string text = icon_text(icon);
        ASSERT_EQ(text.size(), 3u) << i;
        const char32_t cp = icon_codepoint(icon);
        EXPECT_GE(cp, 0xE000u);
        EXPECT_LE(cp, 0xF8FFu);
        // The UTF-8 bytes decode back to the code point.
        const auto b = [&](int k) { return static_cast<unsigned char>(text[k]); };
        // Rebuilds the code point from 4 bits of the lead byte and 6 bits of each continuation
        // byte. For example 0xE256 is EE 89 96.
        EXPECT_EQ(((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu), cp);
        distinct.insert(cp);
    }
    // 43 icons give only 42 distinct characters, because RecentFiles and HistoryTool share one, as
    // the next line checks.
    EXPECT_EQ(distinct.size(), 42u);
    EXPECT_EQ(icon_text(Icon::RecentFiles), icon_text(Icon::HistoryTool));
    EXPECT_EQ(icon_codepoint(Icon::Open), 0xE256u);
    EXPECT_EQ(icon_codepoint(Icon::Error), 0xE4E2u);
    EXPECT_EQ(icon_codepoint(Icon::NewTab), 0xE3D4u);
}

TEST(Icons, LabelTexts) {
    // An empty label still gets the blank after the icon.
    EXPECT_EQ(icon_label_text(Icon::Save, ""), icon_text(Icon::Save) + " ");
    EXPECT_EQ(icon_label_text(Icon::Save, "保存"), icon_text(Icon::Save) + " 保存");
}

TEST(Icons, ThemeAndViewIcons) {
    EXPECT_EQ(theme_icon(ThemeChoice::Light), Icon::ThemeLight);
    EXPECT_EQ(theme_icon(ThemeChoice::Dark), Icon::ThemeDark);
    EXPECT_EQ(theme_icon(ThemeChoice::System), Icon::ThemeSystem);
    // An out-of-range choice such as 9 falls back to the System icon.
    EXPECT_EQ(theme_icon(static_cast<ThemeChoice>(9)), Icon::ThemeSystem);
    EXPECT_EQ(result_view_icon(ResultView::Text), Icon::TextView);
    EXPECT_EQ(result_view_icon(ResultView::Tree), Icon::TreeView);
    EXPECT_EQ(result_view_icon(ResultView::Table), Icon::TableView);
}

}  // namespace
}  // namespace tl::app::theme
