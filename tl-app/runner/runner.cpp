#include "runner/runner.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <future>
#include <system_error>

#include "runner/embedded_assets.hpp"
#include "runner/key_map.hpp"
#include "runner/start_guard.hpp"
#include "runner/x_errors.hpp"
#include "theme/system_theme.hpp"
#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"
#include "tl/platform/window_geometry.hpp"

namespace tl::app::runner {
namespace {

// The description of the last GLFW error, for the start-up failure text.
// GLFW reports errors through a plain function pointer without user data,
// so the text lives in the runner and the callback reaches it through this
// pointer while a runner is starting; later errors are logged.
thread_local std::string* g_glfw_error = nullptr;

void on_glfw_error(int code, const char* description) {
    std::string text = description != nullptr ? description : "unknown error " + std::to_string(code);
    if (g_glfw_error != nullptr) {
        *g_glfw_error = std::move(text);
    } else {
        TL_LOG(Warn, "tl_app::runner", "窗口系统报告错误", {{"error", text}});
    }
}

Runner* runner_of(GLFWwindow* window) { return static_cast<Runner*>(glfwGetWindowUserPointer(window)); }

// The primary monitor's work area and scale, when the window system names one.
std::optional<platform::ScreenArea> primary_work_area() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor == nullptr) return std::nullopt;
    platform::ScreenArea area;
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    float y_scale = 1.0f;
    glfwGetMonitorContentScale(monitor, &area.scale, &y_scale);
    return area;
}

// Frames drawn after an input event: the toolkit settles hover and
// activation state over a frame or two.
constexpr int kFramesAfterInput = 3;

}  // namespace

// GLFW callbacks: ours first (wake-up, shortcuts, dropped files), then the
// toolkit backend's.
struct Runner::Callbacks {
    static void key(GLFWwindow* window, int key, int scancode, int action, int mods) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        if (action == GLFW_PRESS || action == GLFW_REPEAT) {
            if (self->queue_press(key, mods)) {
                // The key reaches no widget, and the character the same
                // press may produce is not typed.
                self->swallow_chars_ = true;
                return;
            }
        }
        if (action != GLFW_RELEASE) self->swallow_chars_ = false;
        ImGui_ImplGlfw_KeyCallback(window, key, scancode, action, mods);
    }
    static void character(GLFWwindow* window, unsigned int c) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        if (self->swallow_chars_) return;
        // Our text fields take whole code points; the toolkit's 16-bit
        // queue would turn characters above U+FFFF into U+FFFD.
        auto held = [window](int left, int right) {
            return glfwGetKey(window, left) == GLFW_PRESS || glfwGetKey(window, right) == GLFW_PRESS;
        };
        self->input_.push_text(widgets::TextInput::typed(static_cast<char32_t>(c),
                                                         held(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL),
                                                         held(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT)));
        ImGui_ImplGlfw_CharCallback(window, c);
    }
    static void mouse_button(GLFWwindow* window, int button, int action, int mods) {
        runner_of(window)->input_seen_ = true;
        ImGui_ImplGlfw_MouseButtonCallback(window, button, action, mods);
    }
    static void scroll(GLFWwindow* window, double dx, double dy) {
        runner_of(window)->input_seen_ = true;
        ImGui_ImplGlfw_ScrollCallback(window, dx, dy);
    }
    static void cursor_pos(GLFWwindow* window, double, double) { runner_of(window)->input_seen_ = true; }
    static void cursor_enter(GLFWwindow* window, int entered) {
        runner_of(window)->input_seen_ = true;
        ImGui_ImplGlfw_CursorEnterCallback(window, entered);
    }
    static void focus(GLFWwindow* window, int focused) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        // The desktop may have switched between light and dark meanwhile.
        if (focused && self->preference_ == theme::Preference::System) {
            self->system_dark_ = theme::probe_system_dark();
        }
        ImGui_ImplGlfw_WindowFocusCallback(window, focused);
    }
    static void drop(GLFWwindow* window, int count, const char** paths) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        for (int i = 0; i < count; ++i) {
            if (paths[i] != nullptr) self->dropped_.emplace_back(paths[i]);
        }
    }
    static void refresh(GLFWwindow* window) { runner_of(window)->input_seen_ = true; }
    static void size(GLFWwindow* window, int width, int height) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        self->window_size_ = {width, height};
    }
    static void iconify(GLFWwindow* window, int iconified) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        self->iconified_ = iconified != 0;
    }
    static void content_scale(GLFWwindow* window, float, float) {
        Runner* self = runner_of(window);
        self->input_seen_ = true;
        self->update_pixels_per_point();
    }
};

Runner::Runner(std::string app_name, WindowOptions options)
    : app_name_(std::move(app_name)), options_(std::move(options)) {}

Runner::~Runner() {
    // Their threads may wake the window system: they end before the window
    // does.
    handover_.reset();
    rebuild_.take_when_done();
    // The client (the application object) goes first: it may still use the
    // toolkit while it is destroyed.
    client_.reset();
    font_texture_.release();
    if (backend_gl_ready_) ImGui_ImplOpenGL3_Shutdown();
    if (backend_glfw_ready_) ImGui_ImplGlfw_Shutdown();
    if (imgui_ready_) ImGui::DestroyContext();
    atlas_.reset();
    // A clipboard manager may take the copied text first.
    clipboard_.reset();
    selection_.reset();
    // It hooks into the window system's connection, which ends below.
    presses_.reset();
    if (window_ != nullptr) glfwDestroyWindow(window_);
    selection_guard_.reset();
    if (glfw_ready_) glfwTerminate();
}

void Runner::request_repaint() { repaint_at_ = clock_.now(); }

void Runner::request_repaint_after(Millis delay) {
    const Instant at = clock_.now() + std::max(delay, Millis{0});
    if (!repaint_at_ || at < *repaint_at_) repaint_at_ = at;
}

// From what the window system last reported: asking it every frame costs
// two round trips to the X server.
std::optional<InnerSize> Runner::inner_size() const {
    if (window_ == nullptr || iconified_) return std::nullopt;
    const auto [width, height] = window_size_;
    if (width <= 0 || height <= 0) return std::nullopt;
    return InnerSize{static_cast<float>(width) / pixels_per_point_, static_cast<float>(height) / pixels_per_point_};
}

std::vector<std::filesystem::path> Runner::take_dropped_files() {
    std::vector<std::filesystem::path> out;
    out.swap(dropped_);
    return out;
}

void Runner::want_glyphs(std::string_view text) {
    if (!imgui_ready_ || ImGui::GetIO().Fonts->Fonts.empty()) return;
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    std::vector<char32_t> missing;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = unicode::next_char(text, pos);
        // The toolkit draws a character beyond its 16-bit range as U+FFFD.
        if (c > 0xFFFF) c = 0xFFFD;
        if (c >= 0x80 && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) {
            missing.push_back(c);
        }
    }
    want_chars(std::move(missing));
}

void Runner::want_chars(std::vector<char32_t> chars) {
    // Characters no font of the set has are skipped by add_glyphs, so a
    // document full of them does not rebuild the atlas every frame.
    if (!chars.empty() && theme::add_glyphs(fonts_, chars)) {
        atlas_stale_ = true;
        request_repaint();
    }
}

void Runner::apply_theme(ThemeChoice theme_choice, float font_scale) {
    preference_ = theme::preference_from_choice(static_cast<std::uint8_t>(theme_choice));
    if (preference_ == theme::Preference::System && !system_probed_) {
        system_dark_ = theme::probe_system_dark();
        system_probed_ = true;
    }
    // Both styles are written at once, so a later switch needs no call.
    styles_ = theme::ThemeStyles{};
    font_scale_ = theme::effective_scale(font_scale);
    request_repaint();
}

std::optional<std::string> Runner::open_window(const std::function<void()>& start_fonts) {
    std::string error;
    g_glfw_error = &error;
    glfwSetErrorCallback(on_glfw_error);
    if (!glfwInit()) {
        g_glfw_error = nullptr;
        return "cannot initialise the window system: " + (error.empty() ? std::string("unknown error") : error);
    }
    glfw_ready_ = true;
    // Before any window exists that another program could send them to.
    selection_guard_ = std::make_unique<WindowSelectionGuard>();
    start_fonts();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_MAXIMIZED, options_.stored.maximized ? GLFW_TRUE : GLFW_FALSE);
    // The stored size is in points: on a scaled desktop the window grows
    // with the scale.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    std::string class_name;
    for (char c : app_name_) {
        if (c != ' ') class_name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    glfwWindowHintString(GLFW_X11_CLASS_NAME, class_name.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, class_name.c_str());
    // A stored size the screen cannot hold is refused by the X server or
    // drawn at gigabytes: the size and place fit the work area first.
    const platform::WindowGeometry geometry =
        platform::fit_window(options_.stored, primary_work_area(), options_.min_width, options_.min_height);
    window_ = glfwCreateWindow(geometry.width, geometry.height, options_.title.c_str(), nullptr, nullptr);
    if (window_ == nullptr) {
        g_glfw_error = nullptr;
        return "cannot create the window: " + (error.empty() ? std::string("unknown error") : error);
    }
    glfwSetWindowUserPointer(window_, this);
    glfwSetWindowSizeLimits(window_, options_.min_width, options_.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    update_pixels_per_point();
    if (geometry.x && geometry.y) glfwSetWindowPos(window_, *geometry.x, *geometry.y);
    if (options_.icon) {
        GLFWimage image{options_.icon->width, options_.icon->height, options_.icon->rgba.data()};
        glfwSetWindowIcon(window_, 1, &image);
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    g_glfw_error = nullptr;
    return std::nullopt;
}

std::optional<std::string> Runner::start_toolkit(ImFontAtlas* atlas) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext(atlas);
    imgui_ready_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // Toolkit memory lives in the runner's state folder, never in the
    // working directory.
    io.IniFilename = nullptr;
    if (const auto& dir = options_.state_dir) {
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
        if (!ec) {
            ini_path_ = (*dir / "imgui.ini").string();
            io.IniFilename = ini_path_.c_str();
        } else {
            TL_LOG(Warn, "tl_app::runner", "界面状态目录创建失败", {{"path", dir->string()}, {"error", ec.message()}});
        }
    }
    io.LogFilename = nullptr;
    // Characters the atlas lacks that widgets meet while drawing are added
    // from the system's fonts before the next frame.
    widgets::install_glyph_wishes(&glyph_wishes_);
    if (!ImGui_ImplGlfw_InitForOpenGL(window_, false)) return "cannot start the toolkit's window backend";
    backend_glfw_ready_ = true;
    clipboard_->route_toolkit_clipboard();
    if (!ImGui_ImplOpenGL3_Init("#version 130")) return "cannot start the OpenGL renderer";
    backend_gl_ready_ = true;
    install_callbacks();
    return std::nullopt;
}

void Runner::install_callbacks() {
    presses_ = std::make_unique<SameTimePresses>(window_);
    glfwSetKeyCallback(window_, Callbacks::key);
    glfwSetCharCallback(window_, Callbacks::character);
    glfwSetMouseButtonCallback(window_, Callbacks::mouse_button);
    glfwSetScrollCallback(window_, Callbacks::scroll);
    glfwSetCursorPosCallback(window_, Callbacks::cursor_pos);
    glfwSetCursorEnterCallback(window_, Callbacks::cursor_enter);
    glfwSetWindowFocusCallback(window_, Callbacks::focus);
    glfwSetDropCallback(window_, Callbacks::drop);
    glfwSetWindowRefreshCallback(window_, Callbacks::refresh);
    glfwSetWindowSizeCallback(window_, Callbacks::size);
    glfwSetWindowIconifyCallback(window_, Callbacks::iconify);
    glfwGetWindowSize(window_, &window_size_.first, &window_size_.second);
    iconified_ = glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
    glfwSetWindowContentScaleCallback(window_, Callbacks::content_scale);
}

void Runner::update_pixels_per_point() {
    float x_scale = 1.0f, y_scale = 1.0f;
    glfwGetWindowContentScale(window_, &x_scale, &y_scale);
    int width = 0, height = 0, fb_width = 0, fb_height = 0;
    glfwGetWindowSize(window_, &width, &height);
    glfwGetFramebufferSize(window_, &fb_width, &fb_height);
    // Where the framebuffer is larger than the window, the window system
    // already counts in points (Wayland, macOS) and the backend scales.
    const bool counts_pixels = width == fb_width || width == 0;
    const float scale = counts_pixels && std::isfinite(x_scale) && x_scale >= 1.0f ? x_scale : 1.0f;
    if (scale == pixels_per_point_) return;
    pixels_per_point_ = scale;
    glfwSetWindowSizeLimits(window_, static_cast<int>(std::lround(options_.min_width * scale)),
                            static_cast<int>(std::lround(options_.min_height * scale)), GLFW_DONT_CARE, GLFW_DONT_CARE);
    request_repaint();
}

void Runner::prepare_frame_resources() {
    const float raster_scale = font_scale_ * pixels_per_point_;
    // An atlas built on the helper thread takes the place of the current
    // one when it has the text sizes wanted now (a zoom clicked again
    // meanwhile drops it; the build below makes the right one).
    if (std::optional<BuiltAtlas> built = rebuild_.take()) {
        if (built->built && built->scale == raster_scale) {
            swap_atlas(std::move(*built));
            atlas_scale_ = raster_scale;
        }
    }
    // Before the first frame (a zoom stored in the settings) the atlas is
    // built at once, so the window never opens at the wrong text size.
    if (!device_objects_ready_ && (!atlas_scale_ || *atlas_scale_ != raster_scale)) {
        if (!theme::build_font_atlas(*ImGui::GetIO().Fonts, fonts_, raster_scale)) {
            TL_LOG(Warn, "tl_app::runner", "字体图集构建失败");
            ImGui::GetIO().Fonts->Clear();
            ImGui::GetIO().Fonts->AddFontDefault();
            ImGui::GetIO().Fonts->Build();
        }
        atlas_scale_ = raster_scale;
        atlas_stale_ = false;
    }
    // The renderer's objects come with the first frame; the font texture is
    // ours, one byte a texel from the start, so the frames that swap an
    // atlas in draw with the same kind of texture as every other frame.
    if (!device_objects_ready_) {
        create_device_objects_without_font_texture();
        font_texture_.upload(*ImGui::GetIO().Fonts);
        device_objects_ready_ = true;
    }
    // Other text sizes (a zoom, a desktop scale) or added characters: the
    // atlas is built again off this thread, and the frames go on with the
    // one they have until it is ready, so no frame waits for the
    // rasteriser.
    const bool resized = !atlas_scale_ || *atlas_scale_ != raster_scale;
    if ((resized || atlas_stale_) && !rebuild_.busy()) {
        rebuild_.start(fonts_, raster_scale, font_texture_.pixels(), waker());
        atlas_stale_ = false;
    }
    ImGui::GetIO().FontGlobalScale = 1.0f / pixels_per_point_;
    const bool dark = theme::dark_in_effect(preference_, system_dark_);
    ImGui::GetStyle() = dark ? styles_.dark : styles_.light;
}

// What stays on the frame is the upload of the new atlas's texture (one byte
// a texel, as tall as its glyphs reach); the previous atlas is freed on a
// helper thread.
void Runner::swap_atlas(BuiltAtlas built) {
    if (device_objects_ready_) font_texture_.upload(*built.atlas);
    ImGui::GetIO().Fonts = built.atlas.get();
    rebuild_.retire(std::exchange(atlas_, std::move(built.atlas)),
                    std::exchange(atlas_ranges_, std::move(built.ranges)));
}

namespace {

std::string millis_text(double ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", ms);
    return buffer;
}

double millis_between(Instant from, Instant to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

}  // namespace

void Runner::draw_frame() {
    std::optional<Instant> started, client_started, client_done;
    if (frame_log_) started = clock_.now();
    prepare_frame_resources();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    if (pixels_per_point_ != 1.0f) {
        // The backend measured in pixels; the toolkit lays out in points.
        ImGuiIO& io = ImGui::GetIO();
        const ImVec2 pixels = io.DisplaySize;
        io.DisplaySize = ImVec2(pixels.x / pixels_per_point_, pixels.y / pixels_per_point_);
        io.DisplayFramebufferScale =
            ImVec2(io.DisplayFramebufferScale.x * pixels_per_point_, io.DisplayFramebufferScale.y * pixels_per_point_);
        if (io.MousePos.x > -FLT_MAX / 2 && io.MousePos.y > -FLT_MAX / 2) {
            io.MousePos = ImVec2(io.MousePos.x / pixels_per_point_, io.MousePos.y / pixels_per_point_);
        }
    }
    ImGui::NewFrame();
    // This frame's keyboard input: the shortcuts at the head of the queue
    // become commands (run first thing in the frame), then the key presses
    // and characters up to the next shortcut go to the text widgets.
    text_input_ = input_.take_frame([this](const KeyEvent& event) {
        if (client_) client_->key(event);
    });
    if (frame_log_) client_started = clock_.now();
    if (client_) client_->frame();
    if (frame_log_) client_done = clock_.now();
    if (!glyph_wishes_.chars.empty()) want_chars(std::exchange(glyph_wishes_.chars, {}));
    ImGui::Render();
    int fb_width = 0, fb_height = 0;
    glfwGetFramebufferSize(window_, &fb_width, &fb_height);
    glViewport(0, 0, fb_width, fb_height);
    const ImVec4 clear = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window_);
    if (frame_log_) log_frame(*started, *client_started, *client_done);
}

// One event per frame: the whole frame, the application's part of it and the
// time since the previous frame began (how long the window showed the last
// picture).
void Runner::log_frame(Instant started, Instant client_started, Instant client_done) {
    const Instant done = clock_.now();
    std::string gap = last_frame_start_ ? millis_text(millis_between(*last_frame_start_, started)) : "";
    last_frame_start_ = started;
    log::emit(log::Level::Debug, "tl_app::runner", "帧已绘制",
              {{"ms", millis_text(millis_between(started, done))},
               {"app_ms", millis_text(millis_between(client_started, client_done))},
               {"gap_ms", std::move(gap)}});
}

// A key press or repeat into the input queue: a shortcut runs in its place
// among the other presses and characters; every other press a text widget
// uses is queued, so one released before the next frame still reaches it.
// True for a shortcut.
bool Runner::queue_press(int key, int mods) {
    const KeyEvent event = key_event_from_glfw(key, mods);
    if (event.key != Key::Other && match_shortcut(event)) {
        input_.push_shortcut(event);
        return true;
    }
    if (const std::optional<ImGuiKey> edit = edit_key_from_glfw(key)) {
        input_.push_text(widgets::TextInput::press(*edit, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0,
                                                   (mods & GLFW_MOD_ALT) != 0));
    }
    return false;
}

// What another thread calls to wake the event wait.
std::function<void()> Runner::waker() const {
    return [] { glfwPostEmptyEvent(); };
}

// Reads the window system's events, waiting up to `seconds` for one (not at
// all for 0).
void Runner::read_events(double seconds) { seconds > 0 ? glfwWaitEventsTimeout(seconds) : glfwPollEvents(); }

void Runner::event_loop() {
    Instant next_save = clock_.now() + kSaveInterval;
    while (!glfwWindowShouldClose(window_)) {
        // Whatever GLFW did meanwhile, an X error is logged, never the end.
        keep_x_error_handlers();
        Instant now = clock_.now();
        Instant deadline = next_save;
        if (repaint_at_) deadline = std::min(deadline, *repaint_at_);
        const Instant wakeup = (client_ ? client_->next_wakeup() : std::nullopt).value_or(Instant::max());
        deadline = std::min(deadline, wakeup);
        if (handover_) deadline = std::min(deadline, handover_->next_check().value_or(Instant::max()));
        if (frames_pending_ > 0 || input_seen_ || deadline <= now) {
            read_events(0);
        } else {
            read_events(std::max(std::chrono::duration<double>(deadline - now).count(), 0.001));
        }
        if (window_destroyed(window_)) glfwSetWindowShouldClose(window_, GLFW_TRUE);
        if (glfwWindowShouldClose(window_)) break;
        now = clock_.now();
        if (now >= next_save) {
            if (client_) client_->save();
            next_save = now + kSaveInterval;
        }
        if (input_seen_) {
            frames_pending_ = std::max(frames_pending_, kFramesAfterInput);
            input_seen_ = false;
        }
        // A later launch left files: the frame takes and opens them.
        if (handover_ && handover_->take_arrival(now)) request_repaint();
        // A paste arrived: the frame hands it to the widget that asked.
        if (selection_ && selection_->take_arrival()) request_repaint();
        // The atlas with a document's new characters is ready: the frame
        // swaps it in.
        const bool due =
            frames_pending_ > 0 || (repaint_at_ && *repaint_at_ <= now) || wakeup <= now || rebuild_.ready();
        if (!due) continue;
        if (repaint_at_ && *repaint_at_ <= now) repaint_at_.reset();
        if (frames_pending_ > 0) --frames_pending_;
        draw_frame();
        // Input that a shortcut held back waits for the next frame.
        if (!input_.empty()) request_repaint();
    }
}

std::optional<std::string> Runner::run(const ClientFactory& factory) {
    // Finding and rasterising the fonts takes about as long as creating the
    // window and its OpenGL context: both run at once. The atlas is built at
    // the default text sizes; another stored zoom rebuilds it before the
    // first frame.
    struct Prepared {
        theme::FontSet fonts;
        std::unique_ptr<ImFontAtlas> atlas;
        bool built = false;
    };
    std::future<Prepared> prepared;
    auto start_fonts = [&] {
        // Deferred (run when taken) only when no thread can be started.
        prepared = std::async(std::launch::async | std::launch::deferred, [] {
            Prepared out;
            out.fonts = theme::install_fonts(embedded_fonts());
            out.atlas = std::make_unique<ImFontAtlas>();
            out.built = theme::build_font_atlas(*out.atlas, out.fonts, 1.0f);
            return out;
        });
    };
    std::optional<StartGuard> starting(std::in_place);
    if (auto error = open_window(start_fonts)) {
        if (prepared.valid()) prepared.wait();
        return error;
    }
    frame_log_ = log::enabled(log::Level::Debug, "tl_app::runner");
    if (options_.handover_file) {
        handover_ = std::make_unique<HandoverWatch>(*options_.handover_file, waker());
    }
    selection_ = X11Selection::open(nullptr, waker());
    if (!selection_) TL_LOG(Warn, "tl_app::runner", "剪贴板无法连接窗口系统");
    clipboard_ = std::make_unique<WindowClipboard>(selection_.get());
    // The application object needs neither the toolkit nor the fonts: it is
    // built while the fonts are still being prepared.
    client_ = factory(*this);
    Prepared ready = prepared.get();
    fonts_ = std::move(ready.fonts);
    atlas_ = std::move(ready.atlas);
    if (ready.built) atlas_scale_ = 1.0f;
    if (auto error = start_toolkit(atlas_.get())) return error;
    // The first frame is drawn before the window is shown, so it never
    // appears empty.
    prepare_frame_resources();
    draw_frame();
    glfwShowWindow(window_);
    // A round trip to the window system: an error of the first frame or of
    // showing the window arrives while the start is still guarded.
    int x = 0, y = 0;
    glfwGetWindowPos(window_, &x, &y);
    starting.reset();
    keep_x_error_handlers();
    frames_pending_ = kFramesAfterInput;
    event_loop();
    if (client_) client_->save();
    glfwHideWindow(window_);
    return std::nullopt;
}

}  // namespace tl::app::runner
