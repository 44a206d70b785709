// A Dear ImGui context without a renderer for widget and page tests: the
// default font, a fixed display, frames drawn into one full-window panel
// named "test", input fed through ImGuiIO one frame at a time, and the draw
// data inspected afterwards.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "widgets/tests/test_context.hpp"
#include "widgets/tests/ui_probe.hpp"

namespace tl::app::widgets::testing {

class Headless {
public:
    explicit Headless(ImVec2 display = ImVec2(800.0f, 600.0f)) {
        context_ = start_test_context(display);
        ImGui::GetStyle().WindowPadding = ImVec2(0.0f, 0.0f);
    }
    ~Headless() { ImGui::DestroyContext(context_); }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // One frame with `body` drawn in a window covering the display. The
    // mouse buttons and modifiers keep their state; the wheel is used up.
    ImDrawData* frame(const std::function<void()>& body) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("test", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
        ImGui::Render();
        ImGuiIO& io = ImGui::GetIO();
        io.MouseWheel = 0.0f;
        io.MouseWheelH = 0.0f;
        return ImGui::GetDrawData();
    }

    void mouse(ImVec2 pos, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pos;
        io.MouseDown[0] = down;
    }
    void modifiers(bool ctrl, bool shift) {
        ImGui::GetIO().KeyCtrl = ctrl;
        ImGui::GetIO().KeyShift = shift;
    }
    void wheel(float steps) { ImGui::GetIO().MouseWheel = steps; }

    // A click at `at`: pressed in one frame, released in the next (buttons
    // report the click when released). Returns nothing; the caller's body
    // sees the click in the second frame.
    void press(ImVec2 at, const std::function<void()>& body) {
        ImGui::GetIO().MousePos = at;
        frame(body);  // hover first
        ImGui::GetIO().MouseDown[0] = true;
        frame(body);
    }
    void release(const std::function<void()>& body) {
        ImGui::GetIO().MouseDown[0] = false;
        frame(body);
    }

    // Centres of the distinct interactive items found moving the mouse
    // along a line, left to right.
    std::vector<ImVec2> items_along(float y, const std::function<void()>& body) {
        std::vector<ImVec2> found;
        ImGuiID last = 0;
        float begin = 0;
        const float width = ImGui::GetIO().DisplaySize.x;
        for (float x = 0; x <= width; x += 1.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame(body);
            frame(body);
            const ImGuiID hovered = hovered_id();
            if (hovered != last) {
                if (last != 0) found.push_back(ImVec2((begin + x - 1) * 0.5f, y));
                begin = x;
                last = hovered;
            }
        }
        ImGui::GetIO().MousePos = ImVec2(-1, -1);
        return found;
    }

    // The window whose name holds `part` (a child window's name is made
    // from its parent's and its own id).
    static ImGuiWindow* window_named(const char* part) { return testing::window_named(part); }

    // Vertices of a frame with nothing in the panel (its background).
    int empty_frame_vertices() {
        return vertices(frame([] {}));
    }

    // Vertices of every draw list, and the most any list reserved: a text
    // call reserves room for every byte it is given.
    static int vertices(const ImDrawData* data) {
        int total = 0;
        for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i) total += data->CmdLists[i]->VtxBuffer.Size;
        return total;
    }
    static int reserved(const ImDrawData* data) {
        int most = 0;
        for (int i = 0; i < data->CmdListsCount; ++i) most = std::max(most, data->CmdLists[i]->VtxBuffer.Capacity);
        return most;
    }
    // Vertices of the last frame.
    int vertex_count() const { return vertices(ImGui::GetDrawData()); }

    // The texts a frame drew, one per line, as the toolkit's log records
    // them.
    std::string frame_text(const std::function<void()>& body) {
        std::string text;
        frame([&] {
            begin_text_log();
            body();
            text = end_text_log();
        });
        return text;
    }

private:
    ImGuiContext* context_ = nullptr;
};

}  // namespace tl::app::widgets::testing
