/*
 * Loads and saves settings.json and window.json. Loading runs read_record (bounded read, UTF-8
 * check, JSON parse with duplicate-key detection, decode_record over the field tables) and then
 * load_record, which logs problems and falls back to the defaults. Saving serialises each record
 * by hand through PrettyObject in table key order, and save_text creates the folders and writes
 * atomically. Before that, save_settings calls keep_unusable_settings, so that a settings file
 * which would read as defaults is copied to a backup before it is overwritten.
 */
#include "tl/platform/settings.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "../lib/fs.hpp"
#include "../lib/json_text.hpp"
#include "record_decoder.hpp"
#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/reader.hpp"
#include "tl/core/writer.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::platform {

namespace fs = std::filesystem;
using core::JsonValue;
using detail::FieldSpec;

namespace {

// Log target for every warning and debug line in this file.
constexpr const char* kTarget = "tl_platform::config";

// Passes the destination type's maximum, so tabSize 300 fails with "expected u8" instead of
// wrapping; the cast cannot truncate because parsed is at most that maximum.
template <class Int>
bool field_unsigned(const JsonValue& v, Int& out, std::string_view type_name, std::string& error) {
    std::uint64_t parsed = 0;
    if (!detail::decode_unsigned(v, std::numeric_limits<Int>::max(), type_name, parsed, error)) return false;
    out = static_cast<Int>(parsed);
    return true;
}

// clang-format off
const std::array<FieldSpec<EditorSettings>, 3> kEditorFields{{
    {"showLineNumbers", [](const JsonValue& v, EditorSettings& r, std::string& e) { return detail::decode_bool(v, r.show_line_numbers, e); }},
    {"wordWrap", [](const JsonValue& v, EditorSettings& r, std::string& e) { return detail::decode_bool(v, r.word_wrap, e); }},
    {"tabSize", [](const JsonValue& v, EditorSettings& r, std::string& e) { return field_unsigned(v, r.tab_size, "u8", e); }},
}};

// Table order is also the order of the array form of a record and should stay in step with the key
// order that settings_to_text writes.
const std::array<FieldSpec<HistorySettings>, 2> kHistoryFields{{
    {"enabled", [](const JsonValue& v, HistorySettings& r, std::string& e) { return detail::decode_bool(v, r.enabled, e); }},
    {"maxRecords", [](const JsonValue& v, HistorySettings& r, std::string& e) { return field_unsigned(v, r.max_records, "u64", e); }},
}};

// Example of the array form: [1, "en-US"] sets schemaVersion and locale and leaves the other eight
// fields at their defaults.
const std::array<FieldSpec<Settings>, 10> kSettingsFields{{
    {"schemaVersion", [](const JsonValue& v, Settings& r, std::string& e) { return field_unsigned(v, r.schema_version, "u32", e); }},
    {"locale", [](const JsonValue& v, Settings& r, std::string& e) { return detail::decode_string(v, r.locale, e); }},
    {"theme", [](const JsonValue& v, Settings& r, std::string& e) { return detail::decode_string(v, r.theme, e); }},
    {"fontScale", [](const JsonValue& v, Settings& r, std::string& e) { return detail::decode_f32(v, r.font_scale, e); }},
    {"indentSize", [](const JsonValue& v, Settings& r, std::string& e) { return field_unsigned(v, r.indent_size, "u8", e); }},
    {"sortKeys", [](const JsonValue& v, Settings& r, std::string& e) { return detail::decode_bool(v, r.sort_keys, e); }},
    {"recentFiles", [](const JsonValue& v, Settings& r, std::string& e) { return detail::decode_string_list(v, r.recent_files, e); }},
    {"maxRecentFiles", [](const JsonValue& v, Settings& r, std::string& e) { return field_unsigned(v, r.max_recent_files, "u64", e); }},
    {"editor", [](const JsonValue& v, Settings& r, std::string& e) {
         // The section is decoded into a fresh default value, so keys missing from "editor" take
         // the defaults, and r.editor changes only when the whole section decodes.
         EditorSettings section;
         if (!detail::decode_record(v, "struct EditorSettings", kEditorFields, section, e)) return false;
         r.editor = section;
         return true;
     }},
    {"history", [](const JsonValue& v, Settings& r, std::string& e) {
         HistorySettings section;
         if (!detail::decode_record(v, "struct HistorySettings", kHistoryFields, section, e)) return false;
         r.history = section;
         return true;
     }},
}};

// x and y accept null, which the window-state writer uses for an unknown position.
const std::array<FieldSpec<WindowState>, 5> kWindowFields{{
    {"width", [](const JsonValue& v, WindowState& r, std::string& e) { return detail::decode_f32(v, r.width, e); }},
    {"height", [](const JsonValue& v, WindowState& r, std::string& e) { return detail::decode_f32(v, r.height, e); }},
    {"maximized", [](const JsonValue& v, WindowState& r, std::string& e) { return detail::decode_bool(v, r.maximized, e); }},
    {"x", [](const JsonValue& v, WindowState& r, std::string& e) { return detail::decode_optional_f32(v, r.x, e); }},
    {"y", [](const JsonValue& v, WindowState& r, std::string& e) { return detail::decode_optional_f32(v, r.y, e); }},
}};
// clang-format on

// What became of reading a record file.
struct RecordRead {
    // Missing: an empty path or a file that does not exist. Unreadable: an I/O failure, a file too
    // large, or bytes that are not UTF-8. Unparsable: bad JSON, a repeated key, or a field of the
    // wrong type or range.
    enum class Kind { Missing, Used, Unreadable, Unparsable };
    Kind kind = Kind::Missing;
    std::string error;  // Unreadable, Unparsable: why
};

// Reads one record file into `out`, which keeps its values unless the whole
// file is usable. Logs nothing.
template <class Record, std::size_t N>
RecordRead read_record(const fs::path& path, std::string_view struct_name,
                       const std::array<FieldSpec<Record>, N>& fields, Record& out) {
    using Kind = RecordRead::Kind;
    // An empty path means not persisted and is treated like a missing file, so nothing is logged.
    if (path.empty()) return {};
    auto bytes = detail::read_file_bounded(path, kMaxTextFileBytes);
    if (!bytes) {
        const auto& failure = bytes.error();
        // A size failure is never read as missing, even though its io part carries no error.
        if (!failure.too_large && failure.io.is_not_found()) return {};
        return {Kind::Unreadable, failure.too_large ? PlatformError::file_too_large(*failure.too_large).display_text()
                                                    : failure.io.text()};
    }
    // UTF-8 is checked before parsing, so the message names the bad bytes rather than a JSON
    // error.
    if (auto bad = unicode::find_utf8_problem(*bytes)) return {Kind::Unreadable, bad->message()};
    auto outcome = core::read_json(std::move(*bytes), core::ReaderOptions{.max_depth = 128});
    if (!outcome) return {Kind::Unparsable, outcome.error().display_text()};
    // The reader only flags repeated keys; here any repeat makes the whole file unusable.
    if (outcome->saw_duplicate_key) return {Kind::Unparsable, fmt::format("duplicate key in {}", struct_name)};
    // Decoding goes into a fresh record, so a failure halfway through, such as tabSize 300 after a
    // valid locale, leaves `out` entirely at its previous values.
    Record record;
    std::string error;
    if (!detail::decode_record(outcome->document.root(), struct_name, fields, record, error))
        return {Kind::Unparsable, std::move(error)};
    out = std::move(record);
    return {Kind::Used, {}};
}

struct Messages {
    const char* unreadable;
    const char* unparsable;
};

// Reads one record file; any problem gives the defaults (logged unless the
// file is simply missing). Returns whether the file was used.
template <class Record, std::size_t N>
bool load_record(const fs::path& path, std::string_view struct_name, const std::array<FieldSpec<Record>, N>& fields,
                 const Messages& messages, Record& out) {
    const RecordRead read = read_record(path, struct_name, fields, out);
    switch (read.kind) {
        case RecordRead::Kind::Missing: return false;
        case RecordRead::Kind::Used: return true;
        case RecordRead::Kind::Unreadable:
            TL_LOG(Warn, kTarget, messages.unreadable, {{"path", detail::path_text(path)}, {"error", read.error}});
            return false;
        case RecordRead::Kind::Unparsable:
            TL_LOG(Warn, kTarget, messages.unparsable, {{"path", detail::path_text(path)}, {"error", read.error}});
            return false;
    }
    return false;
}

// The backups of unusable settings files beside `path`: "NAME.bak" and the
// numbered "NAME.bak.N" (N from 1), by number.
struct SettingsBackups {
    bool plain = false;                  // NAME.bak exists
    std::vector<std::uint64_t> numbers;  // the numbered ones, ascending
};

constexpr std::size_t kMaxSettingsBackups = 10;

// Errors while opening or iterating the folder end the scan silently, so the result is whatever
// was found until then, possibly nothing.
SettingsBackups find_settings_backups(const fs::path& path) {
    SettingsBackups found;
    const std::string prefix = path.filename().string() + ".bak";
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == prefix) {
            found.plain = true;
            continue;
        }
        if (!name.starts_with(prefix + ".")) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size() + 1);
        // "1", "2", ...: no sign, no leading zero, nothing after the number.
        if (digits.empty() || digits.size() > 18 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.numbers.push_back(std::stoull(std::string(digits)));
    }
    std::sort(found.numbers.begin(), found.numbers.end());
    return found;
}

fs::path numbered_backup(const fs::path& path, std::uint64_t number) {
    fs::path out = path;
    // Number 0 stands for the plain backup: settings.json with 0 gives settings.json.bak, and with
    // 3 gives settings.json.bak.3.
    out += number == 0 ? std::string(".bak") : fmt::format(".bak.{}", number);
    return out;
}

// Writes `bytes` under a name nothing holds yet: an existing file is never
// replaced (EEXIST). A failed write leaves no partial copy.
Result<void, IoError> write_new_file(const fs::path& path, std::string_view bytes) {
    // O_EXCL makes creation fail with EEXIST when the name is taken, which the caller's retry loop
    // relies on. Because the earlier return covers that case, the unlink below only removes a file
    // this call created.
    detail::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.valid()) return fail(IoError::from_errno(errno));
    auto written = detail::write_all(fd.get(), bytes);
    // The data is flushed before the original settings file is replaced, so the copy exists on
    // disk first.
    if (written && ::fsync(fd.get()) != 0) written = fail(IoError::from_errno(errno));
    // The descriptor is released before closing, so a close error is seen here and UniqueFd does
    // not close it again.
    if (written && ::close(fd.release()) != 0) written = fail(IoError::from_errno(errno));
    if (!written) ::unlink(path.c_str());
    return written;
}

// A settings file that cannot be used (a comma typed too many by hand) was
// read as the defaults; the write that replaces it first keeps its bytes
// beside it, so the user's settings and recent files can still be had. An
// earlier backup may be the only copy of the user's real settings, so none
// is ever replaced: the first is NAME.bak, later ones NAME.bak.1, .bak.2, ...
// At most ten are kept; beyond that the oldest numbered one goes first.
Result<void, PlatformError> keep_unusable_settings(const fs::path& path) {
    Settings ignored;
    // Decides with the same reading as load_settings whether the file is unusable; a missing or
    // usable file needs no backup.
    const RecordRead read = read_record(path, "struct Settings", kSettingsFields, ignored);
    if (read.kind == RecordRead::Kind::Missing || read.kind == RecordRead::Kind::Used) return {};
    // The raw bytes are read again to copy them exactly.
    auto bytes = detail::read_file_bounded(path, kMaxTextFileBytes);
    if (!bytes) {
        const auto& failure = bytes.error();
        if (failure.too_large) return fail(PlatformError::file_too_large(*failure.too_large));
        // The file vanished between the two reads, so there is nothing left to keep.
        if (failure.io.is_not_found()) return {};
        // Bytes that cannot be kept are not replaced either.
        return fail(PlatformError::io(failure.io));
    }
    SettingsBackups backups = find_settings_backups(path);
    // A write that failed after its backup was made (a full disk) is tried
    // again with the same bytes: they are kept already.
    if (backups.plain || !backups.numbers.empty()) {
        // The newest backup is the highest number, or the plain one when there are no numbered
        // ones. With .bak and .bak.2 present, .bak.2 is compared.
        const std::uint64_t newest = backups.numbers.empty() ? 0 : backups.numbers.back();
        auto kept = detail::read_file_bounded(numbered_backup(path, newest), kMaxTextFileBytes);
        if (kept && *kept == *bytes) return {};
    }
    // With no .bak the next name is .bak (0). With only .bak it is .bak.1. With .bak, .bak.1 and
    // .bak.4 it is .bak.5.
    std::uint64_t number = !backups.plain ? 0 : backups.numbers.empty() ? 1 : backups.numbers.back() + 1;
    fs::path backup = numbered_backup(path, number);
    auto written = write_new_file(backup, *bytes);
    // Another instance took the name in the meantime: the next one.
    for (int tries = 0; !written && written.error().code == EEXIST && tries < 100; ++tries) {
        backup = numbered_backup(path, ++number);
        written = write_new_file(backup, *bytes);
    }
    if (!written) return fail(PlatformError::io(written.error()));
    if (number != 0) backups.numbers.push_back(number);
    std::size_t count = (backups.plain ? 1 : 0) + backups.numbers.size();
    // Numbers are ascending, so the oldest go first. For example, .bak plus .bak.1 to .bak.10
    // counts 11, and removing .bak.1 leaves 10. A file already gone (no error) also counts as
    // removed.
    for (std::uint64_t oldest : backups.numbers) {
        if (count <= kMaxSettingsBackups) break;
        std::error_code ec;
        if (fs::remove(numbered_backup(path, oldest), ec) || !ec) --count;
    }
    // The warning names the new backup and why the original could not be used.
    TL_LOG(Warn, kTarget, "无法使用的设置文件已另存", {{"path", detail::path_text(backup)}, {"error", read.error}});
    return {};
}

// The folder comes first, then the text: a missing folder is Io even when the
// record could not be written either.
Result<void, PlatformError> save_text(const fs::path& path, const Result<std::string, PlatformError>& text) {
    // A record with no path to be written to is always Io, whatever its text.
    if (path.empty()) return fail(PlatformError::io(IoError::custom("no private per-user directory is available")));
    if (auto made = detail::create_parent_dirs(path); !made) return fail(PlatformError::io(made.error()));
    if (!text) return fail(text.error());
    if (auto written = detail::atomic_write(path, *text); !written) return fail(PlatformError::io(written.error()));
    return {};
}

// Writes "key": value lines of one object in the two-space pretty layout.
class PrettyObject {
public:
    // Writes '{' at once. key() then starts each member on its own line, one level deeper, and
    // returns the shared string so the caller appends the value.
    PrettyObject(std::string& out, int depth) : out_(out), depth_(depth) { out_ += "{"; }

    // A nested object is written by calling key() on the parent, then building a child
    // PrettyObject at depth + 1 on the same string and closing it before the parent's next key.
    std::string& key(std::string_view name) {
        out_ += first_ ? "\n" : ",\n";
        first_ = false;
        indent(depth_ + 1);
        core::append_json_string(out_, name);
        out_ += ": ";
        return out_;
    }
    void close() {
        // With no member written, close() produces "{}" on one line.
        if (!first_) {
            out_ += "\n";
            indent(depth_);
        }
        out_ += "}";
    }
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }

private:
    std::string& out_;
    int depth_;
    bool first_ = true;
};

const char* bool_text(bool value) { return value ? "true" : "false"; }

// format_f32 gives nothing for NaN or infinity, and the error names the offending key.
bool append_f32(std::string& out, float value, std::string& error, std::string_view key) {
    auto text = detail::format_f32(value);
    if (!text) {
        error = fmt::format("float value of \"{}\" is not finite", key);
        return false;
    }
    out += *text;
    return true;
}

}  // namespace

Settings load_settings(const fs::path& path) {
    Settings settings;
    if (load_record(path, "struct Settings", kSettingsFields,
                    Messages{"设置读取失败，使用默认设置", "设置解析失败，使用默认设置"}, settings)) {
        // The 0-to-1 correction applies only to a stored file; the defaults already hold 1.
        if (settings.schema_version == 0) settings.schema_version = 1;
        TL_LOG(Debug, kTarget, "设置读取完成", {{"path", detail::path_text(path)}});
    }
    return settings;
}

WindowState load_window_state(const UserDirs& dirs) {
    WindowState state;
    // Whether the file was used does not matter here: on any problem the state keeps its defaults.
    load_record(window_state_file(dirs), "struct WindowState", kWindowFields,
                Messages{"窗口状态读取失败，使用默认值", "窗口状态解析失败，使用默认值"}, state);
    return state;
}

Result<std::string, PlatformError> settings_to_text(const Settings& s) {
    std::string out;
    out.reserve(128);
    std::string error;
    PrettyObject top(out, 0);
    top.key("schemaVersion") += fmt::format("{}", s.schema_version);
    core::append_json_string(top.key("locale"), s.locale);
    core::append_json_string(top.key("theme"), s.theme);
    if (!append_f32(top.key("fontScale"), s.font_scale, error, "fontScale")) return fail(PlatformError::json(error));
    top.key("indentSize") += fmt::format("{}", s.indent_size);
    top.key("sortKeys") += bool_text(s.sort_keys);
    // `files` is the same string as `out`, so top.indent writes into the list. Items sit at four
    // spaces and the closing bracket at two, for example "recentFiles": [\n    "a.json"\n  ].
    std::string& files = top.key("recentFiles");
    if (s.recent_files.empty()) {
        files += "[]";
    } else {
        files += "[";
        for (std::size_t i = 0; i < s.recent_files.size(); ++i) {
            files += i == 0 ? "\n" : ",\n";
            top.indent(2);
            core::append_json_string(files, s.recent_files[i]);
        }
        files += "\n";
        top.indent(1);
        files += "]";
    }
    top.key("maxRecentFiles") += fmt::format("{}", s.max_recent_files);
    // The key with its ": " is written here, and the nested object below supplies the value.
    top.key("editor");
    PrettyObject editor(out, 1);
    editor.key("showLineNumbers") += bool_text(s.editor.show_line_numbers);
    editor.key("wordWrap") += bool_text(s.editor.word_wrap);
    editor.key("tabSize") += fmt::format("{}", s.editor.tab_size);
    editor.close();
    top.key("history");
    PrettyObject history(out, 1);
    history.key("enabled") += bool_text(s.history.enabled);
    history.key("maxRecords") += fmt::format("{}", s.history.max_records);
    history.close();
    top.close();
    // The trailing LF is added after the outer brace, as the file format requires.
    out += "\n";
    return out;
}

Result<std::string, PlatformError> window_state_to_text(const WindowState& w) {
    std::string out;
    out.reserve(128);
    std::string error;
    PrettyObject top(out, 0);
    if (!append_f32(top.key("width"), w.width, error, "width") ||
        !append_f32(top.key("height"), w.height, error, "height"))
        return fail(PlatformError::json(error));
    top.key("maximized") += bool_text(w.maximized);
    // An absent coordinate is written as null, which decode_optional_f32 reads back as absent.
    const std::pair<const char*, const std::optional<float>*> coordinates[] = {{"x", &w.x}, {"y", &w.y}};
    for (const auto& [name, value] : coordinates) {
        std::string& slot = top.key(name);
        if (!value->has_value()) slot += "null";
        else if (!append_f32(slot, **value, error, name)) return fail(PlatformError::json(error));
    }
    top.close();
    out += "\n";
    return out;
}

Result<void, PlatformError> save_settings(const fs::path& path, const Settings& settings) {
    if (!path.empty()) {
        // An empty path skips the backup step and save_text reports Io. A failed backup stops the
        // save, so the unusable file is not replaced.
        if (auto kept = keep_unusable_settings(path); !kept) return kept;
    }
    return save_text(path, settings_to_text(settings));
}

Result<void, PlatformError> save_window_state(const UserDirs& dirs, const WindowState& state) {
    // Window state has no backup step: an unusable window.json is simply overwritten.
    return save_text(window_state_file(dirs), window_state_to_text(state));
}

}  // namespace tl::platform
