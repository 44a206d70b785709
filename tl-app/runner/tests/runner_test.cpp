// The runner's pieces that need no display: the window icon decoding, the
// key mapping of the shortcuts, the time stamps of presses within one
// millisecond, the font atlas rebuilt off the frame and the "Error: " line
// of a start that the window system ends.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "runner/atlas_rebuild.hpp"
#include "runner/embedded_assets.hpp"
#include "runner/input_queue.hpp"
#include "runner/key_map.hpp"
#include "runner/same_time_presses.hpp"
#include "runner/start_guard.hpp"
#include "runner/window_icon.hpp"

// libstb exports the PNG encoder without declaring it in its header.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                int* out_len);

namespace tl::app::runner {
namespace {

// Runs `body` in a child process; its exit status and standard error.
std::pair<int, std::string> in_child(void (*body)()) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, ""};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        body();
        std::_Exit(99);
    }
    ::close(fds[1]);
    std::string err;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) err.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

std::vector<unsigned char> png_of(int channels, int size = 4) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size * size * channels), 200);
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels.data(), size * channels, size, size, channels, &length);
    std::vector<unsigned char> out(png, png + length);
    std::free(png);
    return out;
}

TEST(WindowIcon, EmbeddedIconIs128SquareRgba) {
    const auto decoded = decode_icon(embedded_window_icon());
    ASSERT_EQ(decoded.problem, IconProblem::None);
    ASSERT_TRUE(decoded.image.has_value());
    EXPECT_EQ(decoded.image->width, 128);
    EXPECT_EQ(decoded.image->height, 128);
    EXPECT_EQ(decoded.image->rgba.size(), 128u * 128u * 4u);
    EXPECT_EQ(embedded_window_icon()[25], 6);  // PNG colour type RGBA
}

TEST(WindowIcon, PixelFormatsAndFailures) {
    // RGB gains an opaque alpha; RGBA is kept as it is.
    auto rgb = decode_icon(png_of(3));
    ASSERT_TRUE(rgb.image.has_value());
    EXPECT_EQ(rgb.image->rgba[3], 255);
    EXPECT_EQ(rgb.image->rgba[0], 200);
    auto rgba = decode_icon(png_of(4));
    ASSERT_TRUE(rgba.image.has_value());
    EXPECT_EQ(rgba.image->rgba[3], 200);

    // Grey and grey with alpha are refused with their colour type and depth.
    for (int channels : {1, 2}) {
        auto grey = decode_icon(png_of(channels));
        EXPECT_EQ(grey.problem, IconProblem::PixelFormat);
        EXPECT_EQ(grey.color_type, channels == 1 ? 0 : 4);
        EXPECT_EQ(grey.bit_depth, 8);
        EXPECT_FALSE(grey.image.has_value());
    }
    auto deep = png_of(4);
    deep[24] = 16;  // bit depth in the header
    EXPECT_EQ(decode_icon(deep).problem, IconProblem::PixelFormat);
    EXPECT_EQ(decode_icon(deep).bit_depth, 16);

    const std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(decode_icon(garbage).problem, IconProblem::Header);
    EXPECT_FALSE(decode_icon(garbage).error.empty());

    // A sound header followed by damaged image data.
    auto damaged = png_of(4, 16);
    damaged.resize(45);
    EXPECT_EQ(decode_icon(damaged).problem, IconProblem::Decode);
    EXPECT_FALSE(load_window_icon(damaged).has_value());
}

TEST(KeyMap, ShortcutKeysAndModifiers) {
    const std::pair<int, Key> keys[] = {
        {GLFW_KEY_O, Key::O},         {GLFW_KEY_S, Key::S},
        {GLFW_KEY_TAB, Key::Tab},     {GLFW_KEY_C, Key::C},
        {GLFW_KEY_F, Key::F},         {GLFW_KEY_M, Key::M},
        {GLFW_KEY_T, Key::T},         {GLFW_KEY_W, Key::W},
        {GLFW_KEY_H, Key::H},         {GLFW_KEY_EQUAL, Key::Equals},
        {GLFW_KEY_MINUS, Key::Minus}, {GLFW_KEY_0, Key::Digit0},
        {GLFW_KEY_SLASH, Key::Slash}, {GLFW_KEY_F11, Key::F11},
        {GLFW_KEY_A, Key::Other},     {GLFW_KEY_LEFT_CONTROL, Key::Other},
    };
    for (const auto& [glfw_key, key] : keys) EXPECT_EQ(key_event_from_glfw(glfw_key, 0).key, key) << glfw_key;

    const KeyEvent save_as = key_event_from_glfw(GLFW_KEY_S, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_TRUE(save_as.ctrl);
    EXPECT_TRUE(save_as.shift);
    EXPECT_FALSE(save_as.alt);
    EXPECT_EQ(match_shortcut(save_as), Command::SaveAs);
    EXPECT_EQ(match_shortcut(key_event_from_glfw(GLFW_KEY_F, GLFW_MOD_SHIFT | GLFW_MOD_ALT)), Command::Format);
    EXPECT_EQ(match_shortcut(key_event_from_glfw(GLFW_KEY_F11, 0)), Command::FocusMode);
    EXPECT_EQ(match_shortcut(key_event_from_glfw(GLFW_KEY_A, GLFW_MOD_CONTROL)), std::nullopt);
}

TEST(KeyMap, EditingKeysOfTheTextWidgets) {
    // clang-format off
    const std::pair<int, ImGuiKey> keys[] = {
        {GLFW_KEY_BACKSPACE, ImGuiKey_Backspace}, {GLFW_KEY_DELETE, ImGuiKey_Delete}, {GLFW_KEY_ENTER, ImGuiKey_Enter},
        {GLFW_KEY_KP_ENTER, ImGuiKey_KeyPadEnter}, {GLFW_KEY_TAB, ImGuiKey_Tab},      {GLFW_KEY_LEFT, ImGuiKey_LeftArrow},
        {GLFW_KEY_DOWN, ImGuiKey_DownArrow},     {GLFW_KEY_PAGE_UP, ImGuiKey_PageUp}, {GLFW_KEY_ESCAPE, ImGuiKey_Escape},
        {GLFW_KEY_Z, ImGuiKey_Z},                {GLFW_KEY_V, ImGuiKey_V},
    };
    // clang-format on
    for (const auto& [glfw_key, key] : keys) EXPECT_EQ(edit_key_from_glfw(glfw_key), key) << glfw_key;
    EXPECT_EQ(edit_key_from_glfw(GLFW_KEY_B), std::nullopt);
    EXPECT_EQ(edit_key_from_glfw(GLFW_KEY_LEFT_SHIFT), std::nullopt);
}

TEST(SameTimePresses, EveryPressGetsATimeAfterItsKeysLastPress) {
    struct Case {
        unsigned long time, last, seen;
    };
    const Case cases[] = {
        {1000, 0, 1000},                  // the key's first press
        {1001, 1000, 1001},               // a later millisecond
        {1000, 1000, 1001},               // the same millisecond
        {0, 1000, 1001},                  // sent to the window without a time
        {999, 1000, 1001},                // an earlier stamp
        {5, 0xFFFFFFF0UL, 0xFFFFFFF1UL},  // the server's clock wrapped
    };
    for (const Case& c : cases) EXPECT_EQ(distinct_press_time(c.time, c.last), c.seen) << c.time << " after " << c.last;
}

TEST(InputQueue, ShortcutsKeepTheirPlaceAmongTheOtherInput) {
    using widgets::TextInput;
    const KeyEvent save{Key::S, true, false, false};
    const KeyEvent find{Key::F, true, false, false};
    InputQueue queue;
    // "ab", Ctrl+S, Backspace, Ctrl+F, Ctrl+S, "c": all within one frame.
    queue.push_text(TextInput::typed(U'a'));
    queue.push_text(TextInput::typed(U'b'));
    queue.push_shortcut(save);
    queue.push_text(TextInput::press(ImGuiKey_Backspace));
    queue.push_shortcut(find);
    queue.push_shortcut(save);
    queue.push_text(TextInput::typed(U'c'));

    std::vector<Key> run;
    auto shortcut = [&](const KeyEvent& event) { run.push_back(event.key); };
    // Frame 1: the characters typed before the save, and nothing else.
    std::vector<TextInput> text = queue.take_frame(shortcut);
    EXPECT_TRUE(run.empty());
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[1].character, U'b');
    // Frame 2: the save first, then the Backspace pressed after it.
    text = queue.take_frame(shortcut);
    EXPECT_EQ(run, std::vector<Key>{Key::S});
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].key, ImGuiKey_Backspace);
    // Frame 3: two shortcuts in a row, then the last character.
    text = queue.take_frame(shortcut);
    EXPECT_EQ(run, (std::vector<Key>{Key::S, Key::F, Key::S}));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].character, U'c');
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.take_frame(shortcut).empty());
}

TEST(AtlasRebuild, BuildsWithTheAddedCharactersAndSaysWhenDone) {
    theme::FontSet set = theme::install_fonts(embedded_fonts());
    // A kana the interface's own subset lacks; a system CJK font has it.
    const bool added = theme::add_glyphs(set, {U'\u3042'});
    if (!added) GTEST_SKIP() << "no installed font has U+3042";

    AtlasRebuild rebuild;
    EXPECT_FALSE(rebuild.take());
    std::atomic<bool> woken = false;
    rebuild.start(set, 1.0f, TexturePixels::Alpha8, [&] { woken = true; });
    // Characters added meanwhile do not touch the build's own snapshot.
    theme::add_glyphs(set, {U'\u3044'});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!woken && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(woken);
    // Woken after the result is in: the loop that wakes finds it ready.
    ASSERT_TRUE(rebuild.ready());
    std::optional<BuiltAtlas> built = rebuild.take();
    ASSERT_TRUE(built && built->built);
    EXPECT_NE(built->atlas->Fonts[0]->FindGlyphNoFallback(0x3042), nullptr);
    EXPECT_EQ(built->atlas->Fonts[0]->FindGlyphNoFallback(0x3044), nullptr);
    // Uploaded as they are: no RGBA copy was made.
    EXPECT_NE(built->atlas->TexPixelsAlpha8, nullptr);
    EXPECT_EQ(built->atlas->TexPixelsRGBA32, nullptr);
    EXPECT_FALSE(rebuild.busy());

    // For a texture that takes RGBA, the helper thread converts them too.
    rebuild.start(set, 1.0f, TexturePixels::Rgba32, [] {});
    while (!rebuild.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    built = rebuild.take();
    ASSERT_TRUE(built && built->built);
    EXPECT_NE(built->atlas->TexPixelsRGBA32, nullptr);
}

// The toolkit's frees, with the thread that made each.
struct FreeLog {
    std::mutex mutex;
    std::vector<std::pair<void*, std::thread::id>> frees;
};

void* logged_alloc(std::size_t size, void*) { return std::malloc(size); }

void logged_free(void* ptr, void* user_data) {
    if (ptr != nullptr) {
        auto* log = static_cast<FreeLog*>(user_data);
        std::lock_guard lock(log->mutex);
        log->frees.emplace_back(ptr, std::this_thread::get_id());
    }
    std::free(ptr);
}

TEST(AtlasRebuild, FreesASwappedOutAtlasOffTheFrame) {
    ImGuiMemAllocFunc alloc_func = nullptr;
    ImGuiMemFreeFunc free_func = nullptr;
    void* user_data = nullptr;
    ImGui::GetAllocatorFunctions(&alloc_func, &free_func, &user_data);
    FreeLog log;
    ImGui::SetAllocatorFunctions(logged_alloc, logged_free, &log);
    {
        auto atlas = std::make_unique<ImFontAtlas>();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
        ASSERT_NE(pixels, nullptr);
        AtlasRebuild rebuild;
        rebuild.retire(std::move(atlas), nullptr);
        rebuild.take_when_done();
        std::lock_guard lock(log.mutex);
        const auto freed =
            std::find_if(log.frees.begin(), log.frees.end(), [&](const auto& entry) { return entry.first == pixels; });
        ASSERT_NE(freed, log.frees.end());
        EXPECT_NE(freed->second, std::this_thread::get_id());
    }
    ImGui::SetAllocatorFunctions(alloc_func, free_func, user_data);
}

}  // namespace
}  // namespace tl::app::runner

namespace tl::app::runner {
namespace {

// Xlib ends the process with exit(1) on an X error nobody expected; during
// the start that still gives the "Error: " line, and afterwards nothing more.
TEST(StartGuard, AnExitDuringTheStartSaysError) {
    const auto [status, err] = in_child([] {
        StartGuard starting;
        std::fputs("X Error of failed request:  BadValue\n", stderr);
        std::exit(1);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err,
              "X Error of failed request:  BadValue\n"
              "Error: the window system ended the program while the window was being created\n");

    const auto [after_status, after_err] = in_child([] {
        { StartGuard starting; }
        std::exit(0);
    });
    EXPECT_EQ(after_status, 0);
    EXPECT_EQ(after_err, "");
}

}  // namespace
}  // namespace tl::app::runner
