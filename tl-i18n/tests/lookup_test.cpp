// Lookup, fallback, placeholders and locale tags, over small catalogues.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "log_capture.hpp"
#include "tl/i18n/catalog.hpp"
#include "tl/i18n/locale.hpp"

namespace {

using tl::i18n::Catalog;
using tl::i18n::CatalogText;
using tl::i18n::Locale;

// The full catalogue: the other two hold only a few keys, so most lookups in another locale must
// fall back to it. It also holds numbers, booleans, null, arrays and an escaped string, so the
// tests below can check how values that are not strings come out as compact JSON.
constexpr const char* kZhCn = R"({
  "greet": "你好",
  "onlyZh": "只有简体",
  "group": {"a": "x", "n": 1.50, "flag": true, "none": null, "esc": "q\"\\\n\u0001"},
  "list": ["p0", {"k": [1, "二"]}, "p2"],
  "text": {"deep": "s"},
  "tpl": "{a}",
  "twice": "{a}-{a}",
  "pair": "{current}/{total}"
})";
// Holds only "greet" and "tpl", so "onlyZh" and "group.a" have to fall back to zh-CN when zh-TW is
// current.
constexpr const char* kZhTw = R"({"greet": "妳好", "tpl": "{a}"})";
// "elapsed" exists only here, so the placeholder tests that use it run with en-US current.
constexpr const char* kEnUs = R"({"greet": "Hello", "tpl": "{a}", "elapsed": "{value} ms"})";

// Builds a fresh catalogue for each case and sets the current locale after loading, because
// loading leaves it at zh-CN (checked in CatalogLoad).
Catalog small_catalog(Locale current) {
    const CatalogText texts[] = {{Locale::ZhCn, kZhCn}, {Locale::ZhTw, kZhTw}, {Locale::EnUs, kEnUs}};
    Catalog catalog = Catalog::load_from(texts);
    catalog.current = current;
    return catalog;
}

// The expected warning as LogCapture returns it, with the time stamp already cut off, so it can be
// compared for exact equality.
std::string warn_line(const char* message, const std::string& key, const char* locale) {
    return std::string("WARN tl_i18n::catalog: ") + message + " key=" + key + " locale=" + locale;
}

// Message logged when the current locale lacks the key and zh-CN supplies it.
constexpr const char* kToZhCn = "缺少语言键，已回退到简体中文";
// Message logged when no catalogue has the key and the key itself is returned.
constexpr const char* kToKey = "缺少语言键，已回退到键名";

TEST(Translate, ResolvesFallsBackAndWarnsEveryTime) {
    struct Case {
        Locale current;
        std::string key;
        std::string expected;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {Locale::EnUs, "greet", "Hello", {}},
        {Locale::ZhTw, "greet", "妳好", {}},
        {Locale::ZhTw, "onlyZh", "只有简体", {warn_line(kToZhCn, "onlyZh", "zh-TW")}},
        {Locale::EnUs, "group.a", "x", {warn_line(kToZhCn, "group.a", "en-US")}},
        // zh-CN is searched once, and only the key-name warning is logged.
        {Locale::ZhCn, "missing", "missing", {warn_line(kToKey, "missing", "zh-CN")}},
        {Locale::EnUs, "missing.key", "missing.key", {warn_line(kToKey, "missing.key", "en-US")}},
        {Locale::ZhCn, "", "", {warn_line(kToKey, "", "zh-CN")}},
        // Array steps: an unsigned decimal index with an optional "+".
        {Locale::ZhCn, "list.0", "p0", {}},
        {Locale::ZhCn, "list.+0", "p0", {}},
        {Locale::ZhCn, "list.002", "p2", {}},
        {Locale::ZhCn, "list.1.k.1", "二", {}},
        {Locale::ZhCn, "list.-0", "list.-0", {warn_line(kToKey, "list.-0", "zh-CN")}},
        {Locale::ZhCn, "list.3", "list.3", {warn_line(kToKey, "list.3", "zh-CN")}},
        {Locale::ZhCn, "list.", "list.", {warn_line(kToKey, "list.", "zh-CN")}},
        {Locale::ZhCn, "list.+", "list.+", {warn_line(kToKey, "list.+", "zh-CN")}},
        {Locale::ZhCn, "list. 1", "list. 1", {warn_line(kToKey, "list. 1", "zh-CN")}},
        {Locale::ZhCn,
         "list.18446744073709551616",
         "list.18446744073709551616",
         {warn_line(kToKey, "list.18446744073709551616", "zh-CN")}},
        // Names match byte for byte; scalars have no members; empty segments never match.
        {Locale::ZhCn, "Greet", "Greet", {warn_line(kToKey, "Greet", "zh-CN")}},
        {Locale::ZhCn, "text.deep.more", "text.deep.more", {warn_line(kToKey, "text.deep.more", "zh-CN")}},
        {Locale::ZhCn, "text..deep", "text..deep", {warn_line(kToKey, "text..deep", "zh-CN")}},
        // Values that are not strings come out as compact JSON text.
        {Locale::ZhCn, "group.n", "1.50", {}},
        {Locale::ZhCn, "group.flag", "true", {}},
        {Locale::ZhCn, "group.none", "null", {}},
        {Locale::ZhCn, "text", R"({"deep":"s"})", {}},
        {Locale::ZhCn, "list.1", R"({"k":[1,"二"]})", {}},
        {Locale::ZhCn, "group", R"({"a":"x","n":1.50,"flag":true,"none":null,"esc":"q\"\\\n\u0001"})", {}},
    };
    // Each case gets its own catalogue and capture. The capture starts after the catalogue is
    // built, so only what translate logs is compared, and one case's warnings cannot leak into the
    // next.
    for (const Case& c : cases) {
        Catalog catalog = small_catalog(c.current);
        LogCapture capture;
        EXPECT_EQ(tl::i18n::translate(catalog, c.key), c.expected) << c.key;
        // lines() ends the capture, so it is called once per LogCapture.
        EXPECT_EQ(capture.lines(), c.warnings) << c.key;
    }

    // Nothing remembers an earlier warning.
    Catalog catalog = small_catalog(Locale::ZhTw);
    // Two calls in a row must log two identical warnings, not one.
    LogCapture capture;
    tl::i18n::translate(catalog, "onlyZh");
    tl::i18n::translate(catalog, "onlyZh");
    EXPECT_EQ(capture.lines(), std::vector<std::string>(2, warn_line(kToZhCn, "onlyZh", "zh-TW")));
}

TEST(Translate, AppliesArgumentsOneAfterAnother) {
    using Args = std::vector<tl::i18n::TranslationArg>;
    struct Case {
        Locale current;
        const char* key;
        Args args;
        const char* expected;
    };
    // Arguments apply in order. For "tpl" = "{a}" with a="{b}" then b="x", the first pass gives
    // "{b}" and the second gives "x". Reversed, b finds nothing and a then leaves "{b}".
    const Case cases[] = {
        {Locale::EnUs, "elapsed", {{"value", "12"}}, "12 ms"},
        // A placeholder that no argument names stays as it is.
        {Locale::ZhCn, "pair", {{"current", "3"}}, "3/{total}"},
        {Locale::ZhCn, "pair", {{"total", "9"}, {"current", "3"}, {"unused", "z"}}, "3/9"},
        // A later argument fills what an earlier one brought in; not the reverse.
        {Locale::ZhCn, "tpl", {{"a", "{b}"}, {"b", "x"}}, "x"},
        {Locale::ZhCn, "tpl", {{"b", "x"}, {"a", "{b}"}}, "{b}"},
        // One pass per argument, left to right, never over its own output.
        {Locale::ZhCn, "twice", {{"a", "{a}{a}"}}, "{a}{a}-{a}{a}"},
        {Locale::ZhCn, "twice", {{"a", ""}}, "-"},
        // A missing key is shown as itself, arguments not applied.
        {Locale::ZhCn, "no.{a}", {{"a", "x"}}, "no.{a}"},
    };
    // lines() is never called on this capture, so its destructor ends the capture and throws away
    // the missing key's warning.
    LogCapture quiet;  // the missing key's warning is covered above
    for (const Case& c : cases) {
        Catalog catalog = small_catalog(c.current);
        EXPECT_EQ(tl::i18n::translate_args(catalog, c.key, c.args), c.expected) << c.key;
    }
    Catalog catalog = small_catalog(Locale::EnUs);
    // The overload of translate that takes arguments gives the same result as translate_args.
    EXPECT_EQ(tl::i18n::translate(catalog, "elapsed", {{"value", "7"}}), "7 ms");
}

TEST(TranslateList, ListsStringsAndMissingKeys) {
    Catalog catalog = small_catalog(Locale::EnUs);
    using List = std::vector<std::string>;
    // Runs before the capture because "greet" exists in en-US and should log nothing.
    EXPECT_EQ(tl::i18n::translate_list(catalog, "greet"), List{"Hello"});
    LogCapture capture;
    // "list" is missing in en-US, so the zh-CN array is used with one warning. Element 1 is an
    // object, so it comes out as compact JSON.
    EXPECT_EQ(tl::i18n::translate_list(catalog, "list"), (List{"p0", R"({"k":[1,"二"]})", "p2"}));
    // A missing key gives an empty list, not the key as text, yet it still logs the key-name
    // warning.
    EXPECT_EQ(tl::i18n::translate_list(catalog, "nowhere"), List{});
    // No placeholder replacement takes place in lists.
    EXPECT_EQ(tl::i18n::translate_list(catalog, "tpl"), List{"{a}"});
    EXPECT_EQ(capture.lines(), (List{warn_line(kToZhCn, "list", "en-US"), warn_line(kToKey, "nowhere", "en-US")}));
}

TEST(CatalogLoad, BrokenCatalogueIsEmptyAndLogged) {
    // 200 nested arrays go beyond the parser's depth limit, so this catalogue loads as empty.
    const std::string too_deep = std::string(200, '[') + std::string(200, ']');
    // An object around 100 arrays is 101 levels and still parses. Stepping "k.0.0.0" goes into
    // three of the arrays and leaves 97 as JSON text.
    const std::string deep_ok = "{\"k\":" + std::string(100, '[') + "1" + std::string(100, ']') + "}";
    struct Case {
        const char* name;
        std::string zh_cn;
        std::string zh_tw;
        Locale current;
        const char* key;
        std::string expected;
        std::size_t error_lines;
    };
    const Case cases[] = {
        {"broken zh-TW falls back to zh-CN", kZhCn, "{\"greet\": ", Locale::ZhTw, "greet", "你好", 1},
        {"trailing text is an error", kZhCn, "{\"greet\": \"x\"} x", Locale::ZhTw, "greet", "你好", 1},
        {"broken zh-CN falls back to the key", "[", kZhTw, Locale::ZhCn, "greet", "greet", 1},
        {"nesting beyond the limit", kZhCn, too_deep, Locale::ZhTw, "greet", "你好", 1},
        {"nesting within the limit", kZhCn, deep_ok, Locale::ZhTw, "k.0.0.0",
         std::string(97, '[') + "1" + std::string(97, ']'), 0},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        const CatalogText texts[] = {{Locale::ZhCn, c.zh_cn}, {Locale::ZhTw, c.zh_tw}, {Locale::EnUs, kEnUs}};
        Catalog catalog = Catalog::load_from(texts);
        std::vector<std::string> lines = capture.lines();
        std::size_t errors = 0;
        for (const std::string& line : lines) {
            // rfind at position 0 tests for the prefix only, so each parse error line is counted
            // whatever locale and error text follow.
            if (line.rfind("ERROR tl_i18n::catalog: 语言资源解析失败，已按空语言包处理 locale=", 0) == 0) {
                ++errors;
                EXPECT_NE(line.find(" error="), std::string::npos) << line;
            }
        }
        EXPECT_EQ(errors, c.error_lines) << c.name;
        // A broken catalogue still takes its place as an empty document, so there are three
        // documents in every case.
        EXPECT_EQ(catalog.documents.size(), 3u) << c.name;
        EXPECT_EQ(catalog.current, Locale::ZhCn) << c.name;
        // Created after the load capture ended. It is destroyed at the end of each pass without
        // lines(), which discards the fallback warnings.
        LogCapture fallbacks;  // expected here, kept out of the test output
        catalog.current = c.current;
        EXPECT_EQ(tl::i18n::translate(catalog, c.key), c.expected) << c.name;
        // en-US loaded from a good text must still resolve, whichever other catalogue broke.
        catalog.current = Locale::EnUs;
        EXPECT_EQ(tl::i18n::translate(catalog, "greet"), "Hello") << c.name;
    }
    // The error names the language that failed and the reader's position.
    LogCapture capture;
    const CatalogText texts[] = {{Locale::EnUs, "{\n  \"a\": ]"}};
    tl::i18n::Catalog::load_from(texts);
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("locale=en-US error="), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("line 2"), std::string::npos) << lines[0];
}

// Locale codes round-trip exactly and are case- and separator-sensitive, while parse_locale_tag
// below accepts looser tags.
TEST(Locales, CodesAndTags) {
    for (Locale locale : tl::i18n::kAllLocales) {
        EXPECT_EQ(tl::i18n::locale_from_code(tl::i18n::locale_code(locale)), locale);
    }
    EXPECT_EQ(tl::i18n::locale_code(Locale::ZhTw), "zh-TW");
    EXPECT_EQ(tl::i18n::locale_from_code("zh-cn"), std::nullopt);
    EXPECT_EQ(tl::i18n::locale_from_code("zh_CN"), std::nullopt);

    struct Case {
        const char* tag;
        std::optional<Locale> expected;
    };
    // Upper or lower case, "_" or "-", a ".UTF-8" suffix and script or region parts are accepted.
    // "C", "POSIX", single letters other than a full "zh"/"en" match, and other languages give no
    // locale.
    const Case cases[] = {
        {"zh_CN.UTF-8", Locale::ZhCn}, {"ZH", Locale::ZhCn},          {"zh", Locale::ZhCn},
        {"zh-Hans-SG", Locale::ZhCn},  {"zh_TW", Locale::ZhTw},       {"zh-Hant", Locale::ZhTw},
        {"zh_HK", Locale::ZhTw},       {"zh_MO", Locale::ZhTw},       {"zh-Hant-HK", Locale::ZhTw},
        {"zhtw", Locale::ZhTw},        {"en_GB", Locale::EnUs},       {"EN", Locale::EnUs},
        {"english", Locale::EnUs},     {"en_US.UTF-8", Locale::EnUs}, {"", std::nullopt},
        {"C", std::nullopt},           {"z", std::nullopt},           {"fr_FR", std::nullopt},
        {"C.UTF-8", std::nullopt},     {"POSIX", std::nullopt},       {"e", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tl::i18n::parse_locale_tag(c.tag), c.expected) << '"' << c.tag << '"';
    }
}

}  // namespace
