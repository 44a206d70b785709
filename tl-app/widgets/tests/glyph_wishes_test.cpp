// Characters the atlas lacks are wished for where they are drawn, so the
// window can add them from the system's fonts before the next frame.
#include <gtest/gtest.h>

#include "widgets/glyph_wishes.hpp"
#include "widgets/layout.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/text_edit/text_edit.hpp"

namespace tl::app::widgets {
namespace {

TEST(GlyphWishes, LabelsAndEditorsWishForTheCharactersTheFontLacks) {
    testing::Headless ui;
    GlyphWishes wishes;
    install_glyph_wishes(&wishes);
    TextEditStore store;
    std::string text = "abc \xE3\x81\x82 \xF0\x9F\x98\x80";  // kana あ, an emoji (beyond the basic plane)
    ui.frame([&] {
        label("plain \xD0\x96 text");  // Cyrillic Ж
        text_edit(store, text_edit_id("tl-test", 1), text, 0, TextEditOptions{});
    });
    // The default font has neither; characters above U+FFFF are boxes by
    // design and never wished for.
    EXPECT_NE(std::find(wishes.chars.begin(), wishes.chars.end(), U'\u0416'), wishes.chars.end());
    EXPECT_NE(std::find(wishes.chars.begin(), wishes.chars.end(), U'\u3042'), wishes.chars.end());
    EXPECT_EQ(std::find(wishes.chars.begin(), wishes.chars.end(), U'\U0001F600'), wishes.chars.end());

    // Without a wish list nothing is recorded.
    install_glyph_wishes(nullptr);
    wishes.chars.clear();
    ui.frame([&] { label("\xD0\x96"); });
    EXPECT_TRUE(wishes.chars.empty());
}

}  // namespace
}  // namespace tl::app::widgets
