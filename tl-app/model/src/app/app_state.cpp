#include "tl/app/app_state.hpp"

#include <algorithm>
#include <cmath>

#include "tl/base/log.hpp"

namespace tl::app {

std::uint8_t theme_choice_from_text(std::string_view text) {
    if (text == "light") return 0;
    if (text == "dark") return 1;
    return 2;
}

std::string_view theme_text(std::uint8_t choice) {
    switch (choice) {
        case 0: return "light";
        case 1: return "dark";
        default: return "system";
    }
}

AppState::AppState(AppInit init, Services services, std::uint64_t worker_count)
    : services_(services),
      dirs_(std::move(init.dirs)),
      pool_(worker_count),
      settings_(std::move(init.settings)),
      catalogue_(std::move(init.catalogue)),
      window_(init.window) {
    theme_choice_ = theme_choice_from_text(settings_.theme);
    font_scale_ = snap_font_scale(settings_.font_scale);
    open_tab(ToolKind::Parse, tool_title(ToolKind::Parse), indent_from_size(settings_.indent_size),
             settings_.sort_keys);
    last_window_save_ = now();
}

// Releasing the pool closes the job channel, so idle workers return; the
// history store closes its database and the instance lock frees its name.
AppState::~AppState() = default;

std::string AppState::tr(std::string_view key, const TrArgs& args) const {
    std::vector<i18n::TranslationArg> list;
    list.reserve(args.size());
    for (const auto& [name, value] : args) list.push_back({name, value});
    return i18n::translate_args(catalogue_, key, list);
}

Locale AppState::locale() const { return catalogue_.current; }

std::string AppState::tool_title(ToolKind tool) const { return tr(tool_title_key(tool)); }

void AppState::push_toast(ToastKind kind, std::string message) {
    toasts_.push(kind, std::move(message), now());
    services_.host->request_repaint();
}

void AppState::set_instance_lock(std::optional<InstanceLock> lock) { instance_lock_ = std::move(lock); }

// ---- frame cycle -----------------------------------------------------------

bool AppState::on_key(const KeyEvent& event) {
    std::optional<Command> command = match_shortcut(event);
    if (!command) return false;
    pending_commands_.push_back(*command);
    services_.host->request_repaint();
    return true;
}

void AppState::request_repaint() { services_.host->request_repaint(); }

void AppState::frame_logic() {
    std::vector<Command> commands;
    commands.swap(pending_commands_);
    for (Command command : commands) execute_command(command);
    open_forwarded_paths();
    open_dropped_files();
    poll_jobs();
    track_window_size();
}

bool AppState::any_running() const {
    return std::any_of(tabs_.begin(), tabs_.end(),
                       [](const Tab& tab) { return tab.status.kind == JobStatus::Kind::Running; });
}

std::optional<Instant> AppState::next_wakeup() const {
    if (awaiting_results()) return now() + Millis(30);
    std::optional<Instant> earliest;
    for (const Tab& tab : tabs_) {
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
    Millis left = *deadline > current
                      ? std::chrono::ceil<Millis>(*deadline - current)
                      : Millis(0);
    services_.host->request_repaint_after(left);
}

void AppState::save_hook() { persist_window_state(); }

void AppState::track_window_size() {
    std::optional<InnerSize> size = services_.host->inner_size();
    if (size) {
        if (std::fabs(size->width - window_.width) > 0.5f ||
            std::fabs(size->height - window_.height) > 0.5f) {
            window_.width = size->width;
            window_.height = size->height;
            window_dirty_ = true;
        }
    }
    if (window_dirty_ && now() - last_window_save_ >= std::chrono::seconds(2)) persist_window_state();
}

void AppState::persist_window_state() {
    window_dirty_ = false;
    last_window_save_ = now();
    auto written = platform::save_window_state(dirs_, window_);
    if (!written) {
        TL_LOG(Warn, "tl_app::state", "窗口状态保存失败", {{"error", written.error().display_text()}});
    }
}

// ---- commands --------------------------------------------------------------

void AppState::execute_command(Command command) {
    switch (command) {
        case Command::NewTab:
            open_new_parse_tab();
            break;
        case Command::CloseTab:
            if (active_) close_tab(*active_);
            break;
        case Command::NextTab:
            if (active_) active_ = (*active_ + 1) % tabs_.size();
            break;
        case Command::Find:
            if (Tab* tab = active_tab()) {
                tab->search.open = true;
                tab->search.replace_mode = false;
                tab->search.replace_text.clear();
                tab->search.focus_search = true;
            }
            break;
        case Command::Replace:
            if (Tab* tab = active_tab()) {
                tab->search.open = true;
                tab->search.replace_mode = true;
                tab->search.focus_search = true;
            }
            break;
        case Command::Format:
            submit_format();
            break;
        case Command::Minify:
            submit_minify();
            break;
        case Command::CopyResult: {
            const Tab* tab = active_tab();
            if (!tab) {
                push_toast(ToastKind::Info, tr("desktop.messages.noActiveTab"));
            } else if (tab->output.empty()) {
                push_toast(ToastKind::Info, tr("messages.nothingToCopy"));
            } else if (auto failure = services_.clipboard->copy_text(tab->output)) {
                push_toast(ToastKind::Error, tr("messages.copyFailed", {{"message", *failure}}));
            } else {
                push_toast(ToastKind::Success, tr("messages.copied"));
            }
            break;
        }
        case Command::ZoomIn:
            zoom_in();
            break;
        case Command::ZoomOut:
            zoom_out();
            break;
        case Command::ZoomReset:
            set_font_scale(1.0f);
            break;
        case Command::FocusMode:
            focus_mode = !focus_mode;
            break;
        case Command::Shortcuts:
            shortcuts_open = !shortcuts_open;
            break;
        case Command::Settings:
            settings_open = !settings_open;
            break;
        case Command::Open:
            open_file_dialog();
            break;
        case Command::Save: {
            const Tab* tab = active_tab();
            if (tab && tab->file_path) {
                std::filesystem::path path = *tab->file_path;
                save_to_path(path);
            } else {
                save_as();
            }
            break;
        }
        case Command::SaveAs:
            save_as();
            break;
        case Command::About:
            about_open = !about_open;
            break;
    }
}

void AppState::set_font_scale(float scale) {
    font_scale_ = snap_font_scale(scale);
    settings_.font_scale = font_scale_;
    services_.host->apply_theme(theme_choice_, font_scale_);
    persist_settings();
}

void AppState::zoom_in() { set_font_scale(zoom_step_up(font_scale_)); }
void AppState::zoom_out() { set_font_scale(zoom_step_down(font_scale_)); }

void AppState::set_theme_choice(std::uint8_t choice) {
    theme_choice_ = choice > 2 ? 2 : choice;
    settings_.theme = std::string(theme_text(theme_choice_));
    services_.host->apply_theme(theme_choice_, font_scale_);
    persist_settings();
}

}  // namespace tl::app
