#include "theme/fonts.hpp"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "tl/app/lib/text.hpp"
#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"

#ifndef TL_SOURCE_FONT_DIR
#define TL_SOURCE_FONT_DIR ""
#endif

namespace tl::app::theme {
namespace {

constexpr const char* kTarget = "tl_app::theme::fonts";
// The keys of the fonts that come with the program.
constexpr std::string_view kBundledPrefix = "tl-bundled-";

void insert_front(std::vector<std::string>& family, const std::string& key) {
    std::erase(family, key);
    family.insert(family.begin(), key);
}

void append(std::vector<std::string>& family, const std::string& key) {
    std::erase(family, key);
    family.push_back(key);
}

// Copies a whole file through a read-only mapping; nothing on any failure.
std::optional<std::vector<unsigned char>> map_and_copy(const std::string& path) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0 || static_cast<unsigned long long>(st.st_size) > LLONG_MAX) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return std::nullopt;
    const auto* begin = static_cast<const unsigned char*>(mapped);
    std::vector<unsigned char> bytes(begin, begin + size);
    munmap(mapped, size);
    return bytes;
}

std::optional<std::vector<unsigned char>> read_file(const std::filesystem::path& path) {
    // A folder or a broken link under a font's name is a read failure.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Always rasterised: printable ASCII, Latin-1, general punctuation and CJK
// punctuation. Arrows, shapes and full-width forms come with the interface
// texts that use them, or when a document first shows them.
constexpr ImWchar kBaseRanges[] = {0x0020, 0x007E, 0x00A0, 0x00FF, 0x2000, 0x206F, 0x3000, 0x303F, 0};

std::vector<ImWchar> glyph_ranges_for(const std::vector<char32_t>& extra) {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(kBaseRanges);
    for (char32_t c : extra) {
        if (c > 0 && c <= 0xFFFF && c != kBoxCharacter) builder.AddChar(static_cast<ImWchar>(c));
    }
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    return std::vector<ImWchar>(ranges.begin(), ranges.end());
}

bool in_ranges(const std::vector<ImWchar>& ranges, char32_t c) {
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) {
        if (c >= ranges[i] && c <= ranges[i + 1]) return true;
    }
    return false;
}

// Whether the font maps a character that the atlas leaves out, so that it
// may yet serve a text shown later.
bool maps_outside(const FontData& data, const std::vector<ImWchar>& ranges) {
    if (!data.characters) return false;
    return std::any_of(data.characters->begin(), data.characters->end(),
                       [&](char32_t c) { return c >= 0x20 && !in_ranges(ranges, c); });
}

}  // namespace

const std::vector<std::string> kCjkFamilies = {"Noto Sans CJK SC", "Source Han Sans SC", "Noto Sans SC",
                                               "WenQuanYi Micro Hei"};
const std::vector<std::string> kMonospaceFamilies = {"JetBrains Mono", "Cascadia Mono",    "Cascadia Code", "Consolas",
                                                     "Menlo",          "DejaVu Sans Mono", "Noto Sans Mono"};

void register_font(FontSet& set, const std::string& key, FontSource source, std::uint8_t placement) {
    set.fonts[key] = FontData{std::move(source.bytes), source.index, std::nullopt};
    switch (placement) {
        case 0: insert_front(set.monospace, key); break;
        case 1:
            insert_front(set.proportional, key);
            append(set.monospace, key);
            break;
        default:
            append(set.proportional, key);
            append(set.monospace, key);
            break;
    }
}

FontSet default_font_set() {
    FontSet set;
    set.proportional = {kToolkitFontKey};
    set.monospace = {kToolkitFontKey};
    set.glyph_ranges = glyph_ranges_for({});
    return set;
}

SystemFontDatabase::SystemFontDatabase() : config_(FcInitLoadConfigAndFonts()) {}

SystemFontDatabase::~SystemFontDatabase() {
    if (config_ != nullptr) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

std::optional<FontSource> find_system_font(const SystemFontDatabase& database,
                                           const std::vector<std::string>& families) {
    auto* config = static_cast<FcConfig*>(database.config());
    if (config == nullptr) return std::nullopt;
    std::optional<FontSource> found;
    for (const auto& family : families) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH, nullptr);
        FcFontSet* list = FcFontList(config, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (list == nullptr) continue;
        // The face closest to regular weight (400) and normal width.
        struct Candidate {
            std::string file;
            int index;
            int distance;
        };
        std::vector<Candidate> candidates;
        for (int i = 0; i < list->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL;
            if (FcPatternGetString(list->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(list->fonts[i], FC_INDEX, 0, &index);
            FcPatternGetInteger(list->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(list->fonts[i], FC_WIDTH, 0, &width);
            candidates.push_back({reinterpret_cast<const char*>(file), index & 0xFFFF,
                                  std::abs(weight - FC_WEIGHT_REGULAR) * 4 + std::abs(width - FC_WIDTH_NORMAL)});
        }
        FcFontSetDestroy(list);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        for (const auto& candidate : candidates) {
            if (auto bytes = map_and_copy(candidate.file)) {
                found = FontSource{family, std::move(*bytes), static_cast<std::uint32_t>(candidate.index)};
                break;
            }
        }
        if (found) break;
    }
    return found;
}

std::vector<std::filesystem::path> asset_font_folders() {
    std::vector<std::filesystem::path> folders;
    if (*TL_SOURCE_FONT_DIR != '\0') folders.emplace_back(TL_SOURCE_FONT_DIR);
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        const auto dir = exe.parent_path();
        folders.push_back(dir / "assets/fonts");
        folders.push_back(dir / "../assets/fonts");
        folders.push_back(dir / "../Resources/assets/fonts");
    }
    return folders;
}

bool is_mono_font_file_name(const std::string& name) {
    if (!unicode::is_valid_utf8(name)) return false;
    const std::string lower = ascii_lower(name);
    if (lower.find("mono") == std::string::npos) return false;
    const auto dot = lower.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == lower.size()) return false;
    const std::string ext = lower.substr(dot + 1);
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

std::optional<FontSource> find_asset_mono_font(const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        std::error_code ec;
        std::filesystem::directory_iterator it(folder, ec);
        if (ec) continue;
        for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const auto& path = it->path();
            if (!is_mono_font_file_name(path.filename().string())) continue;
            if (auto bytes = read_file(path)) return FontSource{path.string(), std::move(*bytes), 0};
        }
    }
    return std::nullopt;
}

std::vector<char32_t> font_characters(std::span<const unsigned char> bytes, std::uint32_t index) {
    std::vector<char32_t> chars;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return chars;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), static_cast<FT_Long>(index),
                           &face) == 0) {
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
            if (c <= 0xFFFF) chars.push_back(static_cast<char32_t>(c));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return chars;
}

bool is_toolkit_font(const ImFontConfig& cfg) {
    const std::string_view name(cfg.Name);
    return name.starts_with(kToolkitFontKey) || name.starts_with("ProggyClean");
}

float line_factor(std::span<const unsigned char> bytes, std::uint32_t index) {
    float factor = 1.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return factor;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), static_cast<FT_Long>(index),
                           &face) == 0) {
        // The same numbers the toolkit's rasteriser sizes a face by.
        if (face->units_per_EM > 0 && face->ascender - face->descender > 0) {
            factor = static_cast<float>(face->ascender - face->descender) / static_cast<float>(face->units_per_EM);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return factor;
}

float em_font_size(const ImFont& font, float em) {
    const ImFontConfig* cfg = font.ConfigData;
    if (cfg == nullptr || cfg->SizePixels <= 0.0f) return em;
    // The first face is rasterised at em x its factor; the font's size may
    // have been raised past that to a line shared with another family.
    const float line = font.FontSize / cfg->SizePixels;
    if (cfg->FontData == nullptr || cfg->FontDataSize <= 0 || is_toolkit_font(*cfg)) return em * line;
    const std::span<const unsigned char> bytes(static_cast<const unsigned char*>(cfg->FontData),
                                               static_cast<std::size_t>(cfg->FontDataSize));
    return em * line_factor(bytes, static_cast<std::uint32_t>(std::max(cfg->FontNo, 0))) * line;
}

namespace {
std::vector<std::string> contributing(const FontSet& set, const std::vector<std::string>& family,
                                      const std::vector<ImWchar>& ranges);
}  // namespace

FontSet install_fonts(const EmbeddedFonts& embedded) {
    FontSet set = default_font_set();

    // The Latin punctuation face is placed first, so the CJK face placed
    // after it stands before it: the CJK face sets the line's metrics and
    // the Latin face fills in the punctuation the CJK subset leaves out.
    register_font(set, "tl-bundled-latin",
                  FontSource{"tl-bundled-latin", {embedded.latin.begin(), embedded.latin.end()}, 0}, 1);
    TL_LOG(Info, kTarget, "已加载内嵌苹方字体");
    register_font(set, "tl-bundled-cjk", FontSource{"tl-bundled-cjk", {embedded.cjk.begin(), embedded.cjk.end()}, 0},
                  1);

    SystemFontDatabase database;
    if (auto source = find_system_font(database, kCjkFamilies)) {
        TL_LOG(Info, kTarget, "已加载系统 CJK 字体作为兜底", {{"family", source->name}});
        register_font(set, "tl-system-cjk", std::move(*source), 2);
    }

    if (auto source = find_system_font(database, kMonospaceFamilies)) {
        TL_LOG(Info, kTarget, "已加载系统等宽字体", {{"family", source->name}});
        register_font(set, "tl-system-mono", std::move(*source), 0);
    } else if (auto file = find_asset_mono_font(asset_font_folders())) {
        TL_LOG(Info, kTarget, "已加载内置等宽子集字体", {{"path", file->name}});
        register_font(set, "tl-bundled-mono", std::move(*file), 0);
    } else {
        TL_LOG(Warn, kTarget, "未找到系统等宽字体，也未找到内置等宽子集字体，编辑器将使用界面库默认等宽字体");
    }

    register_font(set, "tl-phosphor-icons",
                  FontSource{"tl-phosphor-icons", {embedded.icons.begin(), embedded.icons.end()}, 0}, 2);
    TL_LOG(Debug, kTarget, "已注册 Phosphor 图标字体");

    // Rasterised up front: every interface text and icon. The embedded CJK
    // face covers far more (all of GB 2312, the Table of General Standard
    // Chinese Characters and Big5's common set); those
    // characters enter the atlas when a text first shows them.
    std::vector<char32_t> chars = font_characters(embedded.icons, 0);
    for (std::size_t pos = 0; pos < embedded.interface_chars.size();) {
        chars.push_back(unicode::next_char(embedded.interface_chars, pos));
    }
    set.glyph_ranges = glyph_ranges_for(chars);
    for (auto& [key, data] : set.fonts) data.characters = font_characters(data.bytes, data.index);
    // A font that adds no glyph to either family and has none for a later
    // text either is never rasterised: its bytes need not stay in memory.
    const auto proportional = contributing(set, set.proportional, set.glyph_ranges);
    const auto monospace = contributing(set, set.monospace, set.glyph_ranges);
    for (auto& [key, data] : set.fonts) {
        const bool used = std::find(proportional.begin(), proportional.end(), key) != proportional.end() ||
                          std::find(monospace.begin(), monospace.end(), key) != monospace.end();
        if (!used && !maps_outside(data, set.glyph_ranges)) std::vector<unsigned char>().swap(data.bytes);
    }
    return set;
}

bool add_glyphs(FontSet& set, const std::vector<char32_t>& chars) {
    std::vector<char32_t> added;
    for (char32_t c : chars) {
        if (c < 0x20 || c > 0xFFFF || c == kBoxCharacter || in_ranges(set.glyph_ranges, c)) continue;
        if (std::find(added.begin(), added.end(), c) != added.end()) continue;
        // Characters come from the font's character map in ascending order.
        const bool mapped = std::any_of(set.fonts.begin(), set.fonts.end(), [&](const auto& entry) {
            const FontData& data = entry.second;
            return !data.bytes.empty() && data.characters &&
                   std::binary_search(data.characters->begin(), data.characters->end(), c);
        });
        if (mapped) added.push_back(c);
    }
    if (added.empty()) return false;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(set.glyph_ranges.data());
    for (char32_t c : added) builder.AddChar(static_cast<ImWchar>(c));
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    set.glyph_ranges.assign(ranges.begin(), ranges.end());
    return true;
}

namespace {

// Atlas order: the default (body) font first.
constexpr TextStyle kAtlasOrder[] = {TextStyle::Body, TextStyle::Heading, TextStyle::Small, TextStyle::Monospace};

int atlas_slot(TextStyle style) {
    switch (style) {
        case TextStyle::Body:
        case TextStyle::Button: return 0;
        case TextStyle::Heading: return 1;
        case TextStyle::Small: return 2;
        case TextStyle::Monospace: return 3;
    }
    return 0;
}

// The family without the fonts whose every character an earlier font of the
// family already has (only fonts whose characters are known are dropped).
std::vector<std::string> contributing(const FontSet& set, const std::vector<std::string>& family,
                                      const std::vector<ImWchar>& ranges) {
    std::vector<bool> wanted(0x10000, false);
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) {
        for (char32_t c = ranges[i]; c <= ranges[i + 1] && c < wanted.size(); ++c) wanted[c] = true;
    }
    std::vector<bool> covered(0x10000, false);
    std::vector<std::string> out;
    for (const auto& key : family) {
        const auto it = set.fonts.find(key);
        if (it == set.fonts.end() || !it->second.characters) {
            out.push_back(key);
            if (key == kToolkitFontKey) {
                for (char32_t c = 0x20; c <= 0xFF; ++c) covered[c] = true;
            }
            continue;
        }
        bool adds = false;
        for (char32_t c : *it->second.characters) {
            if (c < covered.size() && wanted[c] && !covered[c]) {
                covered[c] = true;
                adds = true;
            }
        }
        if (adds) out.push_back(key);
    }
    return out;
}

// The rasteriser takes whole pixels: the size whose em is nearest `em`.
float face_size(float em, float factor) { return std::max(std::round(em * factor), 1.0f); }

// `faces` are the family's contributing faces, in order; `em` is the text
// style's size in pixels. Each face is added at the size that gives it that
// em, so the faces of a family agree. `factors` holds the
// line factors read so far: opening a face to read it costs tens of
// microseconds (far more for a system collection), once per face and build
// is enough.
ImFont* add_family(ImFontAtlas& atlas, const FontSet& set, const std::vector<std::string>& faces, float em,
                   const std::vector<ImWchar>& ranges, std::map<std::string, float>& factors) {
    ImFont* font = nullptr;
    bool merge = false;
    for (const auto& key : faces) {
        ImFontConfig cfg;
        cfg.MergeMode = merge;
        cfg.GlyphRanges = ranges.data();
        // Cut texts end in "…" (the base ranges hold it). The first font
        // sets it, before the toolkit's own font could name its private
        // U+0085, which the ranges leave out (the box would be drawn).
        if (!merge) cfg.EllipsisChar = 0x2026;
        if (key == kToolkitFontKey) {
            cfg.SizePixels = face_size(em, 1.0f);
            std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.1fpx", key.c_str(), cfg.SizePixels);
            ImFont* added = atlas.AddFontDefault(&cfg);
            if (!merge) font = added;
            merge = true;
            continue;
        }
        const auto it = set.fonts.find(key);
        if (it == set.fonts.end() || it->second.bytes.empty()) continue;
        const auto [factor, fresh] = factors.try_emplace(key, 1.0f);
        if (fresh) factor->second = line_factor(it->second.bytes, it->second.index);
        const float size = face_size(em, factor->second);
        cfg.SizePixels = size;
        cfg.FontNo = static_cast<int>(it->second.index);
        // The embedded faces carry no hinting of their own: FreeType's
        // autohinter would slow the atlas's build by half for no visible
        // gain at these sizes.
        if (key.starts_with(kBundledPrefix)) cfg.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_NoAutoHint;
        std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.1fpx", key.c_str(), size);
        // The atlas reads the set's bytes in place. A font it does not own
        // it would copy whole, once per text style (megabytes each for the
        // CJK faces): it is handed over as owned, then disowned before the
        // atlas could ever free it.
        cfg.FontDataOwnedByAtlas = true;
        auto* data = const_cast<unsigned char*>(it->second.bytes.data());
        ImFont* added =
            atlas.AddFontFromMemoryTTF(data, static_cast<int>(it->second.bytes.size()), size, &cfg, cfg.GlyphRanges);
        atlas.ConfigData.back().FontDataOwnedByAtlas = false;
        if (!merge) font = added;
        merge = true;
    }
    if (font == nullptr) {
        ImFontConfig cfg;
        cfg.SizePixels = face_size(em, 1.0f);
        font = atlas.AddFontDefault(&cfg);
    }
    return font;
}

// Every face of a font draws on its first face's baseline (the toolkit
// places merged faces so), at round(ascent) below the line's top. Fonts on
// one row are lined up by their tops, so fonts of one em take the largest
// ascent and the largest depth below it of them all: each font's glyphs
// move down to the shared baseline, and each line is as tall as the others.
void share_line_metrics(std::initializer_list<ImFont*> fonts) {
    float ascent = 0.0f;
    float below = 0.0f;
    for (const ImFont* font : fonts) {
        ascent = std::max(ascent, std::round(font->Ascent));
        below = std::max(below, font->FontSize - std::round(font->Ascent));
    }
    for (ImFont* font : fonts) {
        const float shift = ascent - std::round(font->Ascent);
        if (shift != 0.0f) {
            for (ImFontGlyph& glyph : font->Glyphs) {
                glyph.Y0 += shift;
                glyph.Y1 += shift;
            }
        }
        font->Ascent = ascent;
        font->Descent = -below;
        font->FontSize = ascent + below;
    }
}

// Room in the texture for a font's box: wider and taller than any box drawn
// at `em` (the glyph is sized once the font's metrics are known).
struct BoxRoom {
    ImFont* font;
    int rect;
};

BoxRoom reserve_box(ImFontAtlas& atlas, ImFont* font, float em) {
    const int width = static_cast<int>(std::ceil(em)) + 1;
    const int height = static_cast<int>(std::ceil(em * 2.0f)) + 1;
    return {font, atlas.AddCustomRectFontGlyph(font, kBoxCharacter, width, height, 0.0f)};
}

// Paints the box into its room and makes it the font's glyph for the box
// character (and so its fallback): a one-pixel outline in the advance of a
// "?", less 12 % of it on each side, from 12 % to 88 % of the line (the
// stroked box of draw_glyphs, for fonts without one, has the same place).
void finish_box(ImFontAtlas& atlas, const BoxRoom& room) {
    ImFont& font = *room.font;
    const ImFontAtlasCustomRect& rect = *atlas.GetCustomRectByIndex(room.rect);
    const ImFontGlyph* question = font.FindGlyphNoFallback('?');
    const float advance = question != nullptr ? question->AdvanceX : std::round(font.FontSize * 0.3f);
    const float inset = std::max(1.0f, std::floor(advance * 0.12f));
    const float top = std::round(font.FontSize * 0.12f);
    const int width = std::clamp(static_cast<int>(std::round(advance - 2.0f * inset)), 2, static_cast<int>(rect.Width));
    const int height =
        std::clamp(static_cast<int>(std::round(font.FontSize * 0.88f) - top), 2, static_cast<int>(rect.Height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const std::size_t at = static_cast<std::size_t>(rect.Y + y) * static_cast<std::size_t>(atlas.TexWidth) +
                                   static_cast<std::size_t>(rect.X + x);
            if (atlas.TexPixelsAlpha8 != nullptr) atlas.TexPixelsAlpha8[at] = edge ? 0xFF : 0x00;
            if (atlas.TexPixelsRGBA32 != nullptr) atlas.TexPixelsRGBA32[at] = IM_COL32(255, 255, 255, edge ? 255 : 0);
        }
    }
    for (ImFontGlyph& glyph : font.Glyphs) {
        if (glyph.Codepoint != kBoxCharacter) continue;
        glyph.Visible = 1;
        glyph.AdvanceX = advance;
        glyph.X0 = inset;
        glyph.Y0 = top;
        glyph.X1 = inset + static_cast<float>(width);
        glyph.Y1 = top + static_cast<float>(height);
        glyph.U0 = static_cast<float>(rect.X) * atlas.TexUvScale.x;
        glyph.V0 = static_cast<float>(rect.Y) * atlas.TexUvScale.y;
        glyph.U1 = static_cast<float>(rect.X + width) * atlas.TexUvScale.x;
        glyph.V1 = static_cast<float>(rect.Y + height) * atlas.TexUvScale.y;
    }
    // The advance tables and the fallback glyph follow the new glyph.
    font.FallbackChar = kBoxCharacter;
    font.BuildLookupTable();
}

}  // namespace

bool build_font_atlas(ImFontAtlas& atlas, const FontSet& set, float font_scale) {
    return build_font_atlas(atlas, set, font_scale, set.glyph_ranges);
}

bool build_font_atlas(ImFontAtlas& atlas, const FontSet& set, float font_scale, const std::vector<ImWchar>& ranges) {
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = 0;
    // The texture is as tall as its glyphs reach: rounded up to a power of
    // two, a handful of a document's characters that spill past a boundary
    // would double the texture that the swapping frame uploads.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // Three styles share the proportional family: its faces are sorted out
    // once.
    const std::vector<std::string> proportional = contributing(set, set.proportional, ranges);
    const std::vector<std::string> monospace = contributing(set, set.monospace, ranges);
    std::map<std::string, float> factors;
    std::vector<BoxRoom> boxes;
    for (TextStyle style : kAtlasOrder) {
        const auto& faces = style == TextStyle::Monospace ? monospace : proportional;
        const float em = text_size(style, font_scale);
        boxes.push_back(reserve_box(atlas, add_family(atlas, set, faces, em, ranges, factors), em));
    }
    if (!atlas.Build()) return false;
    // Body (and button) text and source text have one em: they meet on the
    // rows of tables, trees and lists.
    share_line_metrics({atlas.Fonts[atlas_slot(TextStyle::Body)], atlas.Fonts[atlas_slot(TextStyle::Monospace)]});
    for (const BoxRoom& box : boxes) finish_box(atlas, box);
    return true;
}

ImFont* text_font(TextStyle style) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const int slot = atlas_slot(style);
    if (atlas == nullptr || slot >= atlas->Fonts.Size) return nullptr;
    return atlas->Fonts[slot];
}

}  // namespace tl::app::theme
