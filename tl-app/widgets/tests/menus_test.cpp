// Menus and drop-downs: the popup below its face (above it without room),
// inside the window with long entries cut, and its entries moved through
// and chosen with the keys in the order they were pressed.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/menus.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::widgets {
namespace {

using testing::Headless;

class Menus : public ::testing::Test {
protected:
    Menus() { set_entries({"alpha", "beta", "gamma", "delta"}); }

    void set_entries(std::vector<std::string> names) {
        texts = std::move(names);
        entries.assign(texts.size(), MenuEntry{});
        for (std::size_t i = 0; i < texts.size(); ++i) entries[i].text = texts[i];
    }
    void body() {
        ImGui::SetCursorPos(face_at);
        ImGui::SetNextItemWidth(120.0f);
        if (begin_combo("##list", "face")) {
            if (const auto c = menu_entries(ui, entries)) chosen = c;
            end_combo();
        }
    }
    // One frame with these key presses queued, as the window delivered them.
    void frame(std::vector<TextInput> keys = {}) {
        fields.begin_frame(std::move(keys));
        headless.frame([this] { body(); });
    }
    void open() {
        const ImVec2 face(face_at.x + 10.0f, face_at.y + 8.0f);
        headless.press(face, [this] { body(); });
        headless.release([this] { body(); });
        frame();
        ASSERT_NE(popup(), nullptr);
    }
    static ImGuiWindow* popup() {
        const char* name = testing::innermost_popup();
        return name[0] == '\0' ? nullptr : testing::find_window(name);
    }
    static std::vector<TextInput> keys(const std::vector<ImGuiKey>& list) {
        std::vector<TextInput> out;
        for (ImGuiKey k : list) out.push_back(TextInput::press(k));
        return out;
    }

    Headless headless{ImVec2(600, 400)};
    TextFields fields;
    UiContext ui{fields};
    ImVec2 face_at{20.0f, 20.0f};
    std::vector<std::string> texts;
    std::vector<MenuEntry> entries;
    std::optional<std::size_t> chosen;
};

TEST_F(Menus, KeysMoveSkipDisabledEntriesWrapAndChooseInTheirOrder) {
    entries[1].selected = true;
    entries[3].enabled = false;
    struct Case {
        const char* what;
        std::vector<std::vector<ImGuiKey>> frames;  // presses of each frame
        std::optional<std::size_t> chosen;
    };
    const std::vector<Case> cases = {
        {"opens on the selected entry", {{ImGuiKey_Enter}}, 1},
        {"Down", {{ImGuiKey_DownArrow}, {ImGuiKey_Enter}}, 2},
        {"past the disabled last entry to the first",
         {{ImGuiKey_DownArrow}, {ImGuiKey_DownArrow}, {ImGuiKey_Enter}},
         0},
        {"Up wraps over the disabled entry", {{ImGuiKey_UpArrow}, {ImGuiKey_UpArrow}, {ImGuiKey_KeyPadEnter}}, 2},
        {"End: the last enabled entry", {{ImGuiKey_End}, {ImGuiKey_Enter}}, 2},
        {"Home", {{ImGuiKey_Home}, {ImGuiKey_Enter}}, 0},
        {"several presses in one frame, in order",
         {{ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_Enter}},
         1},
        {"Escape closes without a choice", {{ImGuiKey_DownArrow, ImGuiKey_Escape}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chosen.reset();
        open();
        for (const auto& presses : c.frames) frame(keys(presses));
        frame();
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(popup(), nullptr) << "closed after the choice";
    }

    // Without a selected entry, Down starts at the first and Up at the last.
    entries[1].selected = false;
    open();
    frame(keys({ImGuiKey_UpArrow, ImGuiKey_Enter}));
    EXPECT_EQ(chosen, 2u);
}

TEST_F(Menus, ThePointerAndTheKeysShareOneCurrentEntry) {
    open();
    ImGuiWindow* menu = popup();
    // The pointer moves onto "beta": it is current; Down goes on from it.
    const ImRect beta =
        testing::item_rect(menu, (testing::IdPath(menu) / 1 / "##tl-menu-entry").id(), [this] { frame(); });
    ASSERT_GT(beta.GetWidth(), 0.0f);
    headless.mouse(beta.GetCenter(), false);
    frame();
    frame(keys({ImGuiKey_DownArrow}));
    // Only the keys' entry is highlighted, not the one under the resting pointer.
    const ImU32 hover = ImGui::GetColorU32(ImGuiCol_HeaderHovered);
    EXPECT_EQ(testing::window_vertices_of_color(popup(), hover), 4);
    frame(keys({ImGuiKey_Enter}));
    EXPECT_EQ(chosen, 2u);
}

TEST_F(Menus, PopupOpensBelowItsFaceOrAboveAndStaysInsideWithLongEntriesCut) {
    set_entries({"short", "/very/long/" + std::string(150, 'd') + "/file-name-end.json"});
    entries[1].cut = TextCut::Middle;
    open();
    ImGuiWindow* menu = popup();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->Pos.x, face_at.x) << "aligned with the face";
    EXPECT_GE(menu->Pos.y, face_at.y + ImGui::GetFrameHeight()) << "below the face";
    EXPECT_GE(menu->Size.x, 120.0f) << "at least as wide as the face";
    EXPECT_LE(menu->Pos.x + menu->Size.x, 600.0f) << "inside the window";
    frame(keys({ImGuiKey_Escape}));

    // At the bottom of the window it opens above the face.
    face_at = ImVec2(300.0f, 370.0f);
    open();
    menu = popup();
    EXPECT_LE(menu->Pos.y + menu->Size.y, face_at.y);
    EXPECT_GE(menu->Pos.y, 0.0f);
}

TEST_F(Menus, TheCurrentEntrysFrameShowsWholeInsideTheMenu) {
    open();
    frame(keys({ImGuiKey_DownArrow}));
    ImGuiWindow* menu = popup();
    ASSERT_NE(menu, nullptr);
    // The accent frame of the keys' entry, and the clip rectangle each of
    // its vertices is drawn with: a stroke outside it would not show.
    const ImU32 accent = theme::color_u32(theme::palette::accent);
    const ImDrawList* list = menu->DrawList;
    float left = FLT_MAX;
    float right = -FLT_MAX;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
        for (unsigned k = cmd.IdxOffset; k < cmd.IdxOffset + cmd.ElemCount; ++k) {
            const ImDrawVert& v =
                list->VtxBuffer[static_cast<int>(list->IdxBuffer[static_cast<int>(k)] + cmd.VtxOffset)];
            if (v.col != accent) continue;
            EXPECT_GE(v.pos.x, cmd.ClipRect.x) << "left edge clipped";
            EXPECT_LE(v.pos.x, cmd.ClipRect.z) << "right edge clipped";
            EXPECT_GE(v.pos.y, cmd.ClipRect.y);
            EXPECT_LE(v.pos.y, cmd.ClipRect.w);
            left = std::min(left, v.pos.x);
            right = std::max(right, v.pos.x);
        }
    }
    ASSERT_LT(left, right) << "the current entry is framed";
    // Still as wide as the menu's inner area, the text inside the frame.
    EXPECT_LE(left, menu->InnerClipRect.Min.x + 1.0f);
    EXPECT_GE(right, menu->InnerClipRect.Max.x - 1.0f);
}

}  // namespace
}  // namespace tl::app::widgets
