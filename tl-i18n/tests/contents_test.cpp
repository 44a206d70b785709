// The shape of the shipped catalogues: groups, keys, lists and placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "log_capture.hpp"
#include "tl/core/reader.hpp"
#include "tl/i18n/catalog.hpp"

namespace {

using tl::core::JsonValue;
using tl::i18n::Catalog;
using tl::i18n::Locale;

// Top-level group names, in the exact order every catalogue must list them.
const std::vector<std::string> kGroups = {
    "app",    "titles",   "groups",  "tools",     "actions",  "aria",  "status", "error",   "messages", "units",
    "indent", "layout",   "hotkeys", "desktop",   "home",     "parse", "minify", "editor",  "json5",    "convert",
    "diff",   "jsonpath", "history", "utilities", "download", "tree",  "seo",    "content", "notFound"};

// Every name that may appear between braces in any text.
const std::set<std::string> kPlaceholders = {
    "count",    "message",   "path",   "value",    "total",  "rate",  "type",  "source",  "result", "line",
    "column",   "current",   "add",    "remove",   "modify", "label", "page",  "key",     "size",   "version",
    "language", "direction", "action", "fileName", "before", "after", "index", "visible", "tool"};

// Tools whose content group carries a paragraphs list and a faqItems list. Eight tools times two
// lists makes the 16 lists counted later.
const std::vector<std::string> kHelpTools = {"parse",   "minify", "editor",   "json5",
                                             "convert", "diff",   "jsonpath", "utilities"};

// A dotted key paired with a pointer into the document it was read from, so the document must stay
// alive while the leaf is used.
struct Leaf {
    std::string key;
    const JsonValue* value;
};

// Leaves (strings and lists) in document order, walked with an explicit stack.
std::vector<Leaf> leaves_of(const JsonValue& root) {
    // Only objects are descended into, so arrays come out as single leaves. For
    // {"a":{"b":"x","c":[1]}} the leaves are "a.b" and "a.c".
    std::vector<Leaf> leaves;
    struct Frame {
        const JsonValue* object;
        std::string prefix;
        std::size_t next;
    };
    // The root frame has an empty prefix, so top-level keys get no leading dot.
    std::vector<Frame> stack{{&root, "", 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.object->size()) {
            stack.pop_back();
            continue;
        }
        // The post-increment happens before the push below, because the push can invalidate
        // `frame`.
        const tl::core::JsonMember& member = frame.object->members()[frame.next++];
        std::string key = frame.prefix.empty() ? std::string(member.key) : frame.prefix + "." + std::string(member.key);
        if (member.value.is_object()) {
            stack.push_back({&member.value, std::move(key), 0});  // invalidates `frame`
        } else {
            leaves.push_back({std::move(key), &member.value});
        }
    }
    return leaves;
}

// Every string inside a value, with its member names when nested in objects.
void collect_strings(const JsonValue& value, std::vector<std::string>& out) {
    // Array elements and object member values are visited in order. A FAQ list therefore yields
    // each question followed by its answer.
    if (value.is_string()) out.emplace_back(value.as_string());
    for (const JsonValue& item : value.items()) collect_strings(item, out);  // lists nest two levels
    for (const auto& member : value.members()) collect_strings(member.value, out);
}

// The first character must be a lowercase ASCII letter and the rest letters or digits. "faqItems"
// passes, while "FaqItems", "faq_items" and "" fail.
bool lower_camel(std::string_view name) {
    if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool has_outer_blank(const std::string& text) {
    // Each entry is compared byte for byte against both ends of the text.
    static const std::vector<std::string> kBlanks = {" ", "\t", "\xE3\x80\x80", "\xC2\xA0"};
    for (const std::string& blank : kBlanks) {
        if (text.starts_with(blank) || text.ends_with(blank)) return true;
    }
    return false;
}

// The names between "{" and the next "}" (with no "{" in between).
std::multiset<std::string> placeholders_of(const std::vector<std::string>& texts) {
    std::multiset<std::string> names;
    for (const std::string& text : texts) {
        // Every "{" starts a scan. find_first_of stops at the next brace of either kind, so
        // "{a{b}" yields only "b" and "{a" yields nothing. "{}" yields an empty name, which then
        // fails the kPlaceholders check.
        for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            std::size_t close = text.find_first_of("{}", open + 1);
            // A multiset keeps repeats. A text that uses {count} twice must do so in every
            // language to compare equal.
            if (close != std::string::npos && text[close] == '}') names.insert(text.substr(open + 1, close - open - 1));
        }
    }
    return names;
}

struct Parsed {
    Locale locale;
    tl::core::JsonDocument document;
    std::vector<Leaf> leaves;
};

// Uses the same reader options as Catalog::load_from, so the tests see what the program parses. It
// also fails on duplicate keys, which the loader would accept silently. Returning an empty vector
// on the first parse failure makes each caller's size ASSERT stop the test.
std::vector<Parsed> parse_shipped() {
    std::vector<Parsed> parsed;
    for (const tl::i18n::CatalogText& entry : tl::i18n::embedded_catalogs()) {
        auto outcome = tl::core::read_json(entry.json, tl::core::ReaderOptions{.max_depth = 128});
        EXPECT_TRUE(outcome) << tl::i18n::locale_code(entry.locale) << ": " << outcome.error().display_text();
        if (!outcome) return {};
        EXPECT_FALSE(outcome->saw_duplicate_key) << tl::i18n::locale_code(entry.locale);
        parsed.push_back({entry.locale, std::move(outcome->document), {}});
        // Leaves are taken from the document after it sits in the vector, so they point at that
        // stored document.
        parsed.back().leaves = leaves_of(parsed.back().document.root());
    }
    return parsed;
}

TEST(ShippedCatalogs, ShapeGroupsKeysAndLists) {
    std::vector<Parsed> parsed = parse_shipped();
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0].locale, Locale::ZhCn);
    EXPECT_EQ(parsed[1].locale, Locale::ZhTw);
    EXPECT_EQ(parsed[2].locale, Locale::EnUs);

    std::map<std::string, std::size_t> list_sizes;
    for (const std::string& tool : kHelpTools) {
        // Convert's help has four paragraphs; every other tool has three. Every FAQ list has three
        // items.
        list_sizes["content." + tool + ".paragraphs"] = tool == "convert" ? 4 : 3;
        list_sizes["content." + tool + ".faqItems"] = 3;
    }

    for (const Parsed& p : parsed) {
        SCOPED_TRACE(std::string(tl::i18n::locale_code(p.locale)));
        const JsonValue& root = p.document.root();
        ASSERT_TRUE(root.is_object());
        std::vector<std::string> groups;
        for (const auto& member : root.members()) {
            groups.emplace_back(member.key);
            EXPECT_TRUE(member.value.is_object()) << member.key;
        }
        EXPECT_EQ(groups, kGroups);

        std::size_t strings = 0, lists = 0;
        for (const Leaf& leaf : p.leaves) {
            std::string_view rest = leaf.key;
            // Every dot-separated segment of the key must be lowerCamel, not only the last one.
            for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1)) {
                EXPECT_TRUE(lower_camel(rest.substr(0, dot))) << leaf.key;
            }
            EXPECT_TRUE(lower_camel(rest)) << leaf.key;

            if (leaf.value->is_string()) {
                ++strings;
                // A key registered in list_sizes must not hold a plain string.
                EXPECT_FALSE(list_sizes.contains(leaf.key)) << leaf.key << " must be a list";
                continue;
            }
            ++lists;
            ASSERT_TRUE(leaf.value->is_array()) << leaf.key << " is neither text nor list";
            // A list outside list_sizes stops this locale's checks, since its expected size would
            // be meaningless.
            ASSERT_TRUE(list_sizes.contains(leaf.key)) << leaf.key << " is an unexpected list";
            EXPECT_EQ(leaf.value->size(), list_sizes[leaf.key]) << leaf.key;
            bool faq = leaf.key.ends_with(".faqItems");
            for (const JsonValue& item : leaf.value->items()) {
                if (!faq) {
                    EXPECT_TRUE(item.is_string()) << leaf.key;
                    continue;
                }
                ASSERT_TRUE(item.is_object()) << leaf.key;
                ASSERT_EQ(item.size(), 2u) << leaf.key;
                EXPECT_EQ(item.members()[0].key, "question") << leaf.key;
                EXPECT_EQ(item.members()[1].key, "answer") << leaf.key;
                EXPECT_TRUE(item.members()[0].value.is_string() && item.members()[1].value.is_string()) << leaf.key;
            }
        }
        // 525 leaves split into 509 strings and 16 lists, and the two counts must add up.
        EXPECT_EQ(p.leaves.size(), 525u);
        EXPECT_EQ(strings, 509u);
        EXPECT_EQ(lists, 16u);
    }

    // The same keys in the same order everywhere.
    for (std::size_t i = 1; i < parsed.size(); ++i) {
        ASSERT_EQ(parsed[i].leaves.size(), parsed[0].leaves.size());
        for (std::size_t k = 0; k < parsed[0].leaves.size(); ++k) {
            ASSERT_EQ(parsed[i].leaves[k].key, parsed[0].leaves[k].key)
                << tl::i18n::locale_code(parsed[i].locale) << " at position " << k;
        }
    }
}

TEST(ShippedCatalogs, TextsAreSingleTrimmedLinesWithKnownPlaceholders) {
    std::vector<Parsed> parsed = parse_shipped();
    ASSERT_EQ(parsed.size(), 3u);
    // Walks keys by position, which is valid only because ShapeGroupsKeysAndLists proves the order
    // is identical.
    for (std::size_t k = 0; k < parsed[0].leaves.size(); ++k) {
        const std::string& key = parsed[0].leaves[k].key;
        std::vector<std::multiset<std::string>> per_language;
        for (const Parsed& p : parsed) {
            std::vector<std::string> texts;
            collect_strings(*p.leaves[k].value, texts);
            for (const std::string& text : texts) {
                EXPECT_FALSE(text.empty()) << key;
                EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << key;
                EXPECT_FALSE(has_outer_blank(text)) << key << ": \"" << text << '"';
            }
            std::multiset<std::string> names = placeholders_of(texts);
            for (const std::string& name : names) {
                EXPECT_TRUE(kPlaceholders.contains(name)) << key << " uses {" << name << "}";
            }
            per_language.push_back(std::move(names));
        }
        // The placeholder multisets must match across all three languages, or an argument supplied
        // by the caller would be missing from some translation.
        EXPECT_EQ(per_language[0], per_language[1]) << key;
        EXPECT_EQ(per_language[0], per_language[2]) << key;
    }
}

// Hints and help texts name buttons in quotes (「格式化」, “Compare”); each quote
// must be a label of the same language, or the user looks for a button that
// is called something else.
TEST(ShippedCatalogs, QuotedLabelsNameRealLabels) {
    std::vector<Parsed> parsed = parse_shipped();
    ASSERT_EQ(parsed.size(), 3u);
    const std::pair<std::string, std::string> kQuotes[] = {{"「", "」"}, {"“", "”"}};
    for (const Parsed& p : parsed) {
        SCOPED_TRACE(std::string(tl::i18n::locale_code(p.locale)));
        std::vector<std::string> all;
        for (const Leaf& leaf : p.leaves) collect_strings(*leaf.value, all);
        // Labels are every text of the same language, so a quoted span must equal a whole text and
        // not just part of one.
        const std::set<std::string> labels(all.begin(), all.end());
        for (const Leaf& leaf : p.leaves) {
            if (leaf.key == "desktop.diff.hint") continue;  // settled wording, kept as given
            std::vector<std::string> texts;
            collect_strings(*leaf.value, texts);
            for (const std::string& text : texts) {
                for (const auto& [open, close] : kQuotes) {
                    // Each opening quote is paired with the nearest closing quote after it. An
                    // unmatched opening quote stops the scan for that quote kind in this text.
                    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
                        std::size_t start = at + open.size();
                        std::size_t end = text.find(close, start);
                        if (end == std::string::npos) break;
                        std::string quoted = text.substr(start, end - start);
                        if (quoted.starts_with("{")) continue;  // a placeholder, filled by the caller
                        EXPECT_TRUE(labels.contains(quoted)) << leaf.key << " quotes " << open << quoted << close;
                    }
                }
            }
        }
    }
}

TEST(ShippedCatalogs, LoadedCatalogueServesEveryKeyAndTheHelpTexts) {
    // The log lines captured while this runs must stay empty at the end, so no lookup or
    // translation below may fall back.
    LogCapture capture;
    Catalog catalog = Catalog::load();
    ASSERT_EQ(catalog.documents.size(), 3u);
    std::vector<Parsed> parsed = parse_shipped();
    ASSERT_EQ(parsed.size(), 3u);
    for (Locale locale : tl::i18n::kAllLocales) {
        catalog.current = locale;
        for (const Leaf& leaf : parsed[0].leaves) {
            // lookup_key is called with each locale directly, bypassing fallback. Every zh-CN leaf
            // key must therefore exist in each language itself and must not name a group.
            const JsonValue* value = tl::i18n::lookup_key(catalog, locale, leaf.key);
            EXPECT_TRUE(value && !value->is_object()) << leaf.key;
        }
        for (const std::string& tool : kHelpTools) {
            std::vector<std::string> paragraphs = tl::i18n::translate_list(catalog, "content." + tool + ".paragraphs");
            EXPECT_EQ(paragraphs.size(), tool == "convert" ? 4u : 3u) << tool;
            EXPECT_FALSE(tl::i18n::translate(catalog, "content." + tool + ".heading").empty()) << tool;
        }
        // One short line naming this build's desktop runtime.
        std::string runtime = tl::i18n::translate(catalog, "desktop.about.runtime");
        EXPECT_NE(runtime.find("Dear ImGui 1.86"), std::string::npos) << runtime;
        EXPECT_NE(runtime.find("GLFW"), std::string::npos) << runtime;
        EXPECT_NE(runtime.find("OpenGL 3"), std::string::npos) << runtime;
        // size() counts bytes, so the limit is 80 bytes of UTF-8, not 80 characters.
        EXPECT_LE(runtime.size(), 80u) << runtime;
    }
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

TEST(ShippedCatalogs, ArgumentsAndIndexesOnRealKeys) {
    Catalog catalog = Catalog::load();
    catalog.current = Locale::EnUs;
    EXPECT_EQ(tl::i18n::translate(catalog, "desktop.status.elapsed", {{"value", "12"}}), "12 ms");
    // Only "current" is supplied, so "{total}" stays in the output as written.
    EXPECT_EQ(tl::i18n::translate(catalog, "desktop.editor.matchCount", {{"current", "3"}}), "3/{total}");
    // The three arguments are applied in list order to a text that uses each one once.
    EXPECT_EQ(tl::i18n::translate(catalog, "desktop.status.parseError",
                                  {{"line", "2"}, {"column", "7"}, {"message", "UnexpectedToken"}}),
              "Line 2, column 7: UnexpectedToken");

    catalog.current = Locale::ZhCn;
    std::vector<std::string> paragraphs = tl::i18n::translate_list(catalog, "content.parse.paragraphs");
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(tl::i18n::translate(catalog, "content.parse.paragraphs.0"), paragraphs[0]);
    // An explicit plus is accepted by the index parser, so "+0" reaches element 0.
    EXPECT_EQ(tl::i18n::translate(catalog, "content.parse.paragraphs.+0"), paragraphs[0]);
    EXPECT_EQ(tl::i18n::translate(catalog, "content.parse.paragraphs.2"), paragraphs[2]);
    LogCapture capture;
    // "-0" fails the digit check, "3" is past the three items, and a trailing dot leaves an empty
    // segment. Each call returns the key itself. With `current` at ZhCn, each key logs only the
    // key-name warning, which gives three lines.
    for (const char* key : {"content.parse.paragraphs.-0", "content.parse.paragraphs.3", "content.parse.paragraphs."}) {
        EXPECT_EQ(tl::i18n::translate(catalog, key), key);
    }
    EXPECT_EQ(capture.lines().size(), 3u);
    // A group comes out as its compact JSON text.
    std::string group = tl::i18n::translate(catalog, "desktop.tabs");
    // Members keep document order and strings are copied raw into the compact text. The three
    // values are the desktop.tabs texts that FixedTexts expects in zh-CN.
    EXPECT_EQ(group, R"({"new":"新建标签","close":"关闭标签","next":"下一个标签"})");
}

}  // namespace
