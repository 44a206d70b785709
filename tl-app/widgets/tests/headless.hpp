// A headless ImGui for widget tests: a context without a renderer, the
// default (monospace) font, a key map, and input fed through ImGuiIO one
// frame at a time. Each frame draws into one full-screen window.
#pragma once

#include <imgui.h>

#include <utility>
#include <vector>

#include "widgets/tests/test_context.hpp"
#include "widgets/tests/ui_probe.hpp"

namespace tl::app::widgets::testing {

class Headless {
public:
    explicit Headless(ImVec2 display = ImVec2(800.0f, 600.0f)) : display_(display) {
        context_ = start_test_context(display);
        ImGuiIO& io = ImGui::GetIO();
        for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = kFirstKey + key;
        ImGui::GetStyle().WindowPadding = ImVec2(0.0f, 0.0f);
    }
    ~Headless() { ImGui::DestroyContext(context_); }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Runs one frame; `draw` is called inside the window. Keys pressed for
    // the frame are released after it, the mouse keeps its state.
    template <class Draw>
    void frame(Draw&& draw) {
        ImGuiIO& io = ImGui::GetIO();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(display_);
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        std::forward<Draw>(draw)();
        ImGui::End();
        ImGui::Render();
        // Released as if a frame had seen the key up, so that the next press
        // counts again.
        for (int key : held_) {
            io.KeysDown[key] = false;
            io.KeysDownDuration[key] = -1.0f;
        }
        held_.clear();
        io.KeyCtrl = io.KeyShift = io.KeyAlt = false;
        io.MouseWheel = 0.0f;
    }

    // Holds `key` (with modifiers) down during the next frame.
    void press(ImGuiKey key, bool ctrl = false, bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[kFirstKey + key] = true;
        held_.push_back(kFirstKey + key);
        io.KeyCtrl = ctrl;
        io.KeyShift = shift;
    }
    void modifiers(bool ctrl, bool shift) {
        ImGui::GetIO().KeyCtrl = ctrl;
        ImGui::GetIO().KeyShift = shift;
    }
    void mouse(ImVec2 pos, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pos;
        io.MouseDown[0] = down;
    }
    void wheel(float steps) { ImGui::GetIO().MouseWheel = steps; }

    // Vertices of the host window's draw list after the last frame.
    int vertex_count() const {
        const ImDrawData* data = ImGui::GetDrawData();
        int count = 0;
        for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i) count += data->CmdLists[i]->VtxBuffer.Size;
        return count;
    }
    // Whether any vertex of the last frame has colour `color`.
    bool has_color(ImU32 color) const {
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i) {
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) {
                if (v.col == color) return true;
            }
        }
        return false;
    }

private:
    static constexpr int kFirstKey = 300;
    ImGuiContext* context_ = nullptr;
    ImVec2 display_;
    std::vector<int> held_;
};

}  // namespace tl::app::widgets::testing
