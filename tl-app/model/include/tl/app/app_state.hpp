// The application object: tabs, jobs, settings, history and toasts, with the
// logic steps of every frame. Nothing here draws or knows the window toolkit;
// the window feeds key events and calls `frame_logic` before drawing, and the
// drawing code reads the accessors and calls the operations below.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/commands.hpp"
#include "tl/app/jobs.hpp"
#include "tl/app/leaf_types.hpp"
#include "tl/app/services.hpp"
#include "tl/app/tab.hpp"
#include "tl/app/tool_kind.hpp"
#include "tl/app/toasts.hpp"
#include "tl/app/utilities_fields.hpp"

namespace tl::app {

// The three values start-up loads before the object is built.
struct AppInit {
    Catalog catalogue;
    Settings settings;      // locale already replaced by the resolved code
    WindowState window;
    // Where settings, window state, history and the hand-over file live.
    UserDirs dirs;
};

// Theme choice: 0 light, 1 dark, 2 system. "light" and "dark" exactly, else 2.
std::uint8_t theme_choice_from_text(std::string_view text);
std::string_view theme_text(std::uint8_t choice);  // "light", "dark", "system"

// Default option values of a converter (identifier or alias); empty when unknown.
ConvertOptions default_convert_options(std::string_view converter_key);
// Adds the defaults missing from the tab's options; set values stay.
void fill_default_options(Tab& tab);
// Another converter resets the options to its defaults; the same keeps them.
void set_converter(Tab& tab, std::string_view converter_key);

class AppState;

// The tool filter of the side bar: the tools of a group, in value order, whose
// lower-cased title or description text contains `query` (already trimmed
// and lower-cased by the caller); every tool of the group for an empty query.
std::vector<ToolKind> matching_tools(const AppState& app, ToolGroup group, std::string_view query);

class AppState {
public:
    AppState(AppInit init, Services services, std::uint64_t worker_count = default_worker_count());
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // ---- frame cycle -------------------------------------------------------
    // Steps 1-5 of a frame: queued shortcut commands, handed-over files,
    // dropped files, job results and due validations (with the repaint
    // request), window-size tracking. Call once per frame before drawing.
    void frame_logic();
    // When the next frame is wanted without input: 30 ms from now while a job
    // runs, else the earliest validation deadline, else nothing.
    std::optional<Instant> next_wakeup() const;
    // A key press or repeat. Returns true when it is a shortcut: the command
    // runs at the next frame_logic and the key must not reach any widget.
    bool on_key(const KeyEvent& event);
    // Another frame as soon as possible (work that goes on over frames).
    void request_repaint();
    // The runner's periodic and final save call: writes the window state.
    void save_hook();

    // ---- commands ----------------------------------------------------------
    void execute_command(Command command);
    void zoom_in();
    void zoom_out();
    // The settings window's font-size choice (snapped).
    void set_font_scale(float scale);
    // The theme menu: stores the choice and its settings text, restyles, saves.
    void set_theme_choice(std::uint8_t choice);

    // ---- tabs --------------------------------------------------------------
    const std::vector<Tab>& tabs() const { return tabs_; }
    std::vector<Tab>& tabs() { return tabs_; }
    std::optional<std::size_t> active_index() const { return active_; }
    Tab* active_tab();
    const Tab* active_tab() const;
    Tab* find_tab(std::uint64_t id);
    std::uint64_t next_tab_id() const { return next_tab_id_; }

    std::uint64_t open_tab(ToolKind tool, std::string title, IndentStyle indent, bool sort_keys);
    // Shows the first tab of the tool, opening one when there is none.
    std::uint64_t open_tool(ToolKind tool);
    // A new Parse tab with the indent and key sorting of the settings.
    std::uint64_t open_new_parse_tab();
    void activate_tab(std::size_t index);
    // Cancels the tab's pending validation and removes it (no confirmation).
    void close_tab(std::size_t index);
    // Replaces a tab's whole input (set_tab_text with the current time).
    void set_tab_input(Tab& tab, std::string text);
    // After an in-place edit of tab.input (the editor): schedules validation,
    // and moves a text grown past the large threshold to the read-only view.
    void input_edited(Tab& tab);
    // The indent of the active tab when there is one, else from the settings.
    IndentStyle opening_indent() const;

    // ---- jobs --------------------------------------------------------------
    void submit_format();
    void submit_minify();
    void submit_json5();
    void submit_convert();
    void register_cancel_flag(std::uint64_t tab_id, CancelFlag flag);
    void cancel_tab_job(std::uint64_t tab_id);
    void poll_jobs();
    // Applies one result to the tab of its id and generation (poll_jobs does
    // this for every result it takes).
    void apply_result(JobResult result);
    bool any_running() const;
    // Requests sent whose results have not been taken yet.
    std::uint64_t jobs_in_flight() const { return jobs_in_flight_; }
    std::uint64_t worker_count() const { return pool_.worker_count(); }

    // ---- files, settings, locale -------------------------------------------
    void open_path(const std::filesystem::path& path);
    void open_file_dialog();
    void save_as();
    void save_to_path(const std::filesystem::path& path);
    void remember_recent_file(const std::filesystem::path& path);
    // Writes the settings copy; a failure becomes an error toast.
    void persist_settings();
    void set_locale(Locale locale);
    void open_forwarded_paths();
    void open_dropped_files();
    const Settings& settings() const { return settings_; }
    // Change a setting here, then call persist_settings.
    Settings& settings_mut() { return settings_; }

    // ---- history -----------------------------------------------------------
    void ensure_history_store();
    void record_history(std::string_view tool_key);
    void reload_history();
    void restore_history_record(const HistoryRecord& record);
    void delete_history_record(std::int64_t id);
    void clear_history();
    const std::vector<HistoryRecord>& history_rows() const { return history_rows_; }
    bool history_store_open() const { return history_store_ != nullptr; }
    // Set the first time anything opens or tries to open the store.
    bool history_open_attempted() const { return history_open_attempted_; }

    // ---- toasts and texts ----------------------------------------------------
    // Queues a notice and asks for an immediate repaint.
    void push_toast(ToastKind kind, std::string message);
    Toasts& toasts() { return toasts_; }
    const Toasts& toasts() const { return toasts_; }
    // The text of a catalogue key in the current locale.
    std::string tr(std::string_view key, const TrArgs& args = {}) const;
    // Puts a text on the system clipboard; the failure's display text when
    // it fails.
    std::optional<std::string> copy_to_clipboard(std::string_view text);
    const Catalog& catalogue() const { return catalogue_; }
    Locale locale() const;

    // ---- window ------------------------------------------------------------
    void track_window_size();
    void persist_window_state();
    const WindowState& window_state() const { return window_; }
    void set_instance_lock(std::optional<InstanceLock> lock);

    std::uint8_t theme_choice() const { return theme_choice_; }
    float font_scale() const { return font_scale_; }
    Instant now() const { return services_.clock->now(); }

    // ---- plain view state (read and written by the drawing code) ------------
    bool focus_mode = false;
    bool shortcuts_open = false;
    bool settings_open = false;
    bool about_open = false;
    bool clear_confirmation_open = false;
    std::string tool_filter;
    std::string history_query;
    UtilitiesFields utilities;

private:
    void send_job(JobRequest request);
    // A tab is running or a result is still to come: poll every 30 ms.
    bool awaiting_results() const { return jobs_in_flight_ > 0 || any_running(); }
    // A tab's tool or converter direction may change without an edit: what
    // another reader found is dropped and the input validated again (or left
    // alone when the tab is no longer validated automatically).
    void follow_validation_readers(Instant now);
    void send_due_validations(Instant now);
    void request_next_repaint();
    std::string tool_title(ToolKind tool) const;

    Services services_;
    UserDirs dirs_;
    std::optional<std::size_t> active_;
    std::vector<Tab> tabs_;
    std::uint64_t next_tab_id_ = 1;
    WorkerPool pool_;
    std::map<std::uint64_t, CancelFlag> cancel_flags_;
    Settings settings_;
    Toasts toasts_;
    std::vector<HistoryRecord> history_rows_;
    std::unique_ptr<HistoryStore> history_store_;
    std::optional<InstanceLock> instance_lock_;
    // Looked at every frame: a lasting failure is logged once.
    platform::HandoverWarnings handover_warnings_;
    Instant last_window_save_;
    Catalog catalogue_;
    WindowState window_;
    float font_scale_ = 1.0f;
    bool window_dirty_ = false;
    bool history_open_attempted_ = false;
    std::uint8_t theme_choice_ = 2;
    std::vector<Command> pending_commands_;
    std::uint64_t jobs_in_flight_ = 0;
};

}  // namespace tl::app
