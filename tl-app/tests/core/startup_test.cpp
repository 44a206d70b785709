/*
 * Tests startup helpers: command-line parsing into document files and a purge flag, extension
 * checks, locale resolution from a stored setting and the environment, and theme choice from
 * settings text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tl/app/startup.hpp"
#include "temp_dir.hpp"

namespace tl::app {
namespace {

// Existing files with a document extension, named relatively or absolutely, come back absolute
// under the directory in argument order; other extensions, a bare extension, a trailing dot, a
// folder and a missing file are dropped, and the upper-case option sets no purge.
TEST(Startup, FileArgumentsAreFilteredAndMadeAbsolute) {
    TempDir dir;
    for (const char* name : {"a.JSON", "b.Json5", "c.jsonc", "d.txt", ".json", "e."}) {
        std::ofstream(dir.path() / name) << "{}";
    }
    std::filesystem::create_directory(dir.path() / "f.json");
    std::filesystem::path previous = std::filesystem::current_path();
    // Relative names resolve against the working directory, so it points at the temporary
    // directory until parsing ends.
    std::filesystem::current_path(dir.path());
    CommandLine line = parse_command_line(std::vector<std::string>{
        "a.JSON", "b.Json5", (dir.path() / "c.jsonc").string(), "d.txt", ".json", "e.", "f.json", "missing.json",
        "--PURGE-DATA"});
    std::filesystem::current_path(previous);
    EXPECT_FALSE(line.purge);
    ASSERT_EQ(line.files.size(), 3u);
    EXPECT_EQ(line.files[0], dir.path() / "a.JSON");
    EXPECT_EQ(line.files[1], dir.path() / "b.Json5");
    EXPECT_EQ(line.files[2], dir.path() / "c.jsonc");
    for (const auto& file : line.files) EXPECT_TRUE(file.is_absolute());
}

TEST(Startup, PurgeAnywhereWins) {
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
    // A leading-dot name, a trailing dot and a root have no extension; the checks ignore case
    // while the extension keeps it, and among these cases only json5 and jsonc count as JSON5.
    for (const Case& c : {Case{"/d/x.JSONC", "JSONC", true, true}, Case{"x.json5", "json5", true, true},
                          Case{"a.b.json", "json", true, false}, Case{".json", "", false, false},
                          Case{"x.txt", "txt", false, false}, Case{"noext", "", false, false},
                          Case{"x.", "", false, false}, Case{"/", "", false, false}}) {
        EXPECT_EQ(file_extension(c.path), c.ext) << c.path;
        EXPECT_EQ(has_document_extension(c.path), c.document) << c.path;
        EXPECT_EQ(has_json5_extension(c.path), c.json5) << c.path;
    }
}

TEST(Startup, LocaleFromSettingsThenEnvironment) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    EXPECT_EQ(resolve_locale("en-US"), Locale::EnUs);
    EXPECT_EQ(resolve_locale("zh-TW"), Locale::ZhTw);
    // An unknown stored locale with no environment variables set yields ZhCn.
    EXPECT_EQ(resolve_locale("fr"), Locale::ZhCn);
    setenv("LANG", "zh_TW.UTF-8", 1);
    EXPECT_EQ(resolve_locale("en-us"), Locale::ZhTw);  // lower case: not a stored match
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(resolve_locale(""), Locale::EnUs);
    setenv("LANGUAGE", "C", 1);
    EXPECT_EQ(resolve_locale(""), Locale::ZhCn);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

TEST(Startup, ThemeChoiceFromSettingsText) {
    EXPECT_EQ(theme_choice_from_text("light"), 0);
    EXPECT_EQ(theme_choice_from_text("dark"), 1);
    // Matching is case-sensitive: "Dark" gives the same value as "system".
    EXPECT_EQ(theme_choice_from_text("Dark"), 2);
    EXPECT_EQ(theme_choice_from_text("system"), 2);
}

}  // namespace
}  // namespace tl::app
