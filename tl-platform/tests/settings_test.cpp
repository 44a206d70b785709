// The settings and window-state files: strict reading, exact writing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>

#include "test_support.hpp"
#include "tl/platform/settings.hpp"
#include "tl/platform/window_geometry.hpp"

namespace fs = std::filesystem;
using namespace tl::platform;
using namespace tl::platform::test;

namespace {

// The exact bytes that save_settings writes for a default Settings: two-space indent, this key
// order, integral floats written with ".0" and a final newline. The text serves twice, as the
// expected output of a save and as an input that must load back as Settings{}.
const std::string kDefaultSettingsText =
    "{\n"
    "  \"schemaVersion\": 1,\n"
    "  \"locale\": \"zh-CN\",\n"
    "  \"theme\": \"system\",\n"
    "  \"fontScale\": 1.0,\n"
    "  \"indentSize\": 2,\n"
    "  \"sortKeys\": false,\n"
    "  \"recentFiles\": [],\n"
    "  \"maxRecentFiles\": 10,\n"
    "  \"editor\": {\n"
    "    \"showLineNumbers\": true,\n"
    "    \"wordWrap\": false,\n"
    "    \"tabSize\": 2\n"
    "  },\n"
    "  \"history\": {\n"
    "    \"enabled\": true,\n"
    "    \"maxRecords\": 500\n"
    "  }\n"
    "}\n";

// Pairs the loaded settings with everything printed to stdout during the load, so a test can check
// the result and the log together.
struct Loaded {
    Settings settings;
    std::string log;
};

// Logging is switched on before the capture starts, and only the load_settings call runs inside
// it. Capture and GetCapturedStdout must pair up, so the log is taken here before returning.
Loaded load_logged(const fs::path& path) {
    log_everything();
    testing::internal::CaptureStdout();
    Settings settings = load_settings(path);
    return {settings, testing::internal::GetCapturedStdout()};
}

// The three substrings are searched separately, so they may sit on different lines. The check
// proves a WARN, the message and the config target each appear somewhere in the log.
bool has_warn(const std::string& log, const std::string& message) {
    return log.find("WARN") != std::string::npos && log.find(message) != std::string::npos &&
           log.find("tl_platform::config") != std::string::npos;
}

// Only HOME is set, to the temp folder, so the state files land under
// dir/.local/share/travlo/state, as WriteAndRead reads them back.
UserDirs dirs_in(const TempDir& dir) {
    EnvVars env;
    env.home = dir.path().string();
    return resolve_user_dirs(env);
}

}  // namespace

// None of the parent folders exist before the save, so save_settings has to create all of them
// before it writes the default text.
TEST(SettingsFile, DefaultsWrittenExactly) {
    TempDir dir;
    const fs::path path = dir / "nested" / "config" / "settings.json";  // parent folders are made
    ASSERT_TRUE(save_settings(path, Settings{}));
    EXPECT_EQ(read_file(path), kDefaultSettingsText);
}

// Every field gets an edge value: a quote and newline in theme, a backslash and tab in a path, an
// indent of 0, the largest u64. The test checks the JSON escaping and layout, then the round trip.
TEST(SettingsFile, WrittenLayoutOfEveryField) {
    Settings s;
    s.schema_version = 3;
    s.locale = "en-US";
    s.theme = "dark \"x\"\n";
    s.font_scale = 1.15f;
    s.indent_size = 0;
    s.sort_keys = true;
    s.recent_files = {"/a/b.json", "C:\\x\t.json"};
    // The largest u64 must come out as its integer digits, not in float form.
    s.max_recent_files = 18446744073709551615ull;
    s.editor = {false, true, 8};
    s.history = {false, 0};
    // settings_to_text can fail, giving no text for non-finite floats as FloatTexts shows, so the
    // result is checked before it is used.
    auto text = settings_to_text(s);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "{\n"
              "  \"schemaVersion\": 3,\n"
              "  \"locale\": \"en-US\",\n"
              "  \"theme\": \"dark \\\"x\\\"\\n\",\n"
              "  \"fontScale\": 1.15,\n"
              "  \"indentSize\": 0,\n"
              "  \"sortKeys\": true,\n"
              "  \"recentFiles\": [\n"
              "    \"/a/b.json\",\n"
              "    \"C:\\\\x\\t.json\"\n"
              "  ],\n"
              "  \"maxRecentFiles\": 18446744073709551615,\n"
              "  \"editor\": {\n"
              "    \"showLineNumbers\": false,\n"
              "    \"wordWrap\": true,\n"
              "    \"tabSize\": 8\n"
              "  },\n"
              "  \"history\": {\n"
              "    \"enabled\": false,\n"
              "    \"maxRecords\": 0\n"
              "  }\n"
              "}\n");

    // And it reads back unchanged.
    TempDir dir;
    ASSERT_TRUE(save_settings(dir / "s.json", s));
    // The whole struct must compare equal after the save and load, so nothing is lost to escaping
    // or float text.
    EXPECT_EQ(load_settings(dir / "s.json"), s);
}

// Each float must be written in the shortest text that reads back as the same float, with ".0" on
// integral values and an exponent at the extremes. For example 1.15f gives "1.15", not its longer
// decimal expansion, and 1e20f gives "1e20".
TEST(SettingsFile, FloatTexts) {
    const struct {
        float value;
        std::string text;
    } cases[] = {
        // clang-format off
        {1.0f, "1.0"}, {1.15f, "1.15"}, {0.85f, "0.85"}, {1280.0f, "1280.0"}, {0.1f, "0.1"},
        {-2.5f, "-2.5"}, {0.0f, "0.0"}, {100000.0f, "100000.0"}, {1e20f, "1e20"}, {1.5e-7f, "1.5e-7"},
        {FLT_MAX, "3.4028235e38"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        s.font_scale = c.value;
        auto text = settings_to_text(s);
        ASSERT_TRUE(text);
        // The whole line, comma and newline included, is matched, so a longer text such as "1.150"
        // would not pass.
        EXPECT_NE(text->find("\"fontScale\": " + c.text + ",\n"), std::string::npos) << *text;
        TempDir dir;
        ASSERT_TRUE(save_settings(dir / "s.json", s));
        // Exact equality: the short text must parse back to the identical float.
        EXPECT_EQ(load_settings(dir / "s.json").font_scale, c.value);
    }
    // A float that is not finite is never written.
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        Settings s;
        s.font_scale = bad;
        TempDir dir;
        auto saved = save_settings(dir / "s.json", s);
        // A non-finite value fails with a Json error and leaves no file at the target.
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().kind, PlatformErrorKind::Json);
        EXPECT_FALSE(fs::exists(dir / "s.json"));
        // The folder is made before the text is written.
        write_file(dir / "file", "x");
        auto no_folder = save_settings(dir / "file" / "s.json", s);
        ASSERT_FALSE(no_folder);
        EXPECT_EQ(no_folder.error().kind, PlatformErrorKind::Io);
    }
}

TEST(SettingsFile, MissingFileGivesDefaultsSilently) {
    TempDir dir;
    // A missing file gives defaults with an empty log: not even the read-complete info line is
    // printed.
    const auto loaded = load_logged(dir / "settings.json");
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.log, "");
    // An empty path is also treated as a file that is not there.
    EXPECT_EQ(load_logged(fs::path()).settings, Settings{});
}

TEST(SettingsFile, AcceptedFiles) {
    Settings locale_only;
    locale_only.locale = "en-US";
    Settings version_seven;
    version_seven.schema_version = 7;
    Settings word_wrap;
    word_wrap.editor.word_wrap = true;
    // A whole Settings may be a JSON array holding the fields in order, with missing trailing
    // fields left at their defaults. Here [false] for editor sets only show_line_numbers.
    Settings as_arrays;
    as_arrays.schema_version = 2;
    as_arrays.locale = "zh-TW";
    as_arrays.editor.show_line_numbers = false;
    // Values are only type-checked: a fontScale of 0 is kept as it is.
    Settings unchecked;
    unchecked.locale = "fr";
    unchecked.font_scale = 0.0f;
    // A JSON integer is accepted where a float is expected, so 2 reads as 2.0f.
    Settings integers;
    integers.font_scale = 2.0f;
    integers.max_recent_files = 18446744073709551615ull;

    // In these cases schemaVersion 0 loads as 1, the default value, while 7 is kept. Unknown keys
    // are ignored together with anything nested under them, and trailing white space after the
    // value is allowed.
    const struct {
        std::string name;
        std::string text;
        Settings expected;
    } cases[] = {
        {"only locale", "{\"locale\": \"en-US\"}", locale_only},
        {"schema 0 reads as 1", "{\"schemaVersion\": 0}", Settings{}},
        {"schema 7", "{\"schemaVersion\": 7}", version_seven},
        {"partial section", "{\"editor\": {\"wordWrap\": true}}", word_wrap},
        {"unknown keys", "{\"theme2\": 1, \"extra\": [1, {\"a\": null}], \"locale\": \"zh-CN\"}", Settings{}},
        {"records as arrays", "[2, \"zh-TW\", \"system\", 1.0, 2, false, [], 10, [false]]", as_arrays},
        {"values not checked further", "{\"locale\": \"fr\", \"fontScale\": 0}", unchecked},
        {"integer float, largest u64", "{\"fontScale\": 2, \"maxRecentFiles\": 18446744073709551615}", integers},
        {"white space after", "{} \t\r\n", Settings{}},
        {"written defaults", kDefaultSettingsText, Settings{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "settings.json", c.text);
        const auto loaded = load_logged(dir / "settings.json");
        EXPECT_EQ(loaded.settings, c.expected);
        // No WARN may appear anywhere in the log for an accepted file.
        EXPECT_EQ(loaded.log.find("WARN"), std::string::npos) << loaded.log;
        // The read-complete info line shows the file was really read, not taken as missing.
        EXPECT_NE(loaded.log.find("设置读取完成"), std::string::npos) << loaded.log;
    }
}

// Any type error, range error, duplicate key, trailing content or nesting that is too deep throws
// away the whole file, not just the bad field. For example {"locale":"en-US","fontScale":"big"}
// still loads locale zh-CN. The error column is a fragment of the parser's message.
TEST(SettingsFile, UnusableFilesGiveAllDefaults) {
    const struct {
        std::string name;
        std::string text;
        std::string error;  // part of the logged error
    } cases[] = {
        {"empty", "", "line 1"},
        {"text for fontScale", "{\"locale\": \"en-US\", \"fontScale\": \"big\"}", "expected f32"},
        {"indentSize 300", "{\"locale\": \"en-US\", \"indentSize\": 300}", "expected u8"},
        {"indentSize 2.5", "{\"indentSize\": 2.5}", "floating point `2.5`"},
        {"negative maxRecords", "{\"history\": {\"maxRecords\": -1}}", "expected u64"},
        {"null locale", "{\"locale\": null}", "expected a string"},
        {"null editor", "{\"locale\": \"en-US\", \"editor\": null}", "struct EditorSettings"},
        {"history as text", "{\"history\": \"x\"}", "struct HistorySettings"},
        {"top level number", "42", "struct Settings"},
        {"duplicate key", "{\"locale\": \"en-US\", \"locale\": \"zh-TW\"}", "duplicate"},
        {"duplicate in section", "{\"editor\": {\"tabSize\": 4, \"tabSize\": 4}}", "duplicate"},
        {"trailing content", "{\"locale\": \"en-US\"} x", "line 1"},
        {"two values", "{} {}", "line 1"},
        {"too many array values", "[1, \"a\", \"b\", 1.0, 2, false, [], 10, {}, {}, 7]", "struct Settings"},
        {"float beyond f32", "{\"fontScale\": 1e39}", "expected f32"},
        {"recent file not text", "{\"recentFiles\": [\"a\", 1]}", "expected a string"},
        {"bool as number", "{\"sortKeys\": 1}", "expected a boolean"},
        {"syntax error", "{\"locale\": }", "line 1"},
        {"too deep", "{\"extra\": " + std::string(200, '[') + std::string(200, ']') + "}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "settings.json", c.text);
        const auto loaded = load_logged(dir / "settings.json");
        // The result is full defaults even when other fields in the file were valid.
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_TRUE(has_warn(loaded.log, "设置解析失败，使用默认设置")) << loaded.log;
        // find("") matches at position 0, so the "too deep" case, with its empty fragment, checks
        // only the warning.
        EXPECT_NE(loaded.log.find(c.error), std::string::npos) << loaded.log;
    }
}

// A file that cannot be read at all logs a different warning from one that fails to parse, and the
// log carries the OS or UTF-8 error text.
TEST(SettingsFile, UnreadableFilesGiveDefaultsAndAWarning) {
    TempDir dir;
    // A folder with a file's name: reading it fails with os error 21.
    fs::create_directories(dir / "folder.json");
    // Counting from the opening brace, the byte 0xE9 right after "caf" sits at index 15, which is
    // the index the expected UTF-8 error names.
    write_file(dir / "latin1.json", "{\"locale\": \"caf\xe9\"}");
    for (const auto& [name, error] : {std::pair{"folder.json", "Is a directory (os error 21)"},
                                      std::pair{"latin1.json", "invalid utf-8 sequence of 1 bytes from index 15"}}) {
        SCOPED_TRACE(name);
        const auto loaded = load_logged(dir / name);
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_TRUE(has_warn(loaded.log, "设置读取失败，使用默认设置")) << loaded.log;
        EXPECT_NE(loaded.log.find(error), std::string::npos) << loaded.log;
    }
}

// A save through a symlink rewrites the file the link points to. The link stays a link, the target
// keeps its mode, and no temporary file is left behind.
TEST(SettingsFile, SaveIsAtomicAndKeepsPermissions) {
    TempDir dir;
    const fs::path path = dir / "settings.json";
    ASSERT_TRUE(save_settings(path, Settings{}));
    // The mode is changed after the first save, so the second save must carry 0600 over to the new
    // file.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // A link to the real file stays a link.
    fs::create_symlink(path, dir / "link.json");
    Settings changed;
    changed.locale = "en-US";
    ASSERT_TRUE(save_settings(dir / "link.json", changed));
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(load_settings(path).locale, "en-US");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared, so the file-type bits in st_mode do not matter.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Exactly two names remain: no temporary file, and no .bak because the replaced file was
    // usable.
    EXPECT_EQ(names, (std::vector<std::string>{"link.json", "settings.json"}));

    // Nowhere to write: an error, not a silent success.
    auto nowhere = save_settings(fs::path(), Settings{});
    ASSERT_FALSE(nowhere);
    // Unlike a load of an empty path, which quietly gives defaults, a save to an empty path fails
    // with an Io error.
    EXPECT_EQ(nowhere.error().kind, PlatformErrorKind::Io);
}

// The first write over a file that could not be used keeps its bytes in
// settings.json.bak and says where; a usable or missing file leaves no copy.
TEST(SettingsFile, UnusableFileIsKeptBeforeItIsReplaced) {
    // Two ways of being unusable: the trailing comma fails to parse, and the Latin-1 byte fails to
    // read as UTF-8.
    const std::string trailing_comma = "{\"locale\": \"en-US\", \"recentFiles\": [\"/a.json\"],}\n";
    const std::string latin1 = "{\"locale\": \"caf\xe9\"}";
    for (const std::string& unusable : {trailing_comma, latin1}) {
        TempDir dir;
        const fs::path path = dir / "settings.json";
        const fs::path backup = dir / "settings.json.bak";
        write_file(path, unusable);
        // The load happens before the save, as it would in the application; the copy is checked
        // only after the save.
        EXPECT_EQ(load_settings(path), Settings{});

        Settings changed;
        changed.font_scale = 1.15f;
        log_everything();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(save_settings(path, changed));
        const std::string log = testing::internal::GetCapturedStdout();
        // The copy holds the original bytes unchanged, not a re-encoded version.
        EXPECT_EQ(read_file(backup), unusable);
        EXPECT_EQ(load_settings(path), changed);
        EXPECT_TRUE(has_warn(log, "无法使用的设置文件已另存")) << log;
        // The log names the full path of the copy.
        EXPECT_NE(log.find(backup.string()), std::string::npos) << log;

        // The file is usable now: later writes leave the copy alone.
        ASSERT_TRUE(save_settings(path, Settings{}));
        // The second save still succeeds and leaves the existing copy byte for byte.
        EXPECT_EQ(read_file(backup), unusable);
    }

    TempDir dir;
    ASSERT_TRUE(save_settings(dir / "settings.json", Settings{}));
    ASSERT_TRUE(save_settings(dir / "settings.json", Settings{}));
    // Two saves over a usable file make no .bak at all.
    EXPECT_FALSE(fs::exists(dir / "settings.json.bak"));
}

// An earlier backup may be the only copy of the user's real settings: a new
// unusable file goes to the next free number, never over an older copy, and
// at most ten copies stay, the oldest numbered one dropped first.
TEST(SettingsFile, BackupsAreNeverReplaced) {
    TempDir dir;
    const fs::path path = dir / "settings.json";
    // Builds settings.json.bak plus a suffix: "" for the plain name, ".N" for the numbered copies.
    const auto backup = [&](const std::string& suffix) { return dir / ("settings.json.bak" + suffix); };
    // The plain .bak is already taken, so the first new copy has to become .bak.1.
    write_file(backup(""), "the real settings");
    // Names that only look like numbered backups are not counted or touched.
    write_file(backup(".01"), "not a backup");
    // ".01" has a leading zero and ".2x" is not a whole number, so neither counts as a numbered
    // copy.
    write_file(backup(".2x"), "not a backup");

    log_everything();
    // Eleven rounds, each with a different broken file. Round i must create .bak.i and name it in
    // the log.
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        const std::string unusable = "{broken " + std::to_string(i);
        write_file(path, unusable);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(save_settings(path, Settings{}));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(read_file(backup("." + std::to_string(i))), unusable);
        // The trailing space keeps "path=...bak.1" from matching inside "path=...bak.11".
        EXPECT_NE(log.find("path=" + backup("." + std::to_string(i)).string() + " "), std::string::npos) << log;
        // After each save the file holds valid defaults again.
        EXPECT_EQ(load_settings(path), Settings{});
    }
    // Ten kept: the first backup and .bak.3 to .bak.11.
    EXPECT_EQ(read_file(backup("")), "the real settings");
    // The plain .bak counts toward the ten but is never dropped. After eleven numbered copies, .1
    // and .2 go, and the plain copy plus .3 to .11 make ten.
    EXPECT_FALSE(fs::exists(backup(".1")));
    EXPECT_FALSE(fs::exists(backup(".2")));
    EXPECT_EQ(read_file(backup(".3")), "{broken 3");
    // The two decoy names keep their contents untouched.
    EXPECT_EQ(read_file(backup(".01")), "not a backup");
    EXPECT_EQ(read_file(backup(".2x")), "not a backup");

    // The same unusable bytes as the newest copy (a save that failed after
    // its backup was made, tried again) are not kept twice.
    write_file(path, "{broken 11");
    // The same bytes as .bak.11 make no .bak.12, and nothing is pruned: .3 is still there.
    ASSERT_TRUE(save_settings(path, Settings{}));
    EXPECT_FALSE(fs::exists(backup(".12")));
    EXPECT_TRUE(fs::exists(backup(".3")));
}

// With no file, the load gives defaults. A save writes an unset x and y as null, with integral
// floats ending in ".0".
TEST(WindowStateFile, WriteAndRead) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    EXPECT_EQ(load_window_state(dirs), WindowState{});

    ASSERT_TRUE(save_window_state(dirs, WindowState{}));
    EXPECT_EQ(
        read_file(home / ".local/share/travlo/state/window.json"),
        "{\n  \"width\": 1280.0,\n  \"height\": 800.0,\n  \"maximized\": false,\n  \"x\": null,\n  \"y\": null\n}\n");
    EXPECT_EQ(load_window_state(dirs), WindowState{});

    // Fields in order: width, height, maximized, x, y.
    WindowState placed{1000.5f, 700.0f, true, 12.0f, -3.25f};
    ASSERT_TRUE(save_window_state(dirs, placed));
    EXPECT_EQ(
        read_file(window_state_file(dirs)),
        "{\n  \"width\": 1000.5,\n  \"height\": 700.0,\n  \"maximized\": true,\n  \"x\": 12.0,\n  \"y\": -3.25\n}\n");
    EXPECT_EQ(load_window_state(dirs), placed);

    // An integer width reads as a float and is written back with ".0".
    write_file(window_state_file(dirs), "{\"width\": 1000}");
    // An integer width of 1000 reads as 1000.0f, and a missing x stays empty.
    WindowState read = load_window_state(dirs);
    EXPECT_EQ(read.width, 1000.0f);
    EXPECT_FALSE(read.x);
    ASSERT_TRUE(save_window_state(dirs, read));
    EXPECT_NE(read_file(window_state_file(dirs)).find("\"width\": 1000.0,"), std::string::npos);

    // As an array, with missing trailing values.
    write_file(window_state_file(dirs), "[900, 600, true]");
    // In the array form, missing trailing positions become nullopt.
    EXPECT_EQ(load_window_state(dirs), (WindowState{900.0f, 600.0f, true, std::nullopt, std::nullopt}));
}

TEST(WindowStateFile, UnusableFilesGiveDefaults) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    // Each text must be rejected: a string width, a duplicate x, an array one element too long, a
    // bare true, and 1 where a boolean belongs.
    for (const std::string text : {"{\"width\": \"wide\"}", "{\"x\": 1, \"x\": 2}", "[1, 2, false, null, null, 6]",
                                   "true", "{\"maximized\": 1}"}) {
        SCOPED_TRACE(text);
        write_file(window_state_file(dirs), text);
        log_everything();
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_window_state(dirs), WindowState{});
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(has_warn(log, "窗口状态解析失败，使用默认值")) << log;
    }
    fs::remove(window_state_file(dirs));
    // A folder in the file's place gives a read failure, which logs a different warning from a
    // parse failure.
    fs::create_directories(window_state_file(dirs));
    log_everything();
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_window_state(dirs), WindowState{});
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has_warn(log, "窗口状态读取失败，使用默认值")) << log;
}

// The stored size and place are fitted to the work area before the window
// is made: never below 900 x 600, never beyond the area (in points, so a
// scaled desktop has less room), and a stored position keeps the window on
// the area.
TEST(WindowGeometry, StoredStateFitsTheWorkArea) {
    // Builds a WindowState with the given size and an optional position; the other fields keep
    // their defaults.
    const auto state = [](float w, float h, std::optional<float> x = {}, std::optional<float> y = {}) {
        WindowState s;
        s.width = w;
        s.height = h;
        s.x = x;
        s.y = y;
        return s;
    };
    // As the cases use it, a ScreenArea gives origin x and y, then width, height and scale.
    const ScreenArea full_hd{0, 0, 1920, 1080, 1.0f};
    const ScreenArea with_panel{0, 32, 1920, 1048, 1.0f};
    const ScreenArea scaled{0, 0, 2400, 1600, 1.5f};
    const ScreenArea tiny{0, 0, 800, 500, 1.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The size is first capped to the area in points, then raised to the minimum. For the scaled
    // area, 2400/1.5 = 1600 and 1600/1.5 ≈ 1066.7 gives 1066, so the cap is rounded down, while a
    // stored 700.6 rounds to 701. A NaN or infinite size falls back to the default 1280 x 800,
    // even for height.
    const struct {
        WindowState stored;
        // Without an area the size is capped by kLargestUnknownScreen, and the position only by
        // the 16-bit range, 32767 and -32768.
        std::optional<ScreenArea> area;
        // The position is clamped to the area: x at most 1920 − 1000 = 920 and y at least 0. With
        // a panel, y is raised to 32. On the 1.5 area the limits work out as 2400 − 1000 × 1.5 =
        // 900 and 1600 − 700 × 1.5 = 550. A position is kept only when both x and y are stored.
        WindowGeometry fitted;
    } cases[] = {
        {state(1280, 800), full_hd, {1280, 800, {}, {}}},
        {state(100000, 100000), full_hd, {1920, 1080, {}, {}}},
        {state(1e6f, 1e6f), full_hd, {1920, 1080, {}, {}}},
        {state(32767, 32767), scaled, {1600, 1066, {}, {}}},
        {state(20000, 20000), ScreenArea{0, 0, 2400, 1600, 1.0f}, {2400, 1600, {}, {}}},
        {state(100, 50), full_hd, {900, 600, {}, {}}},
        {state(-5, 0), full_hd, {900, 600, {}, {}}},
        {state(1000.4f, 700.6f), full_hd, {1000, 701, {}, {}}},
        {state(2000, 2000), tiny, {900, 600, {}, {}}},  // the minimum wins
        {state(nan, inf), full_hd, {1280, 800, {}, {}}},
        {state(1000, 700, 40, 50), full_hd, {1000, 700, 40, 50}},
        {state(1000, 700, 100000, -5000), full_hd, {1000, 700, 920, 0}},
        {state(1000, 700, 300), full_hd, {1000, 700, {}, {}}},  // only x: no position
        {state(1000, 2000, 10, 0), with_panel, {1000, 1048, 10, 32}},
        {state(1000, 700, 2000, 2000), scaled, {1000, 700, 900, 550}},
        {state(100000, 100000, 5, 5), std::nullopt, {kLargestUnknownScreen, kLargestUnknownScreen, 5, 5}},
        {state(1280, 800, 1e9f, -1e9f), std::nullopt, {1280, 800, 32767, -32768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.width << " x " << c.stored.height << " at "
                                          << c.stored.x.value_or(-1) << ", " << c.stored.y.value_or(-1));
        // Every case uses the same minimum size, 900 x 600.
        const WindowGeometry fitted = fit_window(c.stored, c.area, 900, 600);
        EXPECT_EQ(fitted.width, c.fitted.width);
        EXPECT_EQ(fitted.height, c.fitted.height);
        EXPECT_EQ(fitted.x, c.fitted.x);
        EXPECT_EQ(fitted.y, c.fitted.y);
    }
}
