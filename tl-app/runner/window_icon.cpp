/*
 * Decodes an embedded PNG into RGBA pixels for the window icon, checking the header by hand before
 * stb_image sees the data. decode_icon reads the signature and IHDR chunk, refuses a zero size or
 * one above 4096, and refuses any format other than 8-bit RGB or RGBA. It then decodes with four
 * channels requested and checks the result against the header's size. Its result carries either
 * the image or a problem kind with that kind's details; load_window_icon logs each problem as a
 * warning.
 */
#include "runner/window_icon.hpp"

#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tl/base/log.hpp"

namespace tl::app::runner {
namespace {

// The eight bytes every PNG starts with, compared against the input's first eight.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads a big-endian 32-bit value, as PNG stores them; bytes 00 00 01 00 give 256.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

IconDecoding decode_icon(std::span<const unsigned char> png) {
    IconDecoding out;
    // Signature, then the IHDR chunk: length 13, type, width, height, bit
    // depth, colour type, ...
    if (png.size() < 33 || std::memcmp(png.data(), kSignature, 8) != 0 || be32(png.data() + 8) != 13 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        out.problem = IconProblem::Header;
        out.error = "not a PNG image (missing signature or header)";
        return out;
    }
    // The 33-byte minimum (8 signature, 8 chunk length and type, 13 data, 4 CRC) keeps these IHDR
    // reads at offsets 16 to 25 in range.
    const std::uint32_t width = be32(png.data() + 16);
    const std::uint32_t height = be32(png.data() + 20);
    const int bit_depth = png[24];
    const int color_type = png[25];
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        out.problem = IconProblem::Header;
        out.error = "PNG header gives an unusable size";
        return out;
    }
    // Colour type 6 is RGBA and 2 is RGB; palette, grey and 16-bit images stop here.
    if (bit_depth != 8 || (color_type != 6 && color_type != 2)) {
        out.problem = IconProblem::PixelFormat;
        out.color_type = color_type;
        out.bit_depth = bit_depth;
        return out;
    }
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4), stbi_image_free);
    // A decoded size that differs from the header counts as a failure; it also bounds the copy
    // below to at most 4096 x 4096 x 4 bytes.
    if (!pixels || w != static_cast<int>(width) || h != static_cast<int>(height)) {
        out.problem = IconProblem::Decode;
        const char* reason = stbi_failure_reason();
        out.error = reason != nullptr ? reason : "image data cannot be decoded";
        return out;
    }
    // Asked for four channels, so RGB already carries an alpha of 255.
    IconImage image;
    image.width = w;
    image.height = h;
    // Widened to size_t before multiplying; a 64 x 64 icon copies 16384 bytes.
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
    out.image = std::move(image);
    return out;
}

std::optional<IconImage> load_window_icon(std::span<const unsigned char> png) {
    IconDecoding decoded = decode_icon(png);
    switch (decoded.problem) {
        case IconProblem::None: break;
        case IconProblem::Header: TL_LOG(Warn, "tl_app", "窗口图标读取失败", {{"error", decoded.error}}); break;
        case IconProblem::Decode: TL_LOG(Warn, "tl_app", "窗口图标解码失败", {{"error", decoded.error}}); break;
        case IconProblem::PixelFormat:
            TL_LOG(
                Warn, "tl_app", "窗口图标像素格式不受支持，跳过设置",
                {{"color_type", std::to_string(decoded.color_type)}, {"bit_depth", std::to_string(decoded.bit_depth)}});
            break;
    }
    // Empty on every problem, so a refused icon gives nullopt.
    return std::move(decoded.image);
}

}  // namespace tl::app::runner
