/*
 * Checks how the program starts: command-line arguments become a purge flag and a list of absolute
 * paths to existing JSON, JSON5 and JSONC files, the locale comes from the stored setting or the
 * environment, and the theme comes from the settings text. TempHome points HOME and the XDG
 * folders at a temporary directory, so create_app, finish_start and run_purge read and write only
 * there. The locale tests clear LANGUAGE, LC_ALL, LC_MESSAGES and LANG first, because
 * resolve_locale reads them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app_fakes.hpp"
#include "temp_dir.hpp"
#include "tl/app/app/startup.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {

using i18n::Locale;
using platform::Settings;
using platform::UserDirs;

namespace {

TEST(Startup, FileArgumentsAreFilteredAndMadeAbsolute) {
    TempDir dir;
    // Only regular files that exist and end in json, json5 or jsonc, in any case, are kept.
    // ".json" and "e." count as having no extension, f.json is a folder, missing.json does not
    // exist, and "--PURGE-DATA" is not the purge flag.
    for (const char* name : {"a.JSON", "b.Json5", "c.jsonc", "d.txt", ".json", "e."}) {
        std::ofstream(dir.path() / name) << "{}";
    }
    std::filesystem::create_directory(dir.path() / "f.json");
    std::filesystem::path previous = std::filesystem::current_path();
    // Relative names resolve against the working directory, so it points at the temporary folder
    // during the parse. It is restored before TempDir removes that folder.
    std::filesystem::current_path(dir.path());
    CommandLine line =
        parse_command_line(std::vector<std::string>{"a.JSON", "b.Json5", (dir.path() / "c.jsonc").string(), "d.txt",
                                                    ".json", "e.", "f.json", "missing.json", "--PURGE-DATA"});
    std::filesystem::current_path(previous);
    EXPECT_FALSE(line.purge);
    ASSERT_EQ(line.files.size(), 3u);
    EXPECT_EQ(line.files[0], dir.path() / "a.JSON");
    EXPECT_EQ(line.files[1], dir.path() / "b.Json5");
    EXPECT_EQ(line.files[2], dir.path() / "c.jsonc");
    for (const auto& file : line.files) EXPECT_TRUE(file.is_absolute());
}

TEST(Startup, PurgeAnywhereWins) {
    // "--purge-data" sets purge, and the file list comes back empty even though x.json was given.
    CommandLine line = parse_command_line(std::vector<std::string>{"x.json", "--purge-data"});
    EXPECT_TRUE(line.purge);
    EXPECT_TRUE(line.files.empty());
}

TEST(Startup, Extensions) {
    struct Case {
        const char* path;
        const char* ext;
        bool document, json5;
    };
    for (const Case& c :
         {Case{"/d/x.JSONC", "JSONC", true, true}, Case{"x.json5", "json5", true, true},
          Case{"a.b.json", "json", true, false}, Case{".json", "", false, false}, Case{"x.txt", "txt", false, false},
          Case{"noext", "", false, false}, Case{"x.", "", false, false}, Case{"/", "", false, false}}) {
        // The extension is whatever follows the last dot of the last component, in its own case. A
        // name whose only dot comes first, or that ends in a dot, has none.
        EXPECT_EQ(file_extension(c.path), c.ext) << c.path;
        EXPECT_EQ(has_document_extension(c.path), c.document) << c.path;
        // The json5 check also accepts jsonc.
        EXPECT_EQ(has_json5_extension(c.path), c.json5) << c.path;
    }
}

TEST(Startup, LocaleFromSettingsThenEnvironment) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    // An exact stored name wins. Otherwise LANGUAGE is read before LC_ALL, and LC_ALL before LANG.
    // Anything unrecognised, such as "fr" with nothing set, gives ZhCn.
    EXPECT_EQ(resolve_locale("en-US"), Locale::EnUs);
    EXPECT_EQ(resolve_locale("zh-TW"), Locale::ZhTw);
    EXPECT_EQ(resolve_locale("fr"), Locale::ZhCn);
    setenv("LANG", "zh_TW.UTF-8", 1);
    EXPECT_EQ(resolve_locale("en-us"), Locale::ZhTw);  // lower case: not a stored match
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(resolve_locale(""), Locale::EnUs);
    setenv("LANGUAGE", "C", 1);
    // "C" in LANGUAGE is read first and is not a known language, so the result is ZhCn rather than
    // LC_ALL's English.
    EXPECT_EQ(resolve_locale(""), Locale::ZhCn);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

TEST(Startup, ThemeChoiceFromSettingsText) {
    // Only the exact lower-case "light" and "dark" are recognised; anything else is System.
    EXPECT_EQ(theme_choice_from_text("light"), ThemeChoice::Light);
    EXPECT_EQ(theme_choice_from_text("dark"), ThemeChoice::Dark);
    EXPECT_EQ(theme_choice_from_text("Dark"), ThemeChoice::System);
    EXPECT_EQ(theme_choice_from_text("system"), ThemeChoice::System);
}

// Points every per-user folder into a temporary home for one test.
class TempHome {
public:
    TempHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LANGUAGE", "LC_ALL",
                                 "LC_MESSAGES", "LANG"}) {
            // Each variable's old value, or its absence, is saved before it is unset, so the
            // destructor can restore it.
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // Config, data and cache each go to their own subfolder of the temporary home.
        setenv("HOME", dir_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir_.path() / "cache").c_str(), 1);
    }
    ~TempHome() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    // Declared before saved_, so the folder exists when the constructor body runs. It is removed
    // only after the destructor has restored the environment.
    TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Startup, CreateAppResolvesStoredValuesAndOpensTheFiles) {
    TempHome home;
    setenv("LANG", "zh_TW.UTF-8", 1);
    UserDirs dirs = platform::user_dirs_from_env();
    Settings stored;
    // "en-us" is not an exact stored name, so LANG decides the locale.
    stored.locale = "en-us";
    stored.theme = "dark";
    stored.font_scale = 1.225f;
    ASSERT_TRUE(platform::save_settings(platform::settings_file(dirs), stored));

    FakeClock clock;
    FakeHost host;
    FakeDialogs dialogs;
    FakeClipboard clipboard;
    auto app = create_app(Services{&clock, &host, &dialogs, &clipboard});
    EXPECT_EQ(app->texts.locale(), Locale::ZhTw);
    EXPECT_EQ(app->prefs.settings().locale, "zh-TW");
    // The resolved locale is kept in memory only, and the settings file still holds the stored
    // text.
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).locale, "en-us");  // not written
    ASSERT_EQ(host.themes.size(), 1u);
    // The stored 1.225 is expected to come back as the step 1.15, and it is passed to the host
    // together with the theme.
    EXPECT_EQ(host.themes[0], (std::pair<ThemeChoice, float>{ThemeChoice::Dark, 1.15f}));
    EXPECT_EQ(app->prefs.font_scale(), 1.15f);

    std::filesystem::path file = home.path() / "a.json";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fputs("[1]", out);
    std::fclose(out);
    finish_start(*app, std::nullopt, {file});
    // Waits until the file work is idle, then runs one frame's logic before the tab is expected to
    // exist.
    app->files.wait_until_idle();
    app->frame_logic();
    ASSERT_EQ(app->tabs.all().size(), 1u);
    EXPECT_EQ(app->tabs.all()[0].title, "a.json");
    // Opening the file also records it as the only recent file.
    EXPECT_EQ(app->prefs.settings().recent_files, std::vector<std::string>{file.string()});
}

TEST(Startup, PurgeRemovesTheDataAndEndsWithZero) {
    TempHome home;
    UserDirs dirs = platform::user_dirs_from_env();
    ASSERT_TRUE(platform::save_settings(platform::settings_file(dirs), Settings{}));
    ASSERT_TRUE(std::filesystem::exists(dirs.config_dir));
    // The purge returns 0 and leaves no config folder behind.
    EXPECT_EQ(run_purge(), 0);
    EXPECT_FALSE(std::filesystem::exists(dirs.config_dir));
}

}  // namespace
}  // namespace tl::app
