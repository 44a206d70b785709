// The application object: its parts (texts, preferences, tabs, jobs,
// history, toasts, shell flags, the utilities texts, the window geometry)
// and the operations that join them, with the logic steps of every frame.
// Nothing here draws or knows the window toolkit; the window feeds key
// events and calls `frame_logic` before drawing, and the drawing code reads
// the parts and calls the operations below.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/app/commands.hpp"
#include "tl/app/app/file_worker.hpp"
#include "tl/app/app/history_state.hpp"
#include "tl/app/app/job_client.hpp"
#include "tl/app/app/preferences.hpp"
#include "tl/app/app/services.hpp"
#include "tl/app/app/tab_list.hpp"
#include "tl/app/app/texts.hpp"
#include "tl/app/app/window_tracker.hpp"
#include "tl/app/pages/utilities_fields.hpp"
#include "tl/app/search/search_worker.hpp"
#include "tl/app/shell/shell_flags.hpp"
#include "tl/app/toasts/toasts.hpp"
#include "tl/platform/single_instance.hpp"

namespace tl::app {

// The values start-up loads before the object is built.
struct AppInit {
    i18n::Catalog catalogue;
    platform::Settings settings;  // locale already replaced by the resolved code
    platform::WindowState window;
    // Where settings, window state, history and the hand-over file live.
    platform::UserDirs dirs;
};

class AppState {
public:
    AppState(AppInit init, Services services, std::uint64_t worker_count = default_worker_count());
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // ---- parts ---------------------------------------------------------------
    Texts texts;
    Preferences prefs;
    TabList tabs;
    JobClient jobs;
    HistoryState history;
    Toasts toasts;
    ShellFlags shell;
    UtilitiesFields utilities;
    WindowTracker window;
    // The thread of the search bar's searches and replace-alls.
    SearchWorker searches;
    // The thread that reads the files opened and writes the files saved.
    FileWorker files;

    // ---- frame cycle -------------------------------------------------------
    // The logic steps of a frame, before any drawing: queued shortcut
    // commands, handed-over files, dropped files, files read and saved,
    // finished history requests, job results and due validations (with the
    // repaint request), window-size tracking. Call once per frame.
    void frame_logic();
    // When the next frame is wanted without input: 30 ms from now while a job
    // runs or a file or history request is not through, else the earliest
    // validation deadline, else nothing.
    std::optional<Instant> next_wakeup() const;
    // A key press or repeat. Returns true when it is a shortcut: the command
    // runs at the next frame_logic and the key must not reach any widget.
    bool on_key(const KeyEvent& event);
    // Another frame as soon as possible (work that goes on over frames).
    void request_repaint();
    // The runner's periodic and final save call: writes the window state.
    void save_hook();
    Instant now() const { return services_.clock->now(); }

    // ---- preferences -------------------------------------------------------
    void zoom_in();
    void zoom_out();
    // The settings window's font-size choice (snapped).
    void set_font_scale(float scale);
    // The theme menu: stores the choice and its settings text, restyles, saves.
    void set_theme_choice(ThemeChoice choice);
    // Writes the settings; a failure becomes an error toast.
    void persist_settings();
    // Retitles the tabs not read from a file and saves the choice.
    void set_locale(i18n::Locale locale);

    // ---- tabs --------------------------------------------------------------
    // Shows the first tab of the tool, opening one when there is none.
    std::uint64_t open_tool(ToolKind tool);
    // A new Parse tab with the indent and key sorting of the settings.
    std::uint64_t open_new_parse_tab();
    // Cancels the tab's pending validation and removes it (no confirmation).
    void close_tab(std::size_t index);
    // Replaces a tab's whole input (set_tab_text with the current time).
    void set_tab_input(Tab& tab, std::string text);
    // After an in-place edit of tab.input (the editor): schedules validation,
    // and moves a text grown past the large threshold to the read-only view.
    void input_edited(Tab& tab);
    // An edit (a paste, a replacement) that would take a text past what a
    // tab keeps is refused: the text stays as it is, an error toast says so.
    void refuse_oversized_edit();
    // The indent of the active tab when there is one, else from the settings.
    core::IndentStyle opening_indent() const;

    // ---- jobs --------------------------------------------------------------
    void submit_format();
    void submit_minify();
    void submit_json5();
    void submit_convert();
    // Applies the results that arrived, sends the validations that are due
    // and asks for the next repaint.
    void poll_jobs();

    // ---- files -------------------------------------------------------------
    // Reads the file off the interface thread; it opens in a tab (or fails
    // with a toast) at the frame after the read.
    void open_path(const std::filesystem::path& path);
    void open_file_dialog();
    void save_as();
    // Writes the tab's text off the interface thread: the toast, the tab's
    // path and title, and the cleared changed mark come with the outcome,
    // at the frame after the write.
    void save_to_path(const std::filesystem::path& path);
    void remember_recent_file(const std::filesystem::path& path);
    void open_forwarded_paths();
    void open_dropped_files();
    // Frame step: opens the files read and reports the saves written.
    void poll_files();

    // ---- history -----------------------------------------------------------
    // Each asks the history thread and returns at once, so that no frame
    // waits for the store; the outcome is applied by poll_history.
    void record_history(std::string_view tool_key);
    // Lists with the trimmed search text (none: every entry).
    void reload_history();
    // Opens a new tab with the entry's text once the text has been read.
    void restore_history_record(const platform::HistoryRecord& record);
    void delete_history_record(std::int64_t id);
    void clear_history();
    // Frame step: the outcomes of history requests (rows, restored tabs,
    // toasts).
    void poll_history();

    // ---- notices and the system --------------------------------------------
    // Queues a notice and asks for an immediate repaint.
    void push_toast(ToastKind kind, std::string message);
    // Frame step, after the drawing that may have queued notices: drops the
    // expired ones and, while any is left to show, asks for a frame 200 ms
    // later, so that each goes in time without other input.
    void expire_toasts();
    // Puts a text on the system clipboard; the failure's display text when
    // it fails.
    std::optional<std::string> copy_to_clipboard(std::string_view text);
    // The same for a result, without a copy: a text that the clipboard
    // cannot carry fails at once, unscanned.
    std::optional<std::string> copy_to_clipboard(const ResultText& text);
    void track_window_size();
    void persist_window_state();
    void set_instance_lock(std::optional<platform::InstanceLock> lock);

private:
    void send_job(JobRequest request) { jobs.send(std::move(request)); }
    // A tab is running, a result is still to come, or a history request or
    // a file read or write is not through: poll every 30 ms.
    bool awaiting_results() const {
        return jobs.in_flight() > 0 || tabs.any_running() || history.busy() || files.busy();
    }
    void request_next_repaint();
    void open_read_file(FileRead read);
    void use_dropped_content(FileRead read);
    void saved_file(FileWritten written);
    std::string tool_title(ToolKind tool) const;

    Services services_;
    platform::UserDirs dirs_;
    std::optional<platform::InstanceLock> instance_lock_;
    // Looked at every frame: a lasting failure is logged once.
    platform::HandoverWarnings handover_warnings_;
    std::vector<Command> pending_commands_;
};

}  // namespace tl::app
