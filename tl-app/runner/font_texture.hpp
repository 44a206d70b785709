// The font atlas's texture. The toolkit's OpenGL backend uploads an atlas as
// RGBA, four bytes a texel of which three are always white. Under a software
// renderer a texture costs the memory it first touches (page faults, several
// milliseconds a megabyte on a virtual machine), and the frame that swaps an
// atlas in pays for it: here the atlas is uploaded with one byte a texel, its
// coverage, which the sampler turns back into white with that coverage as
// alpha.
#pragma once

#include <imgui.h>

namespace tl::app::runner {

// What an atlas's pixels must be ready as before it is uploaded.
enum class TexturePixels {
    Alpha8,  // the atlas's own coverage bytes
    Rgba32,  // converted to white with coverage as alpha (drivers without swizzling)
};

// Creates the OpenGL backend's shaders and buffers (for the current toolkit
// context and OpenGL context) without its font texture: the backend would
// convert and upload the context's atlas as RGBA.
void create_device_objects_without_font_texture();

class FontTexture {
public:
    FontTexture() = default;
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;

    // The pixels this context's textures take; asks the current OpenGL
    // context once (3.3, or the texture swizzle extension, samples one
    // channel as white with alpha).
    TexturePixels pixels();
    // Uploads the built atlas as a new texture and makes it the atlas's
    // texture; the previous texture is deleted. Rgba32 pixels that the atlas
    // has not converted yet are converted here.
    void upload(ImFontAtlas& atlas);
    // Deletes the texture; the OpenGL context must still be current.
    void release();

private:
    unsigned int name_ = 0;
    bool probed_ = false;
    TexturePixels pixels_ = TexturePixels::Rgba32;
};

}  // namespace tl::app::runner
