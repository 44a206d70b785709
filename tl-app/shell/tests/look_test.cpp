// The finish of the window with the program's fonts, at 900 and 1600
// points and 85 to 130 %: framed controls on whole pixels, page headings
// shown whole, one baseline in the diff detail, columns and windows inside
// the window, a tab strip of fixed height, side bar tooltips beside their
// entries, the selection's colours and evenly padded menus.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "shell_fixture.hpp"
#include "theme/icons.hpp"
#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "tl/app/pages/diff_page_state.hpp"

namespace tl::app::shell {

using core::IndentStyle;
using i18n::Locale;
using theme::Icon;

namespace {

// Decodes UTF-8 one code point at a time and drops spaces, so the result lines up index for index
// with the drawn glyphs. For example "- 1" becomes U"-1", which has two characters.
std::u32string to_u32(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = unicode::next_char(text, pos);
        if (c != U' ') out.push_back(c);  // blanks draw nothing
    }
    return out;
}

// Packs a theme colour the way ImGui stores vertex and glyph colours, so it can be compared with
// them exactly.
ImU32 packed(theme::Rgb rgb) { return ImGui::ColorConvertFloat4ToU32(theme::to_vec(rgb)); }

// Allows 0.01 of slack for float error: 12.004 passes as a whole pixel, and 12.5 does not.
bool whole_pixel(float v) { return std::fabs(v - std::round(v)) < 0.01f; }

struct Size {
    float width;
    float height;
};

// Each test drives the shell through ShellFixture's frames and then reads back what the frames
// drew: glyphs, vertices and ImGui windows.
class Look : public ShellFixture {
protected:
    // A fresh application at a size and a font scale, in the light theme.
    void open(Size size, float scale, Locale locale = Locale::EnUs) {
        // Dropping the app and clearing the shell state keeps anything from an earlier pass of a
        // test's loop out of the next one.
        app.reset();
        state = ShellState{};
        set_size(size.width, size.height);
        // Sets the light style before start, so the first frame already uses it.
        ImGui::GetStyle() = theme::make_style(false);
        start();
        use_program_fonts(scale);
        app->set_locale(locale);
    }

    // The glyphs of the first drawing of `text` in a window (none when it
    // is not drawn).
    std::vector<DrawnGlyph> run_of(const char* window, std::string_view text) const {
        // Plain substring search over glyph characters, with the blanks already removed from
        // `wanted`.
        const std::u32string wanted = to_u32(text);
        const std::vector<DrawnGlyph> all = glyphs(window);
        // Returns only the first match. An empty `text` matches at 0 and gives an empty run, so it
        // counts as not drawn.
        for (std::size_t i = 0; i + wanted.size() <= all.size(); ++i) {
            bool match = true;
            for (std::size_t k = 0; k < wanted.size() && match; ++k) match = all[i + k].c == wanted[k];
            if (match)
                return {all.begin() + static_cast<std::ptrdiff_t>(i),
                        all.begin() + static_cast<std::ptrdiff_t>(i + wanted.size())};
        }
        return {};
    }
    std::optional<ImVec2> at(const char* window, std::string_view text) const {
        const std::vector<DrawnGlyph> run = run_of(window, text);
        if (run.empty()) return std::nullopt;
        // Moves 2 right and 4 down from the first glyph's top-left corner, to a point inside the
        // glyph that is used as a click or hover target.
        return ImVec2(run[0].pos.x + 2, run[0].pos.y + 4);
    }
    // Whether `text` is drawn whole: all of it, not followed by "…".
    bool shown_whole(const char* window, std::string_view text) const {
        const std::u32string wanted = to_u32(text);
        const std::vector<DrawnGlyph> all = glyphs(window);
        const std::vector<DrawnGlyph> run = run_of(window, text);
        if (run.empty()) return false;
        // Finds the run's last glyph in the full list by its position, then looks at the glyph
        // drawn after it. If that glyph is the last one drawn, the loop ends without a match and
        // the text counts as whole.
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            if (all[i].pos.x == run.back().pos.x && all[i].pos.y == run.back().pos.y) return all[i + 1].c != U'\u2026';
        }
        return true;
    }
    // An active window whose name holds `part`.
    static ImGuiWindow* window_named(std::string_view part) {
        // Walks ImGui's window list in its own order and returns the first active match, so a
        // shorter `part` may pick an earlier window.
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
            if (w->Active && std::string_view(w->Name).find(part) != std::string_view::npos) return w;
        }
        return nullptr;
    }

    // A diff tab whose two documents differ in three places.
    void diff_tab() {
        // Left and right differ at "a" (1 vs 2), at "b" (the array loses an element) and at
        // "items" (an array vs a string).
        app->open_tool(ToolKind::Diff);
        app->set_tab_input(tab(), R"({"a":1,"b":[1,2],"items":[1,2,3]})");
        set_diff_right_text(tab().diff, R"({"a":2,"b":[1],"items":"array"})");
        settle_layout();
    }
    void jsonpath_tab() {
        app->open_tool(ToolKind::JsonPath);
        app->set_tab_input(tab(), R"({"a":[1,2,3]})");
        // The query selects the three elements of "a", which is the count checked after a run.
        tab().jsonpath.query = "$.a[*]";
        validate();
        // ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(tab().document);
        settle_layout();
    }
    bool contains_cut_sign() const {
        // Looks for "…" anywhere in the tab strip, whichever tab it belongs to.
        for (const DrawnGlyph& g : glyphs(kTabStripWindow)) {
            if (g.c == U'\u2026') return true;
        }
        return false;
    }
    // The run and compare buttons show the same icon.
    std::string run_icon() const { return theme::icon_text(Icon::Run); }
};

TEST_F(Look, FramedControlsStandOnWholePixels) {
    // Two sizes times three scales gives six layouts, and each is rebuilt from scratch by open.
    for (const Size size : {Size{900, 600}, Size{1600, 1000}}) {
        for (const float scale : {0.85f, 1.0f, 1.3f}) {
            SCOPED_TRACE(testing::Message() << size.width << " " << scale);
            open(size, scale);
            // The face of each button is a filled box in the surface colour.
            const ImU32 face = packed(theme::palette::surface.light);
            const auto expect_faces_on_pixels = [&](const char* page) {
                const ImDrawList* list = window(kCentralWindow)->DrawList;
                int faces = 0;
                // Counts only the vertices whose colour is exactly the surface colour. Four
                // vertices, one filled quad, is the least accepted per page.
                for (const ImDrawVert& v : list->VtxBuffer) {
                    if (v.col != face) continue;
                    ++faces;
                    EXPECT_TRUE(whole_pixel(v.pos.x) && whole_pixel(v.pos.y))
                        << page << " " << v.pos.x << "," << v.pos.y;
                }
                EXPECT_GE(faces, 4) << page;
            };
            diff_tab();
            // The diff page is checked after a compare, so the listed differences are laid out
            // too.
            click(at(kCentralWindow, run_icon()));
            settle_layout();
            ASSERT_FALSE(tab().diff.differences.empty());
            expect_faces_on_pixels("diff");
            jsonpath_tab();
            expect_faces_on_pixels("jsonpath");
        }
    }
}

TEST_F(Look, HeadingsStayWholeAndAClickMovesNothing) {
    for (const Locale locale : {Locale::EnUs, Locale::ZhCn, Locale::ZhTw}) {
        // Runs the whole check for each locale, because headings change width with the language.
        SCOPED_TRACE(static_cast<int>(locale));
        open({900, 600}, 1.3f, locale);
        diff_tab();
        const std::string diff_title = tab().title;
        EXPECT_TRUE(shown_whole(kCentralWindow, diff_title)) << drawn_text(kCentralWindow);
        const std::optional<ImVec2> compare = at(kCentralWindow, run_icon());
        const std::optional<ImVec2> heading = at(kCentralWindow, diff_title);
        click(compare);
        settle_layout();
        ASSERT_EQ(tab().diff.differences.size(), 3u);
        EXPECT_TRUE(shown_whole(kCentralWindow, diff_title)) << drawn_text(kCentralWindow);
        // The compare button must not move when the differences appear. For the heading only x is
        // compared.
        EXPECT_EQ(at(kCentralWindow, run_icon())->x, compare->x);
        EXPECT_EQ(at(kCentralWindow, run_icon())->y, compare->y);
        EXPECT_EQ(at(kCentralWindow, diff_title)->x, heading->x);
        // Every control of the toolbar is in the page.
        const ImGuiWindow* central = window(kCentralWindow);
        // Every glyph of the copy icon must end at or before the central window's right edge.
        for (const DrawnGlyph& g : run_of(kCentralWindow, theme::icon_text(Icon::Copy))) {
            EXPECT_LE(g.max.x, central->Pos.x + central->Size.x);
        }

        jsonpath_tab();
        const std::string query_title = tab().title;
        EXPECT_TRUE(shown_whole(kCentralWindow, query_title)) << drawn_text(kCentralWindow);
        const std::optional<ImVec2> run = at(kCentralWindow, run_icon());
        click(run);
        settle_layout();
        ASSERT_EQ(tab().jsonpath.results.size(), 3u);
        EXPECT_TRUE(shown_whole(kCentralWindow, query_title)) << drawn_text(kCentralWindow);
        EXPECT_EQ(at(kCentralWindow, run_icon())->x, run->x);
        EXPECT_EQ(at(kCentralWindow, run_icon())->y, run->y);
    }
}

TEST_F(Look, TheDiffDetailSitsOnOneBaseline) {
    for (const float scale : {0.85f, 1.0f, 1.3f}) {
        SCOPED_TRACE(scale);
        open({1600, 1000}, scale);
        diff_tab();
        click(at(kCentralWindow, run_icon()));
        settle_layout();
        // "Path a" in the small style beside "- 1" and "+ 2" in monospace:
        // the bottoms of P, 1 and 2 (none has a descender) on one row.
        const std::vector<DrawnGlyph> path = run_of(kCentralWindow, "Path a");
        const std::vector<DrawnGlyph> before = run_of(kCentralWindow, "- 1");
        const std::vector<DrawnGlyph> after = run_of(kCentralWindow, "+ 2");
        ASSERT_FALSE(path.empty() || before.empty() || after.empty()) << drawn_text(kCentralWindow);
        // The glyph bottoms may differ by at most one pixel at each font scale.
        EXPECT_NEAR(path[0].max.y, before[1].max.y, 1.0f);
        EXPECT_NEAR(path[0].max.y, after[1].max.y, 1.0f);
    }
}

// Three sizes times two font scales, each opened fresh.
TEST_F(Look, ColumnsAndWindowsStayInsideTheWindow) {
    for (const Size size : {Size{900, 600}, Size{1280, 800}, Size{1600, 1000}}) {
        for (const float scale : {1.0f, 1.3f}) {
            SCOPED_TRACE(testing::Message() << size.width << " " << scale);
            open(size, scale);
            const auto expect_inside = [&](std::string_view part) {
                const ImGuiWindow* central = window(kCentralWindow);
                const ImGuiWindow* column = window_named(part);
                // ASSERT inside the lambda returns only from the lambda, so the later parts are
                // still checked.
                ASSERT_NE(column, nullptr) << part;
                // The right edge must stay within the central window's margin. The 0.01 absorbs
                // float error.
                EXPECT_LE(column->Pos.x + column->Size.x, central->Pos.x + central->Size.x - kCentralMargin + 0.01f)
                    << part;
            };
            diff_tab();
            // The trailing "-" matches both child windows whose names continue after the prefix.
            expect_inside("/tl-diff-right-");
            expect_inside("/tl-diff-right-scroll");
            jsonpath_tab();
            expect_inside("/tl-jsonpath-results-");
            // The small windows keep clear of the edges and the status bar.
            app->shell.about_open = app->shell.settings_open = app->shell.shortcuts_open = true;
            settle_layout();
            const float status_top = window(kStatusBarWindow)->Pos.y;
            for (const char* title : {"About", "Settings", "Shortcuts"}) {
                const ImGuiWindow* w = window(title);
                ASSERT_NE(w, nullptr) << title;
                EXPECT_GT(w->Pos.x, 0.0f) << title;
                EXPECT_GT(w->Pos.y, 0.0f) << title;
                EXPECT_LT(w->Pos.x + w->Size.x, size.width) << title;
                // The bottom edge is compared with the status bar's top, not with the window
                // height.
                EXPECT_LT(w->Pos.y + w->Size.y, status_top) << title;
            }
        }
    }
}

TEST_F(Look, TheTabStripKeepsItsHeightAndMarksACutEdge) {
    open({900, 600}, 1.3f);
    settle_layout();
    const float height = window(kTabStripWindow)->Size.y;
    EXPECT_FALSE(contains_cut_sign());
    // Six more tabs after the starting one gives seven, so index 6 is "Document 5".
    for (int i = 0; i < 6; ++i) {
        app->tabs.open(ToolKind::Parse, "Document " + std::to_string(i), IndentStyle::TwoSpaces, false);
    }
    app->tabs.activate(6);
    settle_layout();
    // The strip's height must stay the same after it overflows.
    EXPECT_EQ(window(kTabStripWindow)->Size.y, height);
    const ImGuiWindow* row = window_named("tl-tab-row");
    ASSERT_NE(row, nullptr);
    // The row has scrolled to the right without showing a horizontal scrollbar.
    EXPECT_FALSE(row->ScrollbarX);
    EXPECT_GT(row->Scroll.x, 0.0f);
    // The newest tab, active, is in view; the first is cut at the left
    // edge, where the sign of a cut edge covers it.
    const std::vector<DrawnGlyph> last = run_of(kTabStripWindow, "Document 5");
    ASSERT_FALSE(last.empty());
    // clip.z is the right edge of the clip rectangle, so the active tab's last glyph is fully
    // visible.
    EXPECT_LE(last.back().max.x, last.back().clip.z);
    EXPECT_TRUE(contains_cut_sign());
}

TEST_F(Look, SideBarTooltipsStandBesideTheirEntry) {
    for (const Size size : {Size{900, 600}, Size{1600, 1000}}) {
        SCOPED_TRACE(size.width);
        open(size, 1.3f);
        settle_layout();
        ImGuiIO& io = ImGui::GetIO();
        // Dereferences without a check, because the entry is expected to be drawn.
        io.MousePos = *at(kSideBarWindow, "JSON Diff");
        frame();
        // Three frames of 0.3 s let the pointer rest for 0.9 s, then the normal frame time comes
        // back.
        io.DeltaTime = 0.3f;
        for (int i = 0; i < 3; ++i) frame();
        io.DeltaTime = 1.0f / 60.0f;
        frame();
        // ImGui gives its first tooltip window this name.
        const ImGuiWindow* tip = window_named("##Tooltip_00");
        ASSERT_NE(tip, nullptr);
        const ImRect box(tip->Pos, ImVec2(tip->Pos.x + tip->Size.x, tip->Pos.y + tip->Size.y));
        // Inside the window, covering neither its entry nor the next.
        EXPECT_GE(box.Min.x, 0.0f);
        EXPECT_LE(box.Max.x, size.width);
        for (const char* entry : {"JSON Diff", "JSONPath Query", "JSON5 Converter"}) {
            for (const DrawnGlyph& g : run_of(kSideBarWindow, entry)) {
                // Every glyph of the hovered entry and of its neighbours must stay uncovered.
                EXPECT_FALSE(box.Overlaps(ImRect(g.pos, g.max))) << entry;
            }
        }
    }
}

TEST_F(Look, SelectedItemsLieOnTheAccentWithWhiteText) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        open({1600, 1000}, 1.0f);
        // Replaces the light style that open set, so both themes are checked on the same layout.
        ImGui::GetStyle() = theme::make_style(dark);
        app->tabs.open(ToolKind::Parse, "Second", IndentStyle::TwoSpaces, false);
        settle_layout();
        const ImU32 accent = packed(theme::palette::accent.pick(dark));
        const ImU32 white = packed(theme::palette::selection_stroke.pick(dark));
        for (const auto& [panel, text] :
             {std::pair{kTabStripWindow, "Second"}, std::pair{kSideBarWindow, "JSON Parse"}}) {
            SCOPED_TRACE(panel);
            // At least one vertex in the accent colour shows that a selection background was
            // drawn.
            EXPECT_GT(vertices_of(panel, accent), 0);
            const std::vector<DrawnGlyph> run = run_of(panel, text);
            ASSERT_FALSE(run.empty());
            for (const DrawnGlyph& g : run) EXPECT_EQ(g.col, white);
        }
        // The entries that are not selected keep the text colour.
        for (const DrawnGlyph& g : run_of(kSideBarWindow, "JSON Diff")) {
            EXPECT_EQ(g.col, packed(theme::palette::text.pick(dark)));
        }
    }
}

TEST_F(Look, MenusArePaddedEvenly) {
    open({1600, 1000}, 1.3f);
    settle_layout();
    // Escape closes each menu before the next click, so popup() refers to the menu just opened.
    for (const char* face : {"System", "English"}) {
        click(at(kTopBarWindow, face));
        const ImGuiWindow* menu = window(popup());
        ASSERT_NE(menu, nullptr) << face;
        // The padding is compared across axes, not against a fixed value.
        EXPECT_EQ(menu->WindowPadding.x, menu->WindowPadding.y) << face;
        press_key(ImGuiKey_Escape);
    }
}

}  // namespace
}  // namespace tl::app::shell
