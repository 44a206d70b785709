// The program's font set: the embedded CJK, Latin punctuation and icon
// fonts, a CJK font and a monospace font of the system (or a monospace file
// from an asset folder), each under a fixed key at a fixed place in the two
// families; and the toolkit font atlas built from the set at the text sizes
// of a font scale.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "theme/text_styles.hpp"

namespace tl::app::theme {

// The toolkit's own font (proportional and monospace family alike).
inline constexpr const char* kToolkitFontKey = "imgui-default";

// The character every atlas font draws as the box that stands for a
// character it cannot show: the toolkit's text calls read each character
// beyond U+FFFF as this one (its characters are 16-bit), malformed bytes
// decode to it, and the fonts fall back to it for characters they lack.
// No face's own glyph for it enters the atlas.
inline constexpr ImWchar kBoxCharacter = 0xFFFD;

struct FontSource {
    std::string name;  // for log fields
    std::vector<unsigned char> bytes;
    std::uint32_t index = 0;  // face within the file
};

struct FontData {
    std::vector<unsigned char> bytes;
    std::uint32_t index = 0;
    // The characters the font maps within the atlas's ranges, filled by
    // install_fonts; a font that adds none to its family stays out of the
    // atlas (rasterising a large system font for nothing is slow).
    std::optional<std::vector<char32_t>> characters;
};

struct FontSet {
    std::map<std::string, FontData> fonts;
    // Glyphs are drawn from the first font of a family that has them.
    std::vector<std::string> proportional;
    std::vector<std::string> monospace;
    // Characters rasterised into the atlas (pairs of first/last, 0-terminated).
    std::vector<ImWchar> glyph_ranges;
};

// Placement: 0 front of monospace; 1 front of proportional and end of
// monospace; anything else end of proportional, then end of monospace.
void register_font(FontSet& set, const std::string& key, FontSource source, std::uint8_t placement);

// The toolkit's defaults: its own font alone in each family.
FontSet default_font_set();

extern const std::vector<std::string> kCjkFamilies;
extern const std::vector<std::string> kMonospaceFamilies;

// The system's font configuration, loaded once for all look-ups.
class SystemFontDatabase {
public:
    SystemFontDatabase();
    ~SystemFontDatabase();
    SystemFontDatabase(const SystemFontDatabase&) = delete;
    SystemFontDatabase& operator=(const SystemFontDatabase&) = delete;
    void* config() const { return config_; }

private:
    void* config_ = nullptr;
};

// The regular face of the first listed family that the database knows and
// whose file can be read.
std::optional<FontSource> find_system_font(const SystemFontDatabase& database,
                                           const std::vector<std::string>& families);

// The folders searched for a monospace font file, in order.
std::vector<std::filesystem::path> asset_font_folders();
// Whether a file name qualifies: valid UTF-8, contains "mono" (ASCII case
// ignored), extension ttf, otf or ttc (any case).
bool is_mono_font_file_name(const std::string& name);
// The first qualifying file that can be read, folder by folder.
std::optional<FontSource> find_asset_mono_font(const std::vector<std::filesystem::path>& folders);

// The embedded data the set is built from.
struct EmbeddedFonts {
    std::span<const unsigned char> cjk;
    // Latin punctuation and arrows, drawn in place of the CJK face's
    // full-width forms of them.
    std::span<const unsigned char> latin;
    std::span<const unsigned char> icons;
    // The characters of the interface texts (UTF-8): rasterised up front,
    // with the base ranges and the icons. Any other character enters the
    // atlas when a text first shows it (add_glyphs).
    std::string_view interface_chars;
};

// Builds the whole set, logging what was found.
FontSet install_fonts(const EmbeddedFonts& embedded);

// Adds to the atlas's characters those of `chars` that it lacks and a font
// of the set maps (a system font covers far more than the embedded subset).
// True when any was added: the atlas must then be rebuilt.
bool add_glyphs(FontSet& set, const std::vector<char32_t>& chars);

// The characters a font file maps (up to U+FFFF).
std::vector<char32_t> font_characters(std::span<const unsigned char> bytes, std::uint32_t index);

// A text style's size is its em. The toolkit sizes a font by the height
// from its ascender to its descender, which is this many ems for the face
// (1 when the face cannot be read): a face is added at em x factor pixels.
float line_factor(std::span<const unsigned char> bytes, std::uint32_t index);
// The toolkit's own font is a pixel font drawn at its em: it is added at
// the style's size.
bool is_toolkit_font(const ImFontConfig& cfg);
// The toolkit size at which `font` draws text with an em of `em`: what
// the toolkit's text calls take as "font size" (a font's size is its line
// height, which may exceed its first face's own).
float em_font_size(const ImFont& font, float em);

// Fills the atlas (cleared first) with one font per text style at the sizes
// of the scale, using the FreeType rasteriser, and builds it. The set must
// outlive the atlas's fonts (the atlas does not copy the font bytes).
// The body and monospace fonts (one em) share their ascent and line
// height, so texts of both families on one row share a baseline; every
// font draws kBoxCharacter as a box outline.
bool build_font_atlas(ImFontAtlas& atlas, const FontSet& set, float font_scale);
// The same with the given characters in place of the set's (a snapshot, so
// the atlas can be built on another thread while characters are added to
// the set; the fonts themselves are only read). The ranges must outlive the
// build.
bool build_font_atlas(ImFontAtlas& atlas, const FontSet& set, float font_scale, const std::vector<ImWchar>& ranges);

// The atlas font of a text style (built by build_font_atlas).
ImFont* text_font(TextStyle style);

}  // namespace tl::app::theme
