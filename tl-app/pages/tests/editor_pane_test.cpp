// The editor pane drawn headless: the three size classes, validation once
// per edited frame, and the search bar's focus rules.
#include "app_fakes.hpp"
#include "pages/editor_pane/code_editor_slot.hpp"
#include "pages/editor_pane/editor_pane.hpp"
#include "theme/theme.hpp"
#include "tl/app/search/search_actions.hpp"
#include "tl/base/unicode.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/text_edit/text_edit.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {
namespace {

class EditorPane : public AppFixture, public widgets::testing::Headless {
protected:
    void SetUp() override {
        start();
        // Every search of these short texts answers in the frame that asks.
        app->searches.frame_wait = std::chrono::seconds(30);
    }
    std::function<void()> pane() {
        return [this] { editor_ui(*app, tab(), ui); };
    }
    void click(ImVec2 at) {
        press(at, pane());
        release(pane());
    }
    void type(std::string_view text) {
        std::u32string typed;
        for (std::size_t pos = 0; pos < text.size();) typed.push_back(unicode::next_char(text, pos));
        fields.begin_frame(typed);
        frame(pane());
    }
    // Key presses as the window queues them, all in one frame.
    void keys(std::vector<widgets::TextInput> presses) {
        fields.begin_frame(std::move(presses));
        frame(pane());
    }
    // The editor's selection as its state holds it.
    std::pair<std::size_t, std::size_t> editor_selection() {
        return widgets::selected_range(fields.store(), code_editor_id(tab().id));
    }
    // The search bar's first row (field, match case, regex, close) and the
    // row below the counter, replace mode on (field, replace, replace all).
    std::vector<ImVec2> first_row() { return items_along(6 + ImGui::GetFrameHeight() / 2, pane()); }
    std::vector<ImVec2> replace_row() {
        const float frame_height = ImGui::GetFrameHeight();
        const float spacing = ImGui::GetStyle().ItemSpacing.y;
        return items_along(6 + 2 * (frame_height + spacing) + frame_height / 2, pane());
    }
    widgets::TextFields fields;
    widgets::UiContext ui{fields};
};

TEST_F(EditorPane, OversizedTextShowsItsSizeInTheErrorColour) {
    app->set_tab_input(tab(), std::string(kMaxStoredTextBytes + 1, ' '));
    ASSERT_EQ(tab().size_mode, TextSizeMode::Oversized);
    tab().search.open = true;
    tab().search.search_text = "x";
    const std::string text = frame_text(pane());
    EXPECT_NE(text.find(app->texts.tr("desktop.editor.oversized", {{"size", "64.00 MB"}})), std::string::npos);
    EXPECT_NE(text.find(app->texts.tr("desktop.editor.noMatch")), std::string::npos);
    const theme::Rgb red = theme::palette::error.pick(theme::dark_style_in_use());
    EXPECT_GT(widgets::testing::vertices_of_color(frame(pane()), IM_COL32(red.r, red.g, red.b, 255)), 40);
    // No editor: nothing along the notice's line takes a click.
    tab().search.open = false;
    EXPECT_TRUE(items_along(6, pane()).empty());
}

TEST_F(EditorPane, LargeTextIsReadOnlyWithItsBanner) {
    std::string text;
    while (text.size() <= kLargeTextBytes) text += "[1, 2, 3],\r\n";
    app->set_tab_input(tab(), text);
    ASSERT_EQ(tab().size_mode, TextSizeMode::Large);
    const std::string drawn = frame_text(pane());
    EXPECT_NE(drawn.find(app->texts.tr("desktop.editor.readOnly")), std::string::npos);
    EXPECT_NE(drawn.find(app->texts.tr("desktop.editor.virtualized")), std::string::npos);
    // The rows are the large-text view's, indexed for this text.
    EXPECT_NE(window_named("tl-large-text"), nullptr);
    EXPECT_EQ(tab().input_lines.version, tab().generation);
    EXPECT_EQ(tab().input_lines.starts.size(), text.size() / 12 + 1);
}

TEST_F(EditorPane, AnEditedFrameSchedulesOneValidation) {
    frame(pane());
    click(ImVec2(200, 100));  // into the editor
    const std::uint64_t generation = tab().generation;
    type("[");
    EXPECT_EQ(tab().input.str(), "[");
    EXPECT_EQ(tab().generation, generation + 1);
    EXPECT_TRUE(tab().changed);
    EXPECT_EQ(tab().status.kind, JobStatus::Kind::Scheduled);
    frame(pane());  // no edit, no validation
    EXPECT_EQ(tab().generation, generation + 1);
}

TEST_F(EditorPane, TypingASearchKeepsFocusNextMovesIt) {
    app->set_tab_input(tab(), "abc xbc abc");
    tab().search.open = true;
    frame(pane());
    const auto first_row = items_along(6 + ImGui::GetFrameHeight() / 2, pane());
    ASSERT_GE(first_row.size(), 4u);  // search field, two boxes, close
    click(first_row[0]);
    type("b");
    type("c");  // the second key still goes to the search field
    EXPECT_EQ(tab().search.search_text.str(), "bc");
    EXPECT_EQ(tab().input.str(), "abc xbc abc");
    EXPECT_EQ(tab().search.current_match, 0u);

    // Next: the second match, selected in a focused editor, so typing
    // replaces it.
    const auto counter_row = items_along(6 + ImGui::GetFrameHeight() * 1.5f + 4, pane());
    ASSERT_EQ(counter_row.size(), 2u);  // previous, next
    click(counter_row[1]);
    EXPECT_EQ(tab().search.current_match, 1u);
    frame(pane());
    type("Z");
    EXPECT_EQ(tab().input.str(), "abc xZ abc");
}

TEST_F(EditorPane, APastedSearchTextIsTheListsWithoutACopy) {
    // Megabytes pasted into the search field: the field's buffer is the
    // pasted bytes, the list and its search read that very buffer, and
    // frames after it neither copy nor compare it.
    app->set_tab_input(tab(), "abc xbc abc");
    tab().search.open = true;
    frame(pane());
    click(first_row()[0]);
    std::string pasted(2u << 20, 'b');
    ImGui::SetClipboardText(pasted.c_str());
    keys({widgets::TextInput::press(ImGuiKey_V, true)});
    frame(pane());
    const SharedText field = tab().search.search_text.share();
    EXPECT_EQ(*field, pasted);
    EXPECT_EQ(tab().search.matches.search_text, field);
    EXPECT_TRUE(tab().search.matches.complete);
    EXPECT_FALSE(tab().search.matches.pattern);  // a literal copy is not kept
    frame(pane());
    EXPECT_EQ(tab().search.search_text.share(), field);
    // Typing on copies it once (the list still reads the old one) and the
    // list follows; a text the owner assigns anew is the field's at once.
    type("c");
    EXPECT_EQ(tab().search.search_text.str(), pasted + "c");
    EXPECT_EQ(*field, pasted);
    EXPECT_EQ(tab().search.matches.search_text, tab().search.search_text.share());
    tab().search.search_text = "bc";
    frame(pane());
    type("x");
    EXPECT_EQ(tab().search.search_text.str(), "bcx");
}

TEST_F(EditorPane, FindAndReplacePutTheKeyboardIntoTheSearchFieldWithItsTextSelected) {
    app->set_tab_input(tab(), "abc xbc abc");
    for (Command command : {Command::Find, Command::Replace}) {
        SCOPED_TRACE(static_cast<int>(command));
        tab().search.search_text = "old";
        tab().search.replace_text = "with";
        frame(pane());
        execute_command(*app, command);
        frame(pane());
        type("xb");  // replaces the selected "old"
        EXPECT_EQ(tab().search.search_text.str(), "xb");
        EXPECT_EQ(tab().search.replace_text, command == Command::Find ? "" : "with");
        EXPECT_EQ(tab().input.str(), "abc xbc abc");
    }
}

TEST_F(EditorPane, ReplaceButtonsNeedAMatch) {
    app->set_tab_input(tab(), "one two");
    tab().search.open = true;
    tab().search.replace_mode = true;
    tab().search.search_text = "o";
    tab().search.replace_text = "0";
    frame(pane());
    // Rows of the bar: fields and buttons are one frame high, the counter
    // without matches one text line.
    const float frame_height = ImGui::GetFrameHeight();
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float first = 6;
    const float with_counter = first + 2 * (frame_height + spacing) + frame_height / 2;
    const auto replace_row = items_along(with_counter, pane());
    ASSERT_EQ(replace_row.size(), 3u);  // field, replace, replace all

    // No match: the counter says so and the buttons take no click.
    tab().search.search_text = "(";
    tab().search.regex = true;
    const std::string text = frame_text(pane());
    EXPECT_NE(text.find(app->texts.tr("desktop.editor.noMatch")), std::string::npos);
    const float without_counter =
        first + frame_height + spacing + ImGui::GetTextLineHeight() + spacing + frame_height / 2;
    click(ImVec2(replace_row[2].x, without_counter));
    EXPECT_EQ(tab().input.str(), "one two");

    tab().search.search_text = "o";
    tab().search.regex = false;
    frame(pane());
    click(replace_row[2]);
    EXPECT_EQ(tab().input.str(), "0ne tw0");
}

TEST_F(EditorPane, ReplaceAllIsOneUndoStepOfTheEditor) {
    app->set_tab_input(tab(), "[1, 2, 3]");
    frame(pane());
    click(ImVec2(300, 300));  // into the editor, below the text
    type("44");               // history before the replacement
    tab().search.open = true;
    tab().search.replace_mode = true;
    tab().search.regex = true;
    tab().search.search_text = "\\d";
    tab().search.replace_text = "x";
    frame(pane());
    const auto row = replace_row();
    ASSERT_EQ(row.size(), 3u);
    const SharedText before = tab().input.share();
    click(row[2]);
    EXPECT_EQ(tab().input.str(), "[x, x, x]xx");
    // Undo restores the text byte for byte, the very buffer the step kept
    // rather than a copy; the typing before stays undoable.
    click(ImVec2(300, 300));
    keys({widgets::TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(tab().input.str(), "[1, 2, 3]44");
    EXPECT_EQ(tab().input.share(), before);
    keys({widgets::TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(tab().input.str(), "[1, 2, 3]");
    keys({widgets::TextInput::press(ImGuiKey_Y, true), widgets::TextInput::press(ImGuiKey_Y, true)});
    EXPECT_EQ(tab().input.str(), "[x, x, x]xx");
    // Replace one is a step of its own as well.
    tab().search.search_text = "x";
    tab().search.regex = false;
    tab().search.replace_text = "7";
    frame(pane());
    click(row[1]);
    EXPECT_EQ(tab().input.str(), "[7, x, x]xx");
    click(ImVec2(300, 300));
    keys({widgets::TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(tab().input.str(), "[x, x, x]xx");
}

TEST_F(EditorPane, TickingAnOptionSelectsTheMatchOfTheNewList) {
    app->set_tab_input(tab(), "abc a.c");
    tab().search.open = true;
    tab().search.regex = true;
    frame(pane());
    click(first_row()[0]);
    type("a.c");
    EXPECT_EQ(editor_selection(), (std::pair<std::size_t, std::size_t>{0, 3}));
    const auto row = first_row();
    ASSERT_GE(row.size(), 4u);
    click(row[2]);  // regex off: the literal "a.c"
    ASSERT_FALSE(tab().search.regex);
    frame(pane());
    EXPECT_EQ(editor_selection(), (std::pair<std::size_t, std::size_t>{4, 7}));
    click(row[1]);  // match case on: the same list, its first match again
    frame(pane());
    EXPECT_EQ(editor_selection(), (std::pair<std::size_t, std::size_t>{4, 7}));
}

TEST_F(EditorPane, EnterInTheSearchFieldStepsOnShiftEnterBack) {
    app->set_tab_input(tab(), "ab ab ab ab");
    tab().search.open = true;
    frame(pane());
    click(first_row()[0]);
    type("ab");
    EXPECT_EQ(tab().search.current_match, 0u);
    keys({widgets::TextInput::press(ImGuiKey_Enter), widgets::TextInput::press(ImGuiKey_Enter)});
    EXPECT_EQ(tab().search.current_match, 2u);
    frame(pane());
    EXPECT_EQ(editor_selection(), (std::pair<std::size_t, std::size_t>{6, 8}));
    keys({widgets::TextInput::press(ImGuiKey_Enter, false, true),
          widgets::TextInput::press(ImGuiKey_Enter, false, true),
          widgets::TextInput::press(ImGuiKey_Enter, false, true)});
    EXPECT_EQ(tab().search.current_match, 3u);  // back past the first: the last
    // The keyboard stayed in the search field.
    type("x");
    EXPECT_EQ(tab().search.search_text.str(), "abx");
    EXPECT_EQ(tab().input.str(), "ab ab ab ab");
}

TEST_F(EditorPane, APastePastTheLargeThresholdMovesToTheReadOnlyView) {
    app->set_tab_input(tab(), "[]");
    frame(pane());
    click(ImVec2(300, 300));
    const std::string pasted(kLargeTextBytes, ' ');
    ImGui::SetClipboardText(pasted.c_str());
    keys({widgets::TextInput::press(ImGuiKey_V, true)});
    EXPECT_EQ(tab().input.size(), kLargeTextBytes + 2);
    EXPECT_EQ(tab().size_mode, TextSizeMode::Large);
    EXPECT_FALSE(fields.store().contains(code_editor_id(tab().id)));
    const std::string drawn = frame_text(pane());
    EXPECT_NE(drawn.find(app->texts.tr("desktop.editor.readOnly")), std::string::npos);
}

TEST_F(EditorPane, APastePastWhatATabKeepsIsRefused) {
    app->set_tab_input(tab(), std::string(kLargeTextBytes - 10, ' '));
    frame(pane());
    click(ImVec2(300, 300));
    const std::string pasted(kMaxStoredTextBytes - kLargeTextBytes + 11, 'x');
    ImGui::SetClipboardText(pasted.c_str());
    keys({widgets::TextInput::press(ImGuiKey_V, true)});
    EXPECT_EQ(tab().input.size(), kLargeTextBytes - 10);
    EXPECT_EQ(tab().size_mode, TextSizeMode::Normal);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.oversizedRejected"));
}

TEST_F(EditorPane, TheSearchBarAsksForFramesUntilItsListIsDone) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::string(5000, ' ') + "needle ";
    app->set_tab_input(tab(), text);
    tab().search.open = true;
    tab().search.regex = true;
    tab().search.search_text = "needle|\\d{30}";  // no shortcut for the engine: every position is tried
    app->searches.frame_wait = std::chrono::microseconds(1);
    frame(pane());
    const int repaints = host.repaints;
    int frames = 0;
    while (!tab().search.matches.complete && frames++ < 10'000) frame(pane());
    EXPECT_EQ(tab().search.matches.ranges.size(), 400u);
    EXPECT_GT(frames, 1);
    // Every frame but the last asked for the next one.
    EXPECT_EQ(host.repaints - repaints, frames - 1);
}

}  // namespace
}  // namespace tl::app::pages
