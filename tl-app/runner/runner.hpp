// Our GUI runner: one GLFW window with an OpenGL 3 context, Dear ImGui on
// top, and an event loop that sleeps until input, a repaint request or the
// next deadline. It is the application's host (repaints, inner size, dropped
// files, theme and font changes) and calls its client once per frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runner/atlas_rebuild.hpp"
#include "runner/font_texture.hpp"
#include "runner/handover_watch.hpp"
#include "runner/input_queue.hpp"
#include "runner/same_time_presses.hpp"
#include "runner/window_clipboard.hpp"
#include "runner/window_icon.hpp"
#include "runner/window_selection_guard.hpp"
#include "runner/x11_selection.hpp"
#include "theme/fonts.hpp"
#include "theme/theme.hpp"
#include "tl/app/app/commands.hpp"
#include "tl/app/app/services.hpp"
#include "tl/platform/settings.hpp"
#include "widgets/glyph_wishes.hpp"

struct GLFWwindow;

namespace tl::app::runner {

struct WindowOptions {
    std::string title;
    // Size, place and maximised state as stored; the size and place are
    // fitted to the primary monitor's work area before the window is made.
    platform::WindowState stored;
    int min_width = 900;
    int min_height = 600;
    std::optional<IconImage> icon;
    // The runner's own state folder (toolkit memory); none keeps it in memory.
    std::optional<std::filesystem::path> state_dir;
    // The hand-over file of later launches: its arrival wakes an idle loop.
    std::optional<std::filesystem::path> handover_file;
};

// What the runner drives.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    // Between the toolkit's new frame and render: logic steps, then drawing.
    virtual void frame() = 0;
    // Every 30 s and once at exit.
    virtual void save() = 0;
    // A shortcut press or repeat, in its order among the keyboard input;
    // true when the application took it as a command.
    virtual bool key(const KeyEvent& event) = 0;
    // The next moment a frame is needed without input, if any.
    virtual std::optional<Instant> next_wakeup() const = 0;
};

class Runner;
// Builds the client once the window and its OpenGL context exist. The
// toolkit context and the fonts are not ready yet: the client must not draw
// or use the toolkit while it is being built.
using ClientFactory = std::function<std::unique_ptr<FrameClient>(Runner&)>;

inline constexpr Millis kSaveInterval{30'000};

class Runner final : public Host {
public:
    Runner(std::string app_name, WindowOptions options);
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Opens the window and runs until it closes. Returns the description of
    // a start-up failure, or nothing after a normal close.
    std::optional<std::string> run(const ClientFactory& factory);

    // Host
    void request_repaint() override;
    void request_repaint_after(Millis delay) override;
    std::optional<InnerSize> inner_size() const override;
    std::vector<std::filesystem::path> take_dropped_files() override;
    void apply_theme(ThemeChoice theme_choice, float font_scale) override;

    // This frame's key presses and typed characters (full code points) for
    // the text widgets, in order.
    std::vector<widgets::TextInput> take_text_input() { return std::exchange(text_input_, {}); }

    // Text about to be shown: characters that the font atlas lacks but a
    // font of the set has are added before the next frame.
    void want_glyphs(std::string_view text);
    // The same for characters already picked out.
    void want_chars(std::vector<char32_t> chars);

    const ClockSource& clock() const { return clock_; }
    GLFWwindow* window() const { return window_; }
    // The clipboard of the application and of its text widgets.
    WindowClipboard& clipboard() { return *clipboard_; }

private:
    struct Callbacks;
    // The window and its OpenGL context. `start_fonts` runs once the window
    // system answers, so the fonts are prepared meanwhile.
    std::optional<std::string> open_window(const std::function<void()>& start_fonts);
    // The toolkit context over the prepared atlas, its backends and our
    // callbacks.
    std::optional<std::string> start_toolkit(ImFontAtlas* atlas);
    void install_callbacks();
    void prepare_frame_resources();
    void swap_atlas(BuiltAtlas built);
    void draw_frame();
    void log_frame(Instant started, Instant client_started, Instant client_done);
    void update_pixels_per_point();
    void event_loop();
    void read_events(double seconds);
    bool queue_press(int key, int mods);
    std::function<void()> waker() const;

    std::string app_name_;
    WindowOptions options_;
    SteadyClock clock_;
    GLFWwindow* window_ = nullptr;
    bool glfw_ready_ = false;
    bool imgui_ready_ = false;
    bool backend_glfw_ready_ = false;
    bool backend_gl_ready_ = false;
    bool device_objects_ready_ = false;
    std::string ini_path_;
    std::unique_ptr<FrameClient> client_;
    std::unique_ptr<HandoverWatch> handover_;
    // The clipboard's own connection and thread; null without a display.
    std::unique_ptr<X11Selection> selection_;
    std::unique_ptr<WindowClipboard> clipboard_;
    // Selection events other programs send to the window's own connection
    // are refused there, never answered by GLFW.
    std::unique_ptr<WindowSelectionGuard> selection_guard_;

    // Wake-up state.
    std::optional<Instant> repaint_at_;
    int frames_pending_ = 2;
    bool input_seen_ = false;
    // The window's size in screen units and whether it is minimised, as the
    // window system last reported them.
    std::pair<int, int> window_size_{0, 0};
    bool iconified_ = false;
    bool swallow_chars_ = false;
    std::vector<std::filesystem::path> dropped_;
    // Keyboard input not yet handed to a frame, and this frame's share.
    InputQueue input_;
    // Key presses within one millisecond keep distinct time stamps.
    std::unique_ptr<SameTimePresses> presses_;
    std::vector<widgets::TextInput> text_input_;
    widgets::GlyphWishes glyph_wishes_;

    // Look. The atlas belongs to the runner (shared with the toolkit context)
    // so it can be built on another thread while the window opens.
    theme::FontSet fonts_;
    std::unique_ptr<ImFontAtlas> atlas_;
    std::shared_ptr<const std::vector<ImWchar>> atlas_ranges_;
    AtlasRebuild rebuild_;
    FontTexture font_texture_;
    theme::ThemeStyles styles_;
    theme::Preference preference_ = theme::Preference::System;
    std::optional<bool> system_dark_;
    bool system_probed_ = false;
    float font_scale_ = 1.0f;
    // Pixels per point where the window system counts in pixels (X11 with a
    // desktop scale): the toolkit works in points and draws at full
    // resolution, with its fonts rasterised at pixel size.
    float pixels_per_point_ = 1.0f;
    std::optional<float> atlas_scale_;  // font scale x pixels per point
    bool atlas_stale_ = false;          // characters were added to the set

    // Frame timing, written as DEBUG events on tl_app::runner when that
    // target is enabled at start (TRAVLO_LOG=tl_app::runner=debug); decided
    // once, so a filtered-out run does not even read the clock.
    bool frame_log_ = false;
    std::optional<Instant> last_frame_start_;
};

}  // namespace tl::app::runner
