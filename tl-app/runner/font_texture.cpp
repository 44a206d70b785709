/*
 * Uploads the font atlas to an OpenGL texture in the format the context allows, and lets the
 * backend's device objects be made without their own font texture. FontTexture probes the context
 * once for texture swizzling: with it the atlas goes up as one byte per pixel, and without it as
 * four. The same choice is exposed through pixels(). Each upload frees the previous texture and
 * stores the new name in the atlas.
 */
#include "runner/font_texture.hpp"

#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui_impl_opengl3.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tl::app::runner {
namespace {

bool context_swizzles() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // A version string that does not start with major.minor numbers counts as no swizzling.
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    // From 3.3 on, swizzling is part of core OpenGL.
    if (major > 3 || (major == 3 && minor >= 3)) return true;
    // Older contexts may list it among their extensions (a core 3.1 or 3.2
    // context has no such list: no swizzling then).
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) return false;
    const std::string_view list(extensions);
    for (std::string_view name : {"GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle"}) {
        for (std::size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            // Only a whole name counts: a match must be bounded by spaces or the ends of the list,
            // so a longer name that begins with it is skipped.
            if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
        }
    }
    return false;
}

}  // namespace

void create_device_objects_without_font_texture() {
    // The backend makes its texture of whatever atlas the context holds: it
    // is handed a stand-in with the toolkit's small font for that moment.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* const atlas = io.Fonts;
    ImFontAtlas stand_in;
    io.Fonts = &stand_in;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    // Put back before the local atlas is destroyed at return.
    io.Fonts = atlas;
}

TexturePixels FontTexture::pixels() {
    if (!probed_) {
        // Needs a current context on the first call; later calls return the cached choice.
        pixels_ = context_swizzles() ? TexturePixels::Alpha8 : TexturePixels::Rgba32;
        probed_ = true;
    }
    return pixels_;
}

void FontTexture::upload(ImFontAtlas& atlas) {
    const TexturePixels format = pixels();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    if (format == TexturePixels::Alpha8) {
        atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    } else {
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    }

    GLint last_texture = 0, last_alignment = 4, last_row_length = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last_texture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &last_alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &last_row_length);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (format == TexturePixels::Alpha8) {
        // Rows of single bytes need not start at four-byte boundaries.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Red, green and blue read as one and alpha reads the stored byte, so shaders see the same
        // white glyphs with coverage as they would from RGBA data.
        const GLint white_with_alpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_alpha);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, last_alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, last_row_length);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last_texture));

    release();
    name_ = name;
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(name_)));
}

void FontTexture::release() {
    if (name_ == 0) return;
    const GLuint name = name_;
    glDeleteTextures(1, &name);
    name_ = 0;
}

}  // namespace tl::app::runner
