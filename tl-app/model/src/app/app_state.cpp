/*
 * Holds the application's top-level state and drives each frame. Key presses queue commands, and
 * frame_logic runs them, then polls file, history and job results and tracks the window size.
 * request_next_repaint schedules the next frame from pending results or the earliest validation
 * deadline. Preference changes restyle through the host and are then written to the settings file,
 * with an error toast when writing fails. The host, clock, clipboard and dialogs all come from the
 * services handed in at construction.
 */
#include "tl/app/app/app_state.hpp"

#include <chrono>
#include <utility>

#include "tl/app/app/font_scale.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

using i18n::Locale;
using platform::InstanceLock;

AppState::AppState(AppInit init, Services services, std::uint64_t worker_count)
    : texts(std::move(init.catalogue)),
      prefs(std::move(init.settings)),
      jobs(worker_count),
      window(init.window, services.clock->now()),
      services_(services),
      dirs_(std::move(init.dirs)) {
    // The history thread opens the store now, off every frame.
    history.start(dirs_);
    // The app starts with one Parse tab open.
    open_new_parse_tab();
}

// Releasing the pool closes the job channel, so idle workers return; the
// history thread finishes its writes and closes the database, and the
// instance lock frees its name.
AppState::~AppState() = default;

std::string AppState::tool_title(ToolKind tool) const { return texts.tr(tool_title_key(tool)); }

void AppState::push_toast(ToastKind kind, std::string message) {
    toasts.push(kind, std::move(message), now());
    services_.host->request_repaint();
}

void AppState::expire_toasts() {
    // A follow-up repaint after Toasts::kRefresh is requested only when expire returns true;
    // otherwise no timer is set here.
    if (toasts.expire(now())) services_.host->request_repaint_after(Toasts::kRefresh);
}

// Returns the clipboard's error text, or none when the copy succeeded.
std::optional<std::string> AppState::copy_to_clipboard(std::string_view text) {
    return services_.clipboard->copy_text(text);
}

std::optional<std::string> AppState::copy_to_clipboard(const ResultText& text) {
    // An output the clipboard cannot carry fails before the clipboard is touched, with the
    // conversion error's own display text.
    if (!text.clipboard_safe()) return platform::PlatformError::clipboard_conversion().display_text();
    return services_.clipboard->copy_shared(text.share());
}

void AppState::set_instance_lock(std::optional<InstanceLock> lock) { instance_lock_ = std::move(lock); }

// ---- frame cycle -----------------------------------------------------------

bool AppState::on_key(const KeyEvent& event) {
    // Keys are only queued here; the command runs in the next frame_logic, and true tells the
    // caller the key was used.
    std::optional<Command> command = match_shortcut(event);
    if (!command) return false;
    pending_commands_.push_back(*command);
    services_.host->request_repaint();
    return true;
}

void AppState::request_repaint() { services_.host->request_repaint(); }

void AppState::frame_logic() {
    std::vector<Command> commands;
    // Swapping the queue out first means a command queued while these run waits for the next frame
    // instead of extending this loop.
    commands.swap(pending_commands_);
    for (Command command : commands) execute_command(*this, command);
    open_forwarded_paths();
    open_dropped_files();
    poll_files();
    poll_history();
    poll_jobs();
    track_window_size();
}

std::optional<Instant> AppState::next_wakeup() const {
    // While results are awaited the frame polls every 30 ms; otherwise it wakes only for the
    // earliest validation deadline, or not at all.
    if (awaiting_results()) return now() + Millis(30);
    std::optional<Instant> earliest;
    for (const Tab& tab : tabs.all()) {
        if (tab.validation_deadline && (!earliest || *tab.validation_deadline < *earliest)) {
            earliest = tab.validation_deadline;
        }
    }
    return earliest;
}

void AppState::request_next_repaint() {
    if (awaiting_results()) {
        services_.host->request_repaint_after(Millis(30));
        return;
    }
    std::optional<Instant> deadline = next_wakeup();
    if (!deadline) return;
    Instant current = now();
    // Rounded up so the repaint never lands before the deadline: 2.3 ms left asks for 3 ms, and a
    // deadline already past asks for 0.
    Millis left = *deadline > current ? std::chrono::ceil<Millis>(*deadline - current) : Millis(0);
    services_.host->request_repaint_after(left);
}

void AppState::save_hook() { persist_window_state(); }

void AppState::track_window_size() {
    window.track(services_.host->inner_size());
    // The size is written only when save_due allows it, not on every frame of a resize.
    if (window.save_due(now())) persist_window_state();
}

void AppState::persist_window_state() {
    // A failed window save is only logged, never shown to the user.
    if (auto failure = window.save(dirs_, now())) {
        TL_LOG(Warn, "tl_app::state", "窗口状态保存失败", {{"error", failure->display_text()}});
    }
}

// ---- preferences -----------------------------------------------------------

void AppState::set_font_scale(float scale) {
    prefs.set_font_scale(scale);
    services_.host->apply_theme(prefs.theme(), prefs.font_scale());
    persist_settings();
}

void AppState::zoom_in() { set_font_scale(zoom_step_up(prefs.font_scale())); }
void AppState::zoom_out() { set_font_scale(zoom_step_down(prefs.font_scale())); }

void AppState::set_theme_choice(ThemeChoice choice) {
    prefs.set_theme(choice);
    services_.host->apply_theme(prefs.theme(), prefs.font_scale());
    persist_settings();
}

void AppState::persist_settings() {
    auto written = platform::save_settings(platform::settings_file(dirs_), prefs.settings());
    if (!written) push_toast(ToastKind::Error, written.error().display_text());
}

void AppState::set_locale(Locale locale) {
    texts.set_locale(locale);
    // The settings keep the locale's code, written by persist_settings below.
    prefs.settings_mut().locale = std::string(i18n::locale_code(locale));
    for (Tab& tab : tabs.all()) {
        // Only tabs without a file take the new tool title; tabs with a file keep the file's name.
        if (!tab.file_path) tab.title = tool_title(tab.tool);
    }
    persist_settings();
    services_.host->request_repaint();
}

}  // namespace tl::app
