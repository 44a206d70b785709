#include <system_error>
#include <variant>

#include "tl/app/app/app_state.hpp"
#include "tl/app/app/startup.hpp"
#include "tl/app/lib/text.hpp"
#include "tl/platform/single_instance.hpp"

namespace tl::app {

using core::IndentStyle;
using platform::PlatformError;

namespace {

std::filesystem::path absolute_path(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

}  // namespace

void AppState::open_path(const std::filesystem::path& path) { files.read(path); }

void AppState::open_read_file(FileRead read) {
    if (read.dropped_content) {
        use_dropped_content(std::move(read));
        return;
    }
    const std::filesystem::path& path = read.path;
    if (!read.text) {
        const PlatformError& error = read.text.error();
        const char* key = error.kind == platform::PlatformErrorKind::FileTooLarge ? "desktop.files.tooLarge"
                                                                                  : "desktop.files.openFailed";
        push_toast(ToastKind::Error, texts.tr(key, {{"message", error.display_text()}}));
        return;
    }
    ToolKind tool = has_json5_extension(path) ? ToolKind::Json5 : ToolKind::Parse;
    std::string fresh_title = tool_title(tool);
    IndentStyle indent = opening_indent();

    std::optional<std::size_t> target;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Tab& tab = tabs.all()[i];
        if (!tab.file_path && tab.input.empty() && !tab.changed && tab.title == fresh_title) {
            target = i;
            break;
        }
    }
    if (!target) {
        tabs.open(tool, fresh_title, indent, prefs.settings().sort_keys);
        target = tabs.size() - 1;
    }
    Tab& tab = tabs.all()[*target];
    tab.tool = tool;
    tab.title = display_file_name(path);
    tab.file_path = path;
    set_tab_text(tab, std::move(read.text.value()), std::move(read.lines), now());
    tab.changed = false;
    tabs.activate(*target);
    remember_recent_file(path);
    services_.host->request_repaint();
}

void AppState::open_file_dialog() {
    if (auto path = services_.dialogs->pick_open_file(texts.tr("desktop.files.openTitle"))) open_path(*path);
}

void AppState::save_as() {
    std::string name;
    if (const Tab* tab = tabs.active()) {
        if (tab->file_path) {
            std::filesystem::path file = tab->file_path->filename();
            if (!file.empty() && file != "." && file != "..") name = display_file_name(*tab->file_path);
        }
        if (name.empty()) {
            std::string title = trim_text(tab->title);
            if (!title.empty()) name = title + ".json";
        }
    }
    if (name.empty()) name = "result.json";
    if (auto path = services_.dialogs->pick_save_file(texts.tr("desktop.files.saveTitle"), name)) save_to_path(*path);
}

void AppState::save_to_path(const std::filesystem::path& path) {
    Tab* tab = tabs.active();
    if (!tab) return;
    // The output only when it is still the result of the current input: an
    // input edited after the output was produced is the newer text.
    bool output_current = !tab->output.empty() && tab->output_generation == tab->generation;
    SharedText text = output_current ? tab->output.share() : tab->input.share();
    if (text->empty()) return;
    // The file worker writes the tab's own bytes; an edit meanwhile copies
    // them first (the input is copy on write, the output never changes).
    files.write(path, std::move(text), tab->id, tab->generation);
}

void AppState::saved_file(FileWritten written) {
    const std::filesystem::path& path = written.path;
    if (written.error) {
        push_toast(ToastKind::Error,
                   texts.tr("desktop.files.saveFailed", {{"message", written.error->display_text()}}));
        return;
    }
    // The file is there whatever became of the tab: the user is told and the
    // file is remembered; a tab closed meanwhile has nothing to update.
    if (Tab* tab = tabs.find(written.tab_id)) {
        tab->file_path = path;
        tab->title = display_file_name(path);
        // Edits made while the file was written are not in it.
        if (tab->generation == written.generation) tab->changed = false;
    }
    push_toast(ToastKind::Success, texts.tr("desktop.files.saved", {{"path", path_text(path)}}));
    remember_recent_file(path);
}

void AppState::poll_files() {
    for (FileOutcome& outcome : files.take_done()) {
        if (auto* read = std::get_if<FileRead>(&outcome)) {
            open_read_file(std::move(*read));
        } else {
            saved_file(std::move(std::get<FileWritten>(outcome)));
        }
    }
}

void AppState::remember_recent_file(const std::filesystem::path& path) {
    prefs.remember_recent_file(path_text(absolute_path(path)));
    persist_settings();
}

void AppState::open_forwarded_paths() {
    // Each file opens its tab once its text has been read (in this order).
    for (const std::string& path : platform::take_open_requests(dirs_, handover_warnings_)) {
        open_path(std::filesystem::path(path));
    }
}

// Every item goes to the file worker, in the order dropped: the frame
// neither looks at nor reads a dropped path. A regular file opens like any
// other; the content of anything else is dropped text (use_dropped_content).
void AppState::open_dropped_files() {
    for (std::filesystem::path& path : services_.host->take_dropped_files()) files.read_dropped(std::move(path));
}

// A dropped item that is not a regular file: its content replaces the
// active tab's input. The reader refuses folders, FIFOs and devices, which
// ends in the read-failed notice.
void AppState::use_dropped_content(FileRead read) {
    if (!read.text) {
        // The reader's own text (the system's or the UTF-8 decoder's).
        const PlatformError& failure = read.text.error();
        std::string message = failure.message.empty() ? failure.display_text() : failure.message;
        push_toast(ToastKind::Error, texts.tr("desktop.files.readFailed", {{"message", message}}));
        return;
    }
    Tab* tab = tabs.active();
    if (!tab) {
        open_new_parse_tab();
        tab = tabs.active();
    }
    set_tab_text(*tab, std::move(read.text.value()), std::move(read.lines), now());
}

}  // namespace tl::app
