// The bounded compact writer and the character prefixes it is built on: every
// bound gives exactly the first characters of the core writer's text, never a
// cut inside a character or an escape, and it stops early on long and deep
// values.
#include <gtest/gtest.h>

#include <limits>

#include "tl/app/lib/text_cut.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {
namespace {

core::JsonDocument parse(std::string_view text) {
    auto doc = core::parse_json(text);
    EXPECT_TRUE(doc) << text;
    return std::move(doc).value();
}

// The first `n` characters of a UTF-8 text, counted the slow way.
std::string first_chars(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == n) break;
    }
    return std::string(text.substr(0, i));
}

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(WriteCompactPrefix, EveryBoundIsAPrefixOfTheWholeText) {
    const char* docs[] = {
        R"({"a":[1,2.50,{"b":null}],"esc":"q\"b\\s\n\t\u0001","zh":"中文😀","":{},"e":[],"t":true,"f":false})",
        R"("😀a\"b")",
        R"([[],{},[[]],-0.0e+5])",
        "12345678901234567890",
    };
    for (const char* text : docs) {
        SCOPED_TRACE(text);
        const core::JsonDocument doc = parse(text);
        const std::string whole = core::to_compact_json(doc.root());
        const std::size_t chars = char_count(whole);
        EXPECT_EQ(core::write_compact_prefix(doc.root(), std::numeric_limits<std::size_t>::max()),
                  (core::TextPrefix{whole, false}));
        for (std::size_t n = 0; n <= chars + 1; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(core::write_compact_prefix(doc.root(), n), (core::TextPrefix{first_chars(whole, n), n < chars}));
        }
    }
}

TEST(WriteCompactPrefix, StopsEarlyOnLongAndDeepValues) {
    // A string of 32 MiB and a number text of 1 MiB: only the shown part is
    // escaped or copied.
    core::JsonDocument doc;
    std::string_view big = doc.adopt_text(std::string(32u << 20, '\n'));
    std::string_view digits = doc.adopt_text(std::string(1u << 20, '7'));
    core::JsonBuilder b(doc);
    b.begin_array();
    b.string(big);
    b.number(digits);
    b.end_array();
    const core::JsonValue array = b.finish();
    EXPECT_EQ(core::write_compact_prefix(array, 7), (core::TextPrefix{"[\"\\n\\n\\", true}));
    EXPECT_EQ(core::write_compact_prefix(array.items()[1], 3), (core::TextPrefix{"777", true}));

    // 100,000 levels: written without recursion, whole or cut.
    core::JsonDocument deep;
    core::JsonBuilder d(deep);
    constexpr std::size_t kDepth = 100'000;
    for (std::size_t i = 0; i < kDepth; ++i) d.begin_array();
    for (std::size_t i = 0; i < kDepth; ++i) d.end_array();
    const core::JsonValue root = d.finish();
    EXPECT_EQ(core::write_compact_prefix(root, 4), (core::TextPrefix{"[[[[", true}));
    const core::TextPrefix whole = core::write_compact_prefix(root, std::numeric_limits<std::size_t>::max());
    EXPECT_FALSE(whole.cut);
    EXPECT_EQ(whole.text, core::to_compact_json(root));
}

TEST(TextPrefix, CutsAtCharacterBoundariesWithAnEllipsis) {
    const struct {
        std::string_view text;
        std::size_t max;
        std::string_view shown;
    } cases[] = {
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"abc", 2, "ab\u2026"},
        {"a\u4e2d\u6587", 2, "a\u4e2d\u2026"},
        {"\U0001F600\U0001F600", 1, "\U0001F600\u2026"},
        {"x", 0, "\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.max));
        EXPECT_EQ(cut_chars_text(c.text, c.max), c.shown);
    }
}

}  // namespace
}  // namespace tl::app
