// What headless tests read from the toolkit's own state, which its public
// calls do not tell: windows by name, the innermost popup, the hovered
// item, widget ids built like the ID stack, where an item lies, the texts a
// frame logged, and the glyphs and colours a frame or window drew. Tests of the
// widgets, the pages and the shell reach the toolkit's internals through
// this header only.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl::app::widgets::testing {

// A widget's identity built like the toolkit's ID stack: a window, then
// the pushed ids and labels in order.
class IdPath {
public:
    explicit IdPath(ImGuiID seed) : id_(seed) {}
    explicit IdPath(const ImGuiWindow* window) : id_(window->ID) {}
    IdPath operator/(std::string_view label) const { return IdPath(ImHashStr(label.data(), label.size(), id_)); }
    IdPath operator/(int n) const { return IdPath(ImHashData(&n, sizeof n, id_)); }
    ImGuiID id() const { return id_; }

private:
    ImGuiID id_;
};

// The window of this exact name, or null.
inline ImGuiWindow* find_window(const char* name) { return ImGui::FindWindowByName(name); }

// The window whose name holds `part` (a child window's name is made from
// its parent's and its own id), or null.
inline ImGuiWindow* window_named(const char* part) {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::strstr(window->Name, part) != nullptr) return window;
    }
    return nullptr;
}

// The name of the innermost open popup (menus and drop-downs), "" for none.
inline const char* innermost_popup() {
    const auto& stack = ImGui::GetCurrentContext()->OpenPopupStack;
    return stack.empty() || stack.back().Window == nullptr ? "" : stack.back().Window->Name;
}

// The item under the pointer in the last frame (0 for none).
inline ImGuiID hovered_id() { return ImGui::GetCurrentContext()->HoveredId; }

// The texts drawn between the two calls, one per line, as the toolkit's log
// records them (inside one window: the toolkit stops the capture when a
// popup or another window ends).
inline void begin_text_log() { ImGui::LogToBuffer(); }
inline std::string end_text_log() {
    std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    return text;
}

// The screen rectangle of an item of `window` as `frame` lays it out: the
// keyboard focus is put on the item for that one frame to learn it. An
// empty rectangle when the frame did not lay the item out.
inline ImRect item_rect(ImGuiWindow* window, ImGuiID id, const std::function<void()>& frame) {
    for (ImRect& rect : window->NavRectRel) rect = ImRect();
    ImGui::SetFocusID(id, window);
    // A focus the toolkit chose by itself earlier must not replace it.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.NavInitRequest = false;
    g.NavInitResultId = 0;
    frame();
    // The toolkit keeps it relative to where the window's content starts,
    // in the main layer or in the title bar's.
    ImRect rel = window->NavRectRel[ImGuiNavLayer_Main];
    if (rel.GetWidth() <= 0.0f) rel = window->NavRectRel[ImGuiNavLayer_Menu];
    const ImVec2 at = window->DC.CursorStartPos;
    return ImRect(rel.Min.x + at.x, rel.Min.y + at.y, rel.Max.x + at.x, rel.Max.y + at.y);
}

// Scrolls a window to the end of its content, as far down as it goes.
inline void scroll_to_bottom(ImGuiWindow* window) { ImGui::SetScrollY(window, window->ScrollMax.y); }

// Vertices of a colour in every draw list of a frame's draw data.
inline int vertices_of_color(const ImDrawData* data, ImU32 color) {
    int total = 0;
    for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i) {
        for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) total += v.col == color;
    }
    return total;
}
// Glyphs of `c` in the default font that a frame's draw data holds, each
// counted by the atlas corner its quad starts at.
inline int glyph_count(const ImDrawData* data, ImWchar c) {
    const ImFontGlyph* glyph = ImGui::GetIO().Fonts->Fonts[0]->FindGlyph(c);
    int total = 0;
    for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i) {
        for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) total += v.uv.x == glyph->U0 && v.uv.y == glyph->V0;
    }
    return total;
}
// Whether the last frame drew anything in this colour.
inline bool drew_color(ImU32 color) { return vertices_of_color(ImGui::GetDrawData(), color) > 0; }

// Vertices of a colour that a window and its active child windows drew.
inline int window_vertices_of_color(const ImGuiWindow* w, ImU32 color) {
    int n = 0;
    for (const ImDrawVert& v : w->DrawList->VtxBuffer) n += v.col == color;
    for (const ImGuiWindow* child : w->DC.ChildWindows) {
        if (child->Active) n += window_vertices_of_color(child, color);
    }
    return n;
}

// One glyph a draw list holds: the character, its quad's corners and the
// clip rectangle it is drawn with.
struct DrawnGlyph {
    char32_t c;
    ImVec2 pos;
    ImVec2 max = ImVec2(0, 0);
    ImVec4 clip = ImVec4(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
    ImU32 col = 0;
};

// Reads the glyphs back from what windows drew. Glyph quads are recognised
// by the atlas corner they start at.
class GlyphReader {
public:
    // Learns the glyphs of the current atlas; again whenever it is rebuilt.
    void learn_atlas() {
        glyph_at_.clear();
        for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
            for (const ImFontGlyph& glyph : font->Glyphs) {
                if (glyph.Visible) glyph_at_[{glyph.U0, glyph.V0}] = static_cast<char32_t>(glyph.Codepoint);
            }
        }
    }

    // The window's glyphs, then those of its active child windows (scroll
    // areas). Strong text, drawn twice a pixel apart, is read once.
    void collect(const ImGuiWindow* w, std::vector<DrawnGlyph>& out) const {
        const auto& vtx = w->DrawList->VtxBuffer;
        // The clip rectangle each vertex is drawn with.
        std::vector<ImVec4> clip(static_cast<std::size_t>(vtx.Size), ImVec4(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX));
        for (const ImDrawCmd& cmd : w->DrawList->CmdBuffer) {
            for (unsigned k = cmd.IdxOffset; k < cmd.IdxOffset + cmd.ElemCount; ++k) {
                const unsigned v = w->DrawList->IdxBuffer[static_cast<int>(k)] + cmd.VtxOffset;
                if (v < clip.size()) clip[v] = cmd.ClipRect;
            }
        }
        for (int i = 0; i + 2 < vtx.Size; ++i) {
            const auto it = glyph_at_.find({vtx[i].uv.x, vtx[i].uv.y});
            if (it == glyph_at_.end() || vtx[i + 1].uv.y != vtx[i].uv.y || vtx[i + 2].uv.x != vtx[i + 1].uv.x) continue;
            bool twin = false;
            for (const DrawnGlyph& g : out) {
                twin = twin ||
                       (g.c == it->second && g.pos.y == vtx[i].pos.y && std::fabs(g.pos.x - vtx[i].pos.x) <= 1.01f);
            }
            if (!twin) {
                out.push_back({it->second, vtx[i].pos, vtx[i + 2].pos, clip[static_cast<std::size_t>(i)], vtx[i].col});
            }
            i += 3;
        }
        for (const ImGuiWindow* child : w->DC.ChildWindows) {
            if (child->Active) collect(child, out);
        }
    }

private:
    std::map<std::pair<float, float>, char32_t> glyph_at_;
};

}  // namespace tl::app::widgets::testing
