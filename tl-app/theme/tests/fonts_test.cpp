// The font set: placement of each key, the monospace file search, the
// embedded subsets' coverage of every catalogue text and icon, and the atlas
// built from the set.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runner/embedded_assets.hpp"
#include "theme/fonts.hpp"
#include "theme/icons.hpp"

namespace fs = std::filesystem;

namespace tl::app::theme {
namespace {

fs::path asset_dir() {
    const char* dir = std::getenv("TL_ASSET_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path("assets");
}

std::vector<unsigned char> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<char32_t> decode_utf8(const std::string& text) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.insert(cp);
        i += len;
    }
    return out;
}

FontSource source(const char* name) { return FontSource{name, {1, 2, 3}, 0}; }

TEST(FontSet, PlacementOfEachKey) {
    FontSet set = default_font_set();
    register_font(set, "tl-bundled-cjk", source("cjk"), 1);
    register_font(set, "tl-system-cjk", source("sys-cjk"), 2);
    register_font(set, "tl-system-mono", source("mono"), 0);
    register_font(set, "tl-phosphor-icons", source("icons"), 2);
    EXPECT_EQ(set.proportional,
              (std::vector<std::string>{"tl-bundled-cjk", kToolkitFontKey, "tl-system-cjk", "tl-phosphor-icons"}));
    EXPECT_EQ(set.monospace, (std::vector<std::string>{"tl-system-mono", kToolkitFontKey, "tl-bundled-cjk",
                                                       "tl-system-cjk", "tl-phosphor-icons"}));
    // Any other placement value appends like 2; a key registered again
    // replaces its data without a second entry.
    register_font(set, "extra", source("x"), 7);
    EXPECT_EQ(set.proportional.back(), "extra");
    register_font(set, "extra", FontSource{"x", {9}, 3}, 7);
    EXPECT_EQ(std::count(set.monospace.begin(), set.monospace.end(), "extra"), 1);
    EXPECT_EQ(set.fonts.at("extra").index, 3u);
    EXPECT_EQ(set.fonts.at("extra").bytes, std::vector<unsigned char>{9});
}

TEST(FontSet, MonospaceFileNames) {
    const std::pair<const char*, bool> cases[] = {
        {"Example-MONO.TTF", true}, {"fancy-mono.ttc", true}, {"Mono.Otf", true}, {"DejaVuSansMono-subset.ttf", true},
        {"mono.woff2", false},      {"monokai.txt", false},   {"x.mono", false},  {"Sans.ttf", false},
        {".mono", false},           {"mono.", false},         {"mono\xff.ttf", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(is_mono_font_file_name(name), expected) << name;
}

TEST(FontSet, MonospaceFileSearchOrder) {
    const fs::path root = fs::temp_directory_path() / ("tl-font-search-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "first");
    fs::create_directories(root / "second");
    fs::create_directories(root / "second/sub-mono.ttf");  // a folder: not entered, not read
    // A matching name that cannot be read is passed over.
    fs::create_symlink(root / "missing.ttf", root / "first/broken-mono.ttf");
    std::ofstream(root / "first/notes.txt") << "mono";
    std::ofstream(root / "second/Found-Mono.OTF", std::ios::binary) << "font";

    auto found = find_asset_mono_font({root / "absent", root / "first", root / "second"});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(fs::path(found->name).filename(), "Found-Mono.OTF");
    EXPECT_EQ(found->bytes, (std::vector<unsigned char>{'f', 'o', 'n', 't'}));
    EXPECT_EQ(found->index, 0u);
    EXPECT_FALSE(find_asset_mono_font({root / "first"}).has_value());
    fs::remove_all(root);

    // The repository's font folder is searched first and holds a subset.
    const auto folders = asset_font_folders();
    ASSERT_FALSE(folders.empty());
    EXPECT_TRUE(find_asset_mono_font({folders.front()}).has_value());
}

TEST(FontSet, SystemFontsByFamilyInListOrder) {
    // DejaVu Sans Mono comes with the window packages (fonts-dejavu-core).
    SystemFontDatabase database;
    auto found = find_system_font(database, {"No Such Family Anywhere", "DejaVu Sans Mono", "DejaVu Sans"});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "DejaVu Sans Mono");
    EXPECT_GT(found->bytes.size(), 100'000u);
    const auto chars = font_characters(found->bytes, found->index);
    EXPECT_NE(std::find(chars.begin(), chars.end(), U'A'), chars.end());
    EXPECT_FALSE(find_system_font(database, {"No Such Family Anywhere"}).has_value());
    EXPECT_FALSE(find_system_font(database, {}).has_value());
}

TEST(EmbeddedFonts, AreTheSubsetFiles) {
    const auto cjk = runner::embedded_cjk_font();
    const auto icons = runner::embedded_icon_font();
    // The build may cut the CJK subset afresh; it says which file it embedded.
    const char* embedded_cjk = std::getenv("TL_EMBEDDED_CJK");
    const fs::path cjk_file = embedded_cjk != nullptr ? fs::path(embedded_cjk) : asset_dir() / "fonts/tl-cjk-subset.otf";
    EXPECT_EQ(std::vector<unsigned char>(cjk.begin(), cjk.end()), read_bytes(cjk_file));
    EXPECT_EQ(std::vector<unsigned char>(icons.begin(), icons.end()),
              read_bytes(asset_dir() / "fonts/tl-icons-subset.ttf"));
}

TEST(EmbeddedFonts, CoverEveryCatalogueCharacterAndIcon) {
    const auto cjk = runner::embedded_cjk_font();
    const auto chars = font_characters(cjk, 0);
    const std::set<char32_t> covered(chars.begin(), chars.end());

    const fs::path catalogs = fs::path(std::getenv("TL_SOURCE_DIR") ? std::getenv("TL_SOURCE_DIR") : ".") /
                              "tl-i18n/catalogs";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(catalogs)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (char32_t c : decode_utf8(text)) {
            if (c < 0x20 || c == 0x7F) continue;
            EXPECT_TRUE(covered.count(c)) << entry.path().filename() << " U+" << std::hex << static_cast<unsigned>(c)
                                          << ": rerun assets/fonts/make_subsets.py after catalogue changes";
        }
    }
    EXPECT_EQ(files, 3) << "the three catalogues in " << catalogs;

    const auto icon_chars = font_characters(runner::embedded_icon_font(), 0);
    const std::set<char32_t> icons(icon_chars.begin(), icon_chars.end());
    for (char32_t cp : kIconCodepoints) EXPECT_TRUE(icons.count(cp)) << std::hex << static_cast<unsigned>(cp);
}

TEST(FontAtlas, FontsThatAddNoGlyphStayOut) {
    const auto cjk = runner::embedded_cjk_font();
    FontSet set = default_font_set();
    register_font(set, "first", FontSource{"first", {cjk.begin(), cjk.end()}, 0}, 1);
    // The same font again, after the first: it adds nothing.
    register_font(set, "again", FontSource{"again", {cjk.begin(), cjk.end()}, 0}, 2);
    for (auto& [key, data] : set.fonts) data.characters = font_characters(data.bytes, data.index);
    ImGui::CreateContext();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_TRUE(build_font_atlas(atlas, set, 1.0f));
    int sources = 0;
    for (const ImFontConfig& cfg : atlas.ConfigData) sources += cfg.DstFont == text_font(TextStyle::Body) ? 1 : 0;
    EXPECT_EQ(sources, 2);  // "first" and the toolkit's own font
    ImGui::DestroyContext();
}

TEST(FontAtlas, InstalledSetBuildsOneFontPerTextStyle) {
    FontSet set = install_fonts(runner::embedded_cjk_font(), runner::embedded_icon_font());
    ASSERT_FALSE(set.proportional.empty());
    EXPECT_EQ(set.proportional.front(), "tl-bundled-cjk");
    EXPECT_EQ(set.proportional.back(), "tl-phosphor-icons");
    EXPECT_EQ(set.monospace.back(), "tl-phosphor-icons");
    EXPECT_TRUE(set.monospace.front() == "tl-system-mono" || set.monospace.front() == "tl-bundled-mono")
        << set.monospace.front();

    ImGui::CreateContext();
    for (float scale : {1.0f, 1.3f}) {
        ASSERT_TRUE(build_font_atlas(*ImGui::GetIO().Fonts, set, scale));
        EXPECT_FLOAT_EQ(text_font(TextStyle::Body)->FontSize, 14.0f * scale);
        EXPECT_FLOAT_EQ(text_font(TextStyle::Heading)->FontSize, 24.0f * scale);
        EXPECT_FLOAT_EQ(text_font(TextStyle::Small)->FontSize, 10.0f * scale);
        EXPECT_EQ(text_font(TextStyle::Button), text_font(TextStyle::Body));
        EXPECT_FLOAT_EQ(text_font(TextStyle::Monospace)->FontSize, 14.0f * scale);
        for (TextStyle style : {TextStyle::Body, TextStyle::Monospace}) {
            ImFont* font = text_font(style);
            EXPECT_NE(font->FindGlyphNoFallback(u'A'), nullptr);
            EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(icon_codepoint(Icon::Save))), nullptr);
            EXPECT_NE(font->FindGlyphNoFallback(u'\u3002'), nullptr);  // ideographic full stop
        }
    }
    ImGui::DestroyContext();
}

TEST(FontAtlas, CharactersBeyondTheSubsetComeFromASystemFont) {
    // U+0416 is in no catalogue, so the embedded subset lacks it; the
    // system's DejaVu Sans Mono (fonts-dejavu-core) has it.
    FontSet set = install_fonts(runner::embedded_cjk_font(), runner::embedded_icon_font());
    ASSERT_EQ(set.monospace.front(), "tl-system-mono");
    ImGui::CreateContext();
    ASSERT_TRUE(build_font_atlas(*ImGui::GetIO().Fonts, set, 1.0f));
    EXPECT_EQ(text_font(TextStyle::Monospace)->FindGlyphNoFallback(0x0416), nullptr);

    EXPECT_TRUE(add_glyphs(set, {0x0416, 0x0416}));
    // Present now, or mapped by no font at all: nothing more to add.
    EXPECT_FALSE(add_glyphs(set, {0x0416, 0x0FFF, 0x41}));
    ASSERT_TRUE(build_font_atlas(*ImGui::GetIO().Fonts, set, 1.0f));
    EXPECT_NE(text_font(TextStyle::Monospace)->FindGlyphNoFallback(0x0416), nullptr);
    EXPECT_NE(text_font(TextStyle::Body)->FindGlyphNoFallback(0x0416), nullptr);
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace tl::app::theme
