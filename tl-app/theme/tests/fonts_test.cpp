// The font set: placement of each key, the monospace file search, the
// embedded subsets' coverage of every catalogue text and icon, and the atlas
// built from the set.
#include <gtest/gtest.h>

#include <iconv.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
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
        {"Example-MONO.TTF", true}, {"fancy-mono.ttc", true},
        {"Mono.Otf", true},         {"DejaVuSansMono-subset.ttf", true},
        {"mono.woff2", false},      {"monokai.txt", false},
        {"x.mono", false},          {"Sans.ttf", false},
        {".mono", false},           {"mono.", false},
        {"mono\xff.ttf", false},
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

TEST(EmbeddedFonts, AreTheSubsetFilesAndTheInterfaceCharacters) {
    const auto bytes = [](std::span<const unsigned char> data) {
        return std::vector<unsigned char>(data.begin(), data.end());
    };
    EXPECT_EQ(bytes(runner::embedded_cjk_font()), read_bytes(asset_dir() / "fonts/tl-cjk-subset.ttf"));
    EXPECT_EQ(bytes(runner::embedded_latin_font()), read_bytes(asset_dir() / "fonts/tl-latin-punctuation.ttf"));
    EXPECT_EQ(bytes(runner::embedded_icon_font()), read_bytes(asset_dir() / "fonts/tl-icons-subset.ttf"));
    // Listed by the build from the current catalogues and sources.
    const char* listed = std::getenv("TL_INTERFACE_CHARS");
    ASSERT_NE(listed, nullptr);
    const auto chars = read_bytes(listed);
    EXPECT_EQ(runner::embedded_interface_chars(), std::string(chars.begin(), chars.end()));
    EXPECT_TRUE(decode_utf8(std::string(runner::embedded_interface_chars())).count(U'\u89e3'));  // 解, of 解析
}

// The characters both embedded text faces map.
std::set<char32_t> embedded_text_characters() {
    std::set<char32_t> covered;
    for (const auto font : {runner::embedded_cjk_font(), runner::embedded_latin_font()}) {
        for (char32_t c : font_characters(font, 0)) covered.insert(c);
    }
    return covered;
}

TEST(EmbeddedFonts, CoverEveryCatalogueCharacterAndIcon) {
    const std::set<char32_t> covered = embedded_text_characters();
    const fs::path catalogs =
        fs::path(std::getenv("TL_SOURCE_DIR") ? std::getenv("TL_SOURCE_DIR") : ".") / "tl-i18n/catalogs";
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

// The characters of a double-byte encoding's rows `leads` x `trails`.
std::set<char32_t> encoding_characters(const char* encoding, std::pair<int, int> leads, std::pair<int, int> trails) {
    std::set<char32_t> out;
    iconv_t cd = iconv_open("UTF-32LE", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    for (int lead = leads.first; lead <= leads.second; ++lead) {
        for (int trail = trails.first; trail <= trails.second; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char32_t cp[2] = {0, 0};
            char* in_ptr = in;
            char* out_ptr = reinterpret_cast<char*>(cp);
            std::size_t in_left = 2, out_left = sizeof cp;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) && in_left == 0 &&
                out_left == sizeof cp - 4) {
                out.insert(cp[0]);
            }
        }
    }
    iconv_close(cd);
    return out;
}

TEST(EmbeddedFonts, CoverSimplifiedAndTraditionalChinese) {
    const std::set<char32_t> covered = embedded_text_characters();
    // GB 2312's hanzi (rows 0xB0-0xF7) and Big5's characters in common use
    // (0xA440-0xC67E), read through the C library's converters.
    const std::set<char32_t> gb2312 = encoding_characters("GB2312", {0xB0, 0xF7}, {0xA1, 0xFE});
    std::set<char32_t> big5 = encoding_characters("BIG5", {0xA4, 0xC5}, {0x40, 0xFE});
    big5.merge(encoding_characters("BIG5", {0xC6, 0xC6}, {0x40, 0x7E}));
    EXPECT_EQ(gb2312.size(), 6763u);
    EXPECT_EQ(big5.size(), 5401u);
    std::size_t missing = 0;
    for (const std::set<char32_t>* set : {&gb2312, static_cast<const std::set<char32_t>*>(&big5)}) {
        for (char32_t c : *set) {
            if (covered.count(c) == 0 && ++missing <= 10) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_EQ(missing, 0u);
    // Characters of the Table of General Standard Chinese Characters that
    // GB 2312 lacks: common in names (陈喆), and from extension A (㑇).
    for (char32_t c : std::u32string_view(U"喆堃镕啰赟㑇䶮")) {
        EXPECT_TRUE(covered.count(c)) << std::hex << static_cast<unsigned>(c);
    }
    // CJK punctuation and the full-width forms a Chinese text uses.
    for (char32_t c : std::u32string_view(
             U"\u3001\u3002\u300a\u300b\u300c\u300d\u3010\u3011\uff0c\uff1a\uff1b\uff1f\uff01\uff08\uff09")) {
        EXPECT_TRUE(covered.count(c)) << std::hex << static_cast<unsigned>(c);
    }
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

// The advance of a glyph of a font, in pixels.
float advance(ImFont* font, char32_t c) {
    const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
    return glyph != nullptr ? glyph->AdvanceX : -1.0f;
}

TEST(FontAtlas, InstalledSetBuildsOneFontPerTextStyleAtItsEm) {
    FontSet set = install_fonts(runner::embedded_fonts());
    ASSERT_FALSE(set.proportional.empty());
    EXPECT_EQ(set.proportional.front(), "tl-bundled-cjk");
    EXPECT_EQ(set.proportional[1], "tl-bundled-latin");
    EXPECT_EQ(set.proportional.back(), "tl-phosphor-icons");
    EXPECT_EQ(set.monospace.back(), "tl-phosphor-icons");
    EXPECT_TRUE(set.monospace.front() == "tl-system-mono" || set.monospace.front() == "tl-bundled-mono")
        << set.monospace.front();
    // Noto Sans SC: 1160 above the baseline, 288 below, 1000 units an em.
    const float cjk_factor = line_factor(runner::embedded_cjk_font(), 0);
    EXPECT_NEAR(cjk_factor, 1.448f, 1e-4f);

    ImGui::CreateContext();
    for (float scale : {0.85f, 1.0f, 1.3f}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(build_font_atlas(*ImGui::GetIO().Fonts, set, scale));
        EXPECT_EQ(text_font(TextStyle::Button), text_font(TextStyle::Body));
        // The body face is added at the size whose em is the style's size:
        // Body 14 has a 14-pixel em, so an ideograph (one em wide) is 14
        // pixels wide in every style and both families, within the
        // rasteriser's whole-pixel sizes.
        for (TextStyle style : {TextStyle::Heading, TextStyle::Body, TextStyle::Small, TextStyle::Monospace}) {
            const float em = text_size(style, scale);
            ImFont* font = text_font(style);
            if (style != TextStyle::Monospace) {
                EXPECT_EQ(font->FontSize, std::round(em * cjk_factor));
            }
            EXPECT_NEAR(advance(font, U'\u4e2d'), em, 1.0f) << static_cast<int>(style);  // 中
            EXPECT_NEAR(em_font_size(*font, em) / font->FontSize, 1.0f, 0.5f / em);
            // Cut texts end in a real ellipsis, not in the fallback "?".
            EXPECT_EQ(font->EllipsisChar, 0x2026);
            EXPECT_NE(font->FindGlyphNoFallback(0x2026), nullptr);
        }
        for (TextStyle style : {TextStyle::Body, TextStyle::Monospace}) {
            ImFont* font = text_font(style);
            EXPECT_NE(font->FindGlyphNoFallback(u'A'), nullptr);
            EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(icon_codepoint(Icon::Save))), nullptr);
            EXPECT_NE(font->FindGlyphNoFallback(u'\u3002'), nullptr);  // ideographic full stop
        }
        // Latin punctuation takes Latin shapes; Chinese punctuation stays
        // full-width.
        ImFont* body = text_font(TextStyle::Body);
        const float em = text_size(TextStyle::Body, scale);
        for (char32_t c : std::u32string_view(U"\u201c\u201d\u2018\u2019\u00b7\u2022\u2026\u2014")) {
            EXPECT_LT(advance(body, c), 0.96f * em) << std::hex << static_cast<unsigned>(c);
            EXPECT_GT(advance(body, c), 0.0f) << std::hex << static_cast<unsigned>(c);
        }
        EXPECT_LT(advance(body, U'\u201c'), 0.5f * em);
        EXPECT_NEAR(advance(body, U'\uff0c'), em, 1.0f);
    }
    ImGui::DestroyContext();
}

TEST(FontAtlas, ChineseBeyondTheInterfaceTextsEntersWhenShownWithoutASystemFont) {
    // The embedded fonts alone, as on a desktop without a CJK font: a file
    // name such as "订单数据.json" has characters no interface text has.
    const auto fonts = runner::embedded_fonts();
    FontSet set = default_font_set();
    register_font(set, "tl-bundled-latin", FontSource{"latin", {fonts.latin.begin(), fonts.latin.end()}, 0}, 1);
    register_font(set, "tl-bundled-cjk", FontSource{"cjk", {fonts.cjk.begin(), fonts.cjk.end()}, 0}, 1);
    for (auto& [key, data] : set.fonts) data.characters = font_characters(data.bytes, data.index);
    ImGui::CreateContext();
    ASSERT_TRUE(build_font_atlas(*ImGui::GetIO().Fonts, set, 1.0f));
    // Not rasterised up front ...
    EXPECT_EQ(text_font(TextStyle::Body)->FindGlyphNoFallback(u'\u8ba2'), nullptr);  // 订
    // ... but the embedded face has it, and Traditional forms too.
    EXPECT_TRUE(add_glyphs(set, {U'\u8ba2', U'\u55ae', U'\u6578', U'\u64da'}));  // 订 單 數 據
    ASSERT_TRUE(build_font_atlas(*ImGui::GetIO().Fonts, set, 1.0f));
    for (char32_t c : std::u32string_view(U"\u8ba2\u55ae\u6578\u64da")) {
        EXPECT_NE(text_font(TextStyle::Body)->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr);
        EXPECT_NE(text_font(TextStyle::Monospace)->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr);
    }
    ImGui::DestroyContext();
}

TEST(FontAtlas, CharactersBeyondTheSubsetComeFromASystemFont) {
    // U+0416 is in no catalogue, so the embedded subset lacks it; the
    // system's DejaVu Sans Mono (fonts-dejavu-core) has it.
    FontSet set = install_fonts(runner::embedded_fonts());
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

// The lowest texel row that a glyph or the toolkit's own shapes use.
int lowest_used_row(const ImFontAtlas& atlas) {
    float bottom = 0.0f;
    for (const ImFont* font : atlas.Fonts) {
        for (const ImFontGlyph& glyph : font->Glyphs) bottom = std::max(bottom, glyph.V1 * atlas.TexHeight);
    }
    for (const ImFontAtlasCustomRect& rect : atlas.CustomRects) {
        bottom = std::max(bottom, static_cast<float>(rect.Y + rect.Height));
    }
    return static_cast<int>(std::ceil(bottom));
}

TEST(FontAtlas, TextureIsAsTallAsItsGlyphsReach) {
    // A document's characters that spill past a power of two must not
    // double the texture the frame uploads.
    FontSet set = install_fonts(runner::embedded_fonts());
    add_glyphs(set, {U'\u3042', U'\u3044', U'\u0416', U'\u8ba2', U'\u55ae'});
    ImGui::CreateContext();
    for (float scale : {0.85f, 1.0f, 1.15f, 1.3f}) {
        SCOPED_TRACE(scale);
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        ASSERT_TRUE(build_font_atlas(atlas, set, scale));
        const int bottom = lowest_used_row(atlas);
        EXPECT_GT(atlas.TexHeight, bottom);
        EXPECT_LE(atlas.TexHeight, bottom + 2 * atlas.TexGlyphPadding + 1);
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace tl::app::theme
