// The text widget driven headless: typing, caret moves, selection, undo,
// clipboard, wrapping, scrolling, modes and per-id state, with input fed
// through ImGuiIO and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "widgets/tests/headless.hpp"
#include "widgets/text_edit/json_highlight.hpp"
#include "widgets/text_edit/state.hpp"
#include "widgets/text_edit/store_access.hpp"
#include "widgets/text_edit/text_edit.hpp"

namespace tl::app::widgets {
namespace {

using testing::Headless;

// Default font: 13 px rows, 7 px per character; frame padding 4 x 3, so the
// first character's cell starts at (4, 3).
constexpr float kAdvance = 7.0f;
constexpr float kRow = 13.0f;
const ImVec2 kOrigin(4.0f, 3.0f);

ImVec2 cell(int column, int row) {
    return ImVec2(kOrigin.x + kAdvance * static_cast<float>(column) + 1.0f,
                  kOrigin.y + kRow * static_cast<float>(row) + kRow * 0.5f);
}

struct Field {
    std::string text;
    TextEditOptions options;
    ImGuiID id = text_edit_id("field", 1);
    std::uint64_t version = 1;
    TextEditResult last;
};

class TextEdit : public ::testing::Test {
protected:
    TextEdit() {
        field.options.width = 400.0f;
        field.options.height = 200.0f;
    }

    // One frame drawing every field, with `input` as this frame's key
    // presses and characters, as the window system queued them.
    void frame(std::vector<TextInput> input = {}) {
        store.begin_frame(std::move(input));
        ui.frame([&] {
            for (Field* f : fields) f->last = text_edit(store, f->id, f->text, f->version, f->options);
        });
    }
    static std::vector<TextInput> chars(std::u32string_view typed) {
        std::vector<TextInput> input;
        for (char32_t c : typed) input.push_back(TextInput::typed(c));
        return input;
    }
    void type(std::u32string_view typed) { frame(chars(typed)); }
    void key(ImGuiKey k, bool ctrl = false, bool shift = false) { frame({TextInput::press(k, ctrl, shift)}); }
    void focus_field(Field& f) {
        focus(store, f.id);
        frame();
        ASSERT_TRUE(f.last.active);
    }
    void click(ImVec2 at, bool shift = false) {
        ui.mouse(at, true);
        ui.modifiers(false, shift);
        frame();
        ui.modifiers(false, false);
        ui.mouse(at, false);
        frame();
    }
    std::size_t caret() const { return field.last.caret; }
    std::pair<std::size_t, std::size_t> selection() const {
        return {field.last.selection_begin, field.last.selection_end};
    }

    Headless ui;
    TextEditStore store;
    Field field;
    std::vector<Field*> fields{&field};
};

TEST_F(TextEdit, AstralCharactersKeepTheirBytesAndMoveAsOne) {
    focus_field(field);
    type(U"😀𝄞中");
    EXPECT_EQ(field.text, "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E\xE4\xB8\xAD");
    EXPECT_TRUE(field.last.changed);
    EXPECT_EQ(caret(), 11u);
    struct Step {
        ImGuiKey key;
        std::string text;
        std::size_t caret;
    };
    const std::vector<Step> steps = {
        {ImGuiKey_LeftArrow, "😀𝄞中", 8}, {ImGuiKey_LeftArrow, "😀𝄞中", 4}, {ImGuiKey_RightArrow, "😀𝄞中", 8},
        {ImGuiKey_Backspace, "😀中", 4},  {ImGuiKey_Home, "😀中", 0},       {ImGuiKey_Delete, "中", 0},
        {ImGuiKey_End, "中", 3},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(field.text, s.text) << s.key;
        EXPECT_EQ(caret(), s.caret) << s.key;
    }
    // ImGui's own 16-bit queue is never read.
    ImGui::GetIO().AddInputCharacter('z');
    frame();
    EXPECT_EQ(field.text, "中");
}

TEST_F(TextEdit, MalformedBytesStayAndCountOnePerByte) {
    field.text = "a\xFF\xE4\xB8z";
    focus_field(field);
    key(ImGuiKey_End);
    for (std::size_t expected : {4u, 3u, 2u, 1u}) {
        key(ImGuiKey_LeftArrow);
        EXPECT_EQ(caret(), expected);
    }
    type(U"b");
    EXPECT_EQ(field.text, "ab\xFF\xE4\xB8z");
}

TEST_F(TextEdit, UndoAndRedoGoByWords) {
    focus_field(field);
    for (char32_t c : std::u32string(U"hello world")) type(std::u32string(1, c));
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "hello ");
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "");
    key(ImGuiKey_Y, true);
    EXPECT_EQ(field.text, "hello ");
    key(ImGuiKey_Z, true, true);
    EXPECT_EQ(field.text, "hello world");
    EXPECT_EQ(caret(), 11u);
    key(ImGuiKey_Backspace);
    key(ImGuiKey_Backspace);
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "hello world");
}

TEST_F(TextEdit, ASharedTextIsCopiedOnlyByAnEditAndWholeStepsKeepTheirBuffers) {
    // A text shared with a reader (a job, the search): frames without edits
    // leave the reader's buffer the text's; an edit copies it first.
    CowText text(std::string("[1, 2, 3]"));
    const ImGuiID id = text_edit_id("shared", 1);
    std::uint64_t version = 1;
    TextEditResult last;
    auto draw = [&](std::vector<TextInput> input = {}) {
        store.begin_frame(std::move(input));
        ui.frame([&] { last = text_edit(store, id, text, version, field.options); });
    };
    focus(store, id);
    draw();
    SharedText reader = text.share();
    draw();
    draw({TextInput::press(ImGuiKey_End)});
    EXPECT_EQ(text.share(), reader);
    draw(chars(U"4"));
    EXPECT_EQ(text.str(), "[1, 2, 3]4");
    EXPECT_EQ(*reader, "[1, 2, 3]");
    reader.reset();

    // A whole new text (a replace-all built elsewhere) is one undo step that
    // keeps the old buffer itself: undo and redo hand back the very buffers,
    // byte for byte, without a copy.
    const SharedText before = text.share();
    const SharedText replacement = make_shared_text("[x, x, x]4");
    replace_whole(store, id, text, version, replacement, 1, 7);
    EXPECT_EQ(text.share(), replacement);
    draw();
    EXPECT_EQ(last.caret, 8u);  // after the last replaced byte
    draw({TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(text.share(), before);
    EXPECT_EQ(text.str(), "[1, 2, 3]4");
    draw({TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(text.str(), "[1, 2, 3]");  // the typing before it
    draw({TextInput::press(ImGuiKey_Y, true), TextInput::press(ImGuiKey_Y, true)});
    EXPECT_EQ(text.share(), replacement);
    // Typing after it edits the new text; undo goes back through it all.
    draw(chars(U"!"));
    EXPECT_EQ(text.str(), "[x, x, x!]4");
    EXPECT_EQ(*replacement, "[x, x, x]4");
    for (int i = 0; i < 3; ++i) draw({TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(text.str(), "[1, 2, 3]");

    // A document pasted over the whole text is such a step too.
    std::string pasted(2u << 20, 'p');
    ImGui::SetClipboardText(pasted.c_str());
    draw({TextInput::press(ImGuiKey_A, true), TextInput::press(ImGuiKey_V, true)});
    EXPECT_EQ(text.str(), pasted);
    draw({TextInput::press(ImGuiKey_Z, true)});
    EXPECT_EQ(text.str(), "[1, 2, 3]");
    draw({TextInput::press(ImGuiKey_Y, true)});
    EXPECT_EQ(text.str(), pasted);
}

TEST_F(TextEdit, WrapsAtTheWidgetWidth) {
    // Ten characters fit a row: 8 of padding, 14 of scroll bar, 71 of text.
    field.options.width = 93.0f;
    field.text = "aaaa bbbb cccc";
    focus_field(field);
    key(ImGuiKey_End, true);
    key(ImGuiKey_UpArrow);
    EXPECT_EQ(caret(), 4u);  // row "aaaa bbbb " above "cccc"
    key(ImGuiKey_DownArrow);
    EXPECT_EQ(caret(), 14u);
    click(cell(2, 1));
    EXPECT_EQ(caret(), 12u);
    // A word longer than a row is cut inside.
    field.text = std::string(25, 'x');
    ++field.version;
    frame();
    key(ImGuiKey_Home, true);
    key(ImGuiKey_DownArrow);
    EXPECT_EQ(caret(), 10u);
}

TEST_F(TextEdit, SelectionByKeysAndMouse) {
    field.text =
        "\xF0\x9F\x98\x80"
        "ab alpha beta";
    focus_field(field);
    key(ImGuiKey_Home, true);
    key(ImGuiKey_RightArrow, false, true);
    key(ImGuiKey_RightArrow, false, true);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{0, 5}));
    key(ImGuiKey_LeftArrow, false, true);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{0, 4}));
    key(ImGuiKey_RightArrow, true, true);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{0, 6}));
    key(ImGuiKey_A, true);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{0, field.text.size()}));

    // The astral character is one box wide: column 1 is "a".
    click(cell(4, 0));
    EXPECT_EQ(caret(), 7u);
    click(cell(10, 0), true);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{7, 13}));
    // Double click: the word under the pointer.
    ui.mouse(cell(11, 0), true);
    frame();
    ui.mouse(cell(11, 0), false);
    frame();
    ui.mouse(cell(11, 0), true);
    frame();
    ui.mouse(cell(11, 0), false);
    frame();
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{13, 17}));
    // Drag.
    ui.mouse(cell(1, 0), true);
    frame();
    ui.mouse(cell(5, 0), true);
    frame();
    ui.mouse(cell(5, 0), false);
    frame();
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{4, 8}));
}

TEST_F(TextEdit, SelectedTextLiesInsideTheSelectionStroke) {
    field.options.colors.selection = IM_COL32(1, 2, 3, 80);
    field.options.colors.selection_stroke = IM_COL32(4, 5, 6, 255);
    field.text = "first line\nsecond";
    focus_field(field);
    EXPECT_FALSE(testing::drew_color(field.options.colors.selection_stroke));
    key(ImGuiKey_A, true);  // two rows selected: a box on each
    EXPECT_TRUE(testing::drew_color(field.options.colors.selection));
    EXPECT_TRUE(testing::drew_color(field.options.colors.selection_stroke));
    // A single line draws its selection the same way.
    Field line;
    line.id = text_edit_id("line", 1);
    line.text = "one line";
    line.options.mode = TextEditMode::SingleLine;
    line.options.colors = field.options.colors;
    fields = {&line};
    focus_field(line);
    key(ImGuiKey_A, true);
    EXPECT_TRUE(testing::drew_color(line.options.colors.selection_stroke));
}

TEST_F(TextEdit, ClipboardCopiesCutsAndPastesValidText) {
    field.text = "one two";
    focus_field(field);
    key(ImGuiKey_A, true);
    key(ImGuiKey_C, true);
    EXPECT_STREQ(ImGui::GetClipboardText(), "one two");
    key(ImGuiKey_End);
    key(ImGuiKey_LeftArrow, true, true);
    key(ImGuiKey_X, true);
    EXPECT_EQ(field.text, "one ");
    EXPECT_STREQ(ImGui::GetClipboardText(), "two");
    ImGui::SetClipboardText(
        "a\xFF"
        "b\n😀");
    key(ImGuiKey_V, true);
    EXPECT_EQ(field.text,
              "one a\xEF\xBF\xBD"
              "b\n😀");
    EXPECT_EQ(caret(), field.text.size());
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "one ");

    Field line;
    line.id = text_edit_id("line", 1);
    line.options.mode = TextEditMode::SingleLine;
    fields = {&line};
    focus_field(line);
    ImGui::SetClipboardText("x\r\ny");
    key(ImGuiKey_V, true);
    EXPECT_EQ(line.text, "x y");
    // A text without line breaks goes in as it came.
    ImGui::SetClipboardText("\tz\xF0\x9F\x98\x80");
    key(ImGuiKey_V, true);
    EXPECT_EQ(line.text, "x y\tz\xF0\x9F\x98\x80");
}

// A clipboard whose pastes arrive when the test says, as the window's does
// for a large text of another program.
class LateClipboard final : public TextClipboard {
public:
    bool copy(std::string_view text) override {
        if (!copies) return false;
        copied = std::string(text);
        return true;
    }
    void request_paste() override {
        ++requests;
        reply.reset();
    }
    std::optional<PastedText> take_paste() override { return std::exchange(reply, std::nullopt); }
    void cancel_paste() override {
        ++cancels;
        reply.reset();
    }
    void arrive(std::string text) { reply = PastedText{std::move(text)}; }

    bool copies = true;
    std::string copied;
    std::optional<PastedText> reply;
    int requests = 0;
    int cancels = 0;
};

TEST_F(TextEdit, APasteArrivingLaterGoesToTheCaretOfThatMoment) {
    LateClipboard clipboard;
    store.set_clipboard(&clipboard);
    field.text = "ab";
    focus_field(field);
    key(ImGuiKey_End);
    key(ImGuiKey_V, true);
    EXPECT_EQ(clipboard.requests, 1);
    EXPECT_EQ(field.text, "ab");
    // Typed while the text is on its way: the paste goes where the caret is
    // when it arrives, as one undo step.
    key(ImGuiKey_LeftArrow);
    type(U"x");
    EXPECT_EQ(field.text, "axb");
    clipboard.arrive("PASTE");
    frame();
    EXPECT_EQ(field.text, "axPASTEb");
    EXPECT_TRUE(field.last.changed);
    EXPECT_EQ(caret(), 7u);
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "axb");

    // Too large: refused, nothing changes.
    key(ImGuiKey_V, true);
    clipboard.reply = PastedText{{}, nullptr, true};
    frame();
    EXPECT_TRUE(field.last.refused);
    EXPECT_EQ(field.text, "axb");

    // Megabytes in place of the whole text become the text as they came,
    // without a copy.
    key(ImGuiKey_A, true);
    key(ImGuiKey_V, true);
    std::string document(9u << 20, ' ');
    document.front() = '[';
    document.back() = ']';
    const char* bytes = document.data();
    clipboard.arrive(std::move(document));
    frame();
    EXPECT_EQ(field.text.size(), 9u << 20);
    EXPECT_EQ(field.text.data(), bytes);
    EXPECT_EQ(caret(), field.text.size());
    key(ImGuiKey_Home, true);
    type(U"x");
    EXPECT_EQ(field.text.substr(0, 2), "x[");
    field.text = "axb";
    ++field.version;

    // Cut and copy go to the same clipboard; a cut the clipboard could not
    // take keeps its text.
    key(ImGuiKey_A, true);
    key(ImGuiKey_C, true);
    EXPECT_EQ(clipboard.copied, "axb");
    clipboard.copies = false;
    key(ImGuiKey_X, true);
    EXPECT_EQ(field.text, "axb");
    clipboard.copies = true;
    key(ImGuiKey_X, true);
    EXPECT_EQ(field.text, "");
}

TEST_F(TextEdit, APasteWhoseWidgetIsNoLongerDrawnIsDropped) {
    LateClipboard clipboard;
    store.set_clipboard(&clipboard);
    Field other;
    other.id = text_edit_id("field", 2);
    other.options = field.options;
    fields = {&field, &other};
    field.text = "one";
    focus_field(field);
    key(ImGuiKey_V, true);
    // Another tab is shown: the widget that asked is not drawn.
    fields = {&other};
    frame();
    EXPECT_EQ(clipboard.cancels, 0);
    frame();
    EXPECT_EQ(clipboard.cancels, 1);
    clipboard.arrive("late");
    fields = {&field, &other};
    focus_field(field);
    frame();
    EXPECT_EQ(field.text, "one");
    EXPECT_EQ(other.text, "");
    // Forgetting the widget drops its paste too.
    clipboard.reply.reset();
    key(ImGuiKey_V, true);
    store.forget(field.id);
    frame();
    EXPECT_EQ(clipboard.cancels, 2);
}

TEST_F(TextEdit, SelectRangeSelectsAndScrollsWithoutFocus) {
    for (int i = 0; i < 500; ++i) field.text += "line " + std::to_string(i) + "\n";
    frame();
    const std::size_t at = field.text.find("line 400");
    select_range(store, field.id, at, at + 8);
    frame();
    EXPECT_FALSE(field.last.active);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{at, at + 8}));
    EXPECT_EQ(caret(), at + 8);
    // The match is in view: a click on the row of its line lands on it.
    type(U"x");
    EXPECT_EQ(field.text.find("line 400x"), std::string::npos);
    bool found = false;
    for (int row = 0; row <= 14 && !found; ++row) {
        click(cell(0, row));
        found = caret() == at;
    }
    EXPECT_TRUE(found);

    // Offsets inside a character move to its start.
    field.text =
        "a\xF0\x9F\x98\x80"
        "b";
    ++field.version;
    select_range(store, field.id, 2, 99);
    frame();
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{1, 6}));
}

TEST_F(TextEdit, EachIdKeepsItsOwnCaretAndUndo) {
    Field other;
    other.id = text_edit_id("field", 2);
    other.options = field.options;
    fields = {&field, &other};
    EXPECT_NE(field.id, other.id);
    focus_field(field);
    type(U"abc");
    focus_field(other);
    frame();
    EXPECT_FALSE(field.last.active);
    type(U"xy");
    key(ImGuiKey_LeftArrow);
    EXPECT_EQ(field.text, "abc");
    EXPECT_EQ(other.text, "xy");
    EXPECT_EQ(field.last.caret, 3u);
    EXPECT_EQ(other.last.caret, 1u);
    focus_field(field);
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(other.text, "xy");

    store.forget(other.id);
    EXPECT_FALSE(store.contains(other.id));
    store.retain([](ImGuiID) { return false; });
    EXPECT_EQ(store.size(), 0u);
}

TEST_F(TextEdit, ANewTextVersionDropsUndoAndClampsTheCaret) {
    focus_field(field);
    type(U"a");
    key(ImGuiKey_Enter);
    type(U"bcdef");
    EXPECT_EQ(field.last.line_count, 2u);
    // Same length, other lines: the version tells the widget.
    field.text = "abc\nd\nef";
    ++field.version;
    frame();
    EXPECT_EQ(field.last.line_count, 3u);
    field.text = "\xE4\xB8\xAD";
    ++field.version;
    frame();
    EXPECT_EQ(caret(), 3u);
    key(ImGuiKey_Z, true);
    EXPECT_EQ(field.text, "\xE4\xB8\xAD");
}

TEST_F(TextEdit, SingleLineShowsItsHintAndSubmitsOnEnter) {
    field.options.mode = TextEditMode::SingleLine;
    field.options.width = 180.0f;
    field.options.hint = "Search";
    field.options.colors.hint = IM_COL32(9, 8, 7, 255);
    frame();
    EXPECT_TRUE(testing::drew_color(field.options.colors.hint));
    focus_field(field);
    type(U"ab");
    EXPECT_FALSE(testing::drew_color(field.options.colors.hint));
    key(ImGuiKey_Enter);
    EXPECT_TRUE(field.last.submitted);
    EXPECT_EQ(field.text, "ab");
    key(ImGuiKey_Tab);
    EXPECT_EQ(field.text, "ab");
    frame();
    EXPECT_FALSE(field.last.submitted);

    // Multi-line: Enter and Tab are characters.
    Field multi;
    multi.id = text_edit_id("multi", 1);
    fields = {&multi};
    focus_field(multi);
    key(ImGuiKey_Enter);
    key(ImGuiKey_Tab);
    EXPECT_EQ(multi.text, "\n\t");
    EXPECT_FALSE(multi.last.submitted);
}

TEST_F(TextEdit, PressesWithinOneFrameAllCountInTheirOrder) {
    // A slow frame: presses, repeats and characters that came and went
    // while it was drawn, none of them held down when the next one begins.
    focus_field(field);
    type(U"abcdefgh");
    frame(std::vector<TextInput>(6, TextInput::press(ImGuiKey_Backspace)));
    EXPECT_EQ(field.text, "ab");
    std::vector<TextInput> input = chars(U"cd");
    input.push_back(TextInput::press(ImGuiKey_LeftArrow));
    input.push_back(TextInput::press(ImGuiKey_LeftArrow, false, true));  // selects "c"
    input.push_back(TextInput::typed(U'X'));                             // replaces it
    input.push_back(TextInput::press(ImGuiKey_End));
    input.push_back(TextInput::typed(U'e'));
    input.push_back(TextInput::press(ImGuiKey_Z, true));  // undoes "e"
    frame(input);
    EXPECT_EQ(field.text, "abXd");
    EXPECT_EQ(caret(), 4u);
    EXPECT_TRUE(field.last.changed);
    // Escape lets go of the keyboard; what came after it is not typed.
    frame({TextInput::typed(U'1'), TextInput::press(ImGuiKey_Escape), TextInput::typed(U'2')});
    EXPECT_EQ(field.text, "abXd1");
    EXPECT_FALSE(field.last.active);
}

TEST_F(TextEdit, EveryEnterOfASingleLineIsReportedWithItsShift) {
    field.options.mode = TextEditMode::SingleLine;
    focus_field(field);
    frame({TextInput::press(ImGuiKey_Enter), TextInput::press(ImGuiKey_KeyPadEnter),
           TextInput::press(ImGuiKey_Enter, false, true)});
    EXPECT_TRUE(field.last.submitted);
    EXPECT_EQ(field.last.submits, 2);
    EXPECT_EQ(field.last.back_submits, 1);
    frame();
    EXPECT_FALSE(field.last.submitted);
    EXPECT_EQ(field.last.submits + field.last.back_submits, 0);
}

TEST_F(TextEdit, APastePastTheLimitIsRefused) {
    field.options.max_bytes = 8;
    field.text = "abc";
    focus_field(field);
    key(ImGuiKey_End);
    ImGui::SetClipboardText("123456");
    key(ImGuiKey_V, true);
    EXPECT_EQ(field.text, "abc");
    EXPECT_TRUE(field.last.refused);
    EXPECT_FALSE(field.last.changed);
    key(ImGuiKey_A, true);  // the selection's bytes make room
    key(ImGuiKey_V, true);
    EXPECT_EQ(field.text, "123456");
    EXPECT_FALSE(field.last.refused);
}

TEST_F(TextEdit, ALargePasteReplacingASingleLineBecomesItsText) {
    // Megabytes pasted over a whole field (a long search text) take the
    // paste's bytes, their line breaks made blanks; the field stays usable
    // while its width is measured over frames.
    Field line;
    line.id = text_edit_id("line", 1);
    line.options.mode = TextEditMode::SingleLine;
    line.options.max_bytes = std::size_t{64} << 20;
    fields = {&line};
    line.text = "old";
    focus_field(line);
    std::string big(UndoHistory::kByteBudget + 5, 'q');
    for (bool breaks : {false, true}) {
        if (breaks) big[100] = '\n';
        ImGui::SetClipboardText(big.c_str());
        key(ImGuiKey_A, true);
        key(ImGuiKey_V, true);
        std::string expected = big;
        if (breaks) expected[100] = ' ';
        EXPECT_EQ(line.text, expected);
        EXPECT_EQ(line.last.caret, expected.size());
        key(ImGuiKey_Home);
        EXPECT_EQ(line.last.caret, 0u);
        type(U"a");
        EXPECT_EQ(line.text.substr(0, 2), "aq");
    }
}

TEST_F(TextEdit, ReadOnlyRefusesEditsButSelectsAndCopies) {
    field.options.read_only = true;
    field.text = "fixed";
    focus_field(field);
    type(U"x");
    key(ImGuiKey_Backspace);
    key(ImGuiKey_Enter);
    ImGui::SetClipboardText("pasted");
    key(ImGuiKey_V, true);
    key(ImGuiKey_X, true);
    EXPECT_EQ(field.text, "fixed");
    EXPECT_FALSE(field.last.changed);
    key(ImGuiKey_A, true);
    key(ImGuiKey_C, true);
    EXPECT_STREQ(ImGui::GetClipboardText(), "fixed");
}

TEST_F(TextEdit, GutterUpToFourThousandLinesWithTheErrorLineMarked) {
    field.options.mode = TextEditMode::Code;
    field.options.colors.line_number = IM_COL32(1, 2, 3, 255);
    field.options.colors.error = IM_COL32(4, 5, 6, 255);
    struct Case {
        std::size_t lines;
        std::size_t error_line;
        bool numbers;
        bool error;
    };
    for (const Case c :
         {Case{4000, 0, true, false}, Case{4001, 0, false, false}, Case{3, 2, true, true}, Case{3, 7, true, false}}) {
        field.text.clear();
        for (std::size_t i = 1; i < c.lines; ++i) field.text += "1\n";
        field.options.error_line = c.error_line;
        ++field.version;
        frame();
        EXPECT_EQ(field.last.line_count, c.lines);
        EXPECT_EQ(testing::drew_color(field.options.colors.line_number), c.numbers) << c.lines;
        EXPECT_EQ(testing::drew_color(field.options.colors.error), c.error) << c.error_line;
    }
}

TEST_F(TextEdit, CodeModeColoursJsonTokens) {
    field.options.mode = TextEditMode::Code;
    field.text = "{\"key\": \"value\", \"n\": 12, \"t\": true}";
    frame();
    const JsonColors& json = field.options.json;
    for (ImU32 color : {json.key, json.string, json.number, json.keyword, json.punctuation}) {
        EXPECT_TRUE(testing::drew_color(color));
    }
    EXPECT_FALSE(testing::drew_color(json.invalid));
}

TEST_F(TextEdit, LongLinesDrawOnlyWhatIsVisible) {
    // A 2 MiB single line: the draw list holds the visible glyphs only, and
    // typing in its middle edits it in place.
    std::string line = "[";
    while (line.size() < (2u << 20)) line += "{\"id\":12345,\"name\":\"abcdefgh\",\"ok\":true},";
    line += "{}]";
    for (TextEditMode mode : {TextEditMode::Code, TextEditMode::Multiline, TextEditMode::SingleLine}) {
        field.options.mode = mode;
        field.options.width = 800.0f;
        field.options.height = 600.0f;
        field.text = line;
        ++field.version;
        frame();
        // 800 x 600 holds about 110 x 46 cells; four vertices a glyph.
        EXPECT_LT(ui.vertex_count(), 25000) << static_cast<int>(mode);
        EXPECT_GT(ui.vertex_count(), 100) << static_cast<int>(mode);
    }
    field.options.mode = TextEditMode::Code;
    ++field.version;
    frame();
    focus_field(field);
    select_range(store, field.id, line.size() / 2, line.size() / 2);
    frame();
    type(U"Z");
    EXPECT_EQ(field.text.size(), line.size() + 1);
    EXPECT_EQ(field.text.find('Z'), line.size() / 2);
    EXPECT_LT(ui.vertex_count(), 25000);
}

TEST_F(TextEdit, ColoursOfALongLineFollowEdits) {
    // Every piece of a long minified line that the widget coloured must
    // carry the tokens that tokenizing the whole line gives, after jumps
    // into the line and edits that open and close strings before them.
    field.options.mode = TextEditMode::Code;
    field.options.width = 300.0f;
    field.options.height = 120.0f;
    std::string line;
    for (int i = 0; line.size() < 60000; ++i) {
        line += "{\"k" + std::to_string(i) + "\":\"" + std::string(static_cast<std::size_t>(i % 300), 'v') +
                "\",\"n\":" + std::to_string(i) + "},";
    }
    // A string over several pieces, to be closed early further down.
    const std::size_t long_string = line.size();
    line += "{\"long\":\"" + std::string(20000, 'w') + "\"},";
    while (line.size() < 100000) line += "{\"tail\":[1,2,3]},";
    field.text = line;
    const auto grammar = Highlighter::create(json_grammar());
    auto check = [&](const char* when) {
        std::vector<TokenRun> runs;
        grammar->tokenize(field.text, 0, field.text.size(), {}, runs);
        auto token_at = [&](std::size_t at) {
            auto it = std::upper_bound(runs.begin(), runs.end(), at,
                                       [](std::size_t a, const TokenRun& r) { return a < r.begin; });
            return std::prev(it)->token;
        };
        const TextEditState& state = *StoreAccess::find(store, field.id);
        int coloured = 0;
        for (const auto& [piece, cache] : state.caches) {
            if (!cache.tokenized || !cache.checked) continue;
            ++coloured;
            const std::size_t begin = state.index.start(piece);
            const std::size_t end = state.index.content_end(piece);
            for (std::size_t i = 0; i < cache.runs.size(); ++i) {
                const std::size_t run_end = i + 1 < cache.runs.size() ? begin + cache.runs[i + 1].begin : end;
                for (std::size_t at = begin + cache.runs[i].begin; at < run_end; ++at) {
                    ASSERT_EQ(cache.runs[i].token, token_at(at)) << when << " at " << at;
                }
            }
        }
        EXPECT_GT(coloured, 0) << when;
    };
    focus_field(field);
    check("first view");
    select_range(store, field.id, 40000, 40000);
    frame();
    check("after a jump");
    type(U"\"");
    check("after opening a string");
    key(ImGuiKey_Home, true);
    type(U"\"");
    check("at the start");
    select_range(store, field.id, 40001, 40001);
    frame();
    check("back in the middle");
    key(ImGuiKey_Home, true);
    key(ImGuiKey_Delete);
    select_range(store, field.id, 39999, 39999);
    frame();
    key(ImGuiKey_Delete);
    key(ImGuiKey_Z, true);
    check("after undo");
    for (std::size_t at = long_string; at <= long_string + 18000; at += 2000) {
        select_range(store, field.id, at, at);
        frame();
    }
    type(U"\"");
    check("after closing a long string early");
    ui.mouse(cell(5, 3), false);
    for (int i = 0; i < 30; ++i) {
        ui.wheel(-3.0f);
        frame();
    }
    check("after scrolling");
}

TEST_F(TextEdit, ScrollingReachesTheLastLine) {
    for (int i = 0; i < 1000; ++i) field.text += "row" + std::to_string(i) + "\n";
    field.text += "last";
    focus_field(field);
    ui.mouse(cell(2, 5), false);
    ui.wheel(-2000.0f);
    frame();
    // The bottom row of the view is the last line.
    click(cell(2, 14));
    EXPECT_EQ(caret(), field.text.size() - 2);
    // The scroll bar: dragging its thumb from the top to past the bottom
    // also ends on the last line, and focus comes back afterwards.
    key(ImGuiKey_Home, true);
    ui.mouse(ImVec2(392.0f, 7.0f), true);
    frame();
    EXPECT_NE(ImGui::GetActiveID(), field.id);
    ui.mouse(ImVec2(392.0f, 400.0f), true);
    frame();
    ui.mouse(ImVec2(392.0f, 400.0f), false);
    frame();
    frame();
    EXPECT_TRUE(field.last.active);
    click(cell(3, 14));
    EXPECT_EQ(caret(), field.text.size() - 1);
    // Ctrl+Home and typing keep the caret in view.
    key(ImGuiKey_Home, true);
    for (int i = 0; i < 40; ++i) key(ImGuiKey_Enter);
    click(cell(0, 14));
    EXPECT_EQ(caret(), 40u);
}

}  // namespace
}  // namespace tl::app::widgets
