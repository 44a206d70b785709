// The Dear ImGui context of a test: no renderer and no settings file, a
// fixed display, one frame's time per frame, and the toolkit's own default
// font built into the atlas (tests that want the program's fonts build the
// atlas again with them).
#pragma once

#include <imgui.h>

namespace tl::app::widgets::testing {

inline ImGuiContext* start_test_context(ImVec2 display) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return context;
}

}  // namespace tl::app::widgets::testing
