#include <gtest/gtest.h>

#include "tl/base/unicode.hpp"

using tl::unicode::append_utf8;
using tl::unicode::find_utf8_problem;
using tl::unicode::is_unicode_space;
using tl::unicode::is_valid_utf8;
using tl::unicode::next_char;
using tl::unicode::trim_unicode_space;
using tl::unicode::utf8_prefix_bytes;

TEST(Unicode, WhiteSpaceSet) {
    for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028, 0x2029,
                       0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(is_unicode_space(c)) << std::hex << static_cast<unsigned>(c);
    }
    // Format characters and neighbours that look blank but are not White_Space.
    for (char32_t c : {0x00, 0x08, 0x0E, 0x1F, 0x84, 0x86, 0x9F, 0x180E, 0x1FFF, 0x200B, 0x2027, 0x202A, 0x2060, 0x3001,
                       0xFEFF, 0xFFFD}) {
        EXPECT_FALSE(is_unicode_space(c)) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Unicode, TrimBothEnds) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"  report \t\n", "report"},
        {"\u3000报告\u3000", "报告"},
        {"\u00a0a b\u2003", "a b"},
        {"\u3000 \u00a0", ""},
        {"\u0085\u1680x\u202f\u205f", "x"},
        {"\u200bx\u200b", "\u200bx\u200b"},  // zero-width space is not white space
        {"\u200bx", "\u200bx"},
        {"\uFEFFx", "\uFEFFx"},                      // nor is the byte-order mark
        {"\xC0\xA0x\xC0\xA0", "\xC0\xA0x\xC0\xA0"},  // overlong no-break spaces
        {"\xC0\xA0x", "\xC0\xA0x"},
        {"x\xE3\x80", "x\xE3\x80"},  // cut-off ideographic space
        {" \x80 ", "\x80"},          // a stray continuation byte stops both ends
        {"\xE3\x80\x80\xE3\x80\x80", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(trim_unicode_space(c.in), c.out) << c.in;
}

TEST(Unicode, DecodeAndEncode) {
    struct Case {
        std::string_view bytes;
        char32_t expected;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\u00e9", 0xE9, 2},
        {"\u4f60", 0x4F60, 3},
        {"\U0001F600", 0x1F600, 4},
        {"\U0010FFFF", 0x10FFFF, 4},
        {"\xC0\x80", 0xFFFD, 1},          // overlong
        {"\xE0\x9F\xBF", 0xFFFD, 1},      // overlong
        {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // above U+10FFFF
        {"\xF5\x80\x80\x80", 0xFFFD, 1},
        {"\x80", 0xFFFD, 1},
        {"\xE4\xBD", 0xFFFD, 1},      // cut off
        {"\xE4\x41\x41", 0xFFFD, 1},  // continuation missing
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(next_char(c.bytes, pos), c.expected) << c.bytes;
        EXPECT_EQ(pos, c.length) << c.bytes;
    }
    // Every scalar value at a length boundary survives the round trip.
    for (char32_t c : {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF}) {
        std::string text;
        append_utf8(text, c);
        std::size_t pos = 0;
        EXPECT_EQ(next_char(text, pos), c) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(pos, text.size());
    }
}

TEST(Unicode, WellFormedUtf8) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"json", true},
        {"\u4f60\u597d.json", true},
        {"\uFFFD", true},  // a real replacement character is well-formed
        {"\U0010FFFF", true},
        {"a\xFF", false},
        {"\xC1\xBF", false},          // overlong
        {"\xED\xBF\xBF", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE4\xBD", false},          // cut off at the end
        {"\x80"
         "a",
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}

// The first problem: where the valid prefix ends and how long the invalid
// sequence is (the bytes that could still begin a character), or that the
// text ends inside one.
TEST(Unicode, Utf8ProblemAndItsMessage) {
    struct Case {
        std::string_view text;
        std::size_t valid_up_to;
        std::size_t error_length;  // 0: ends inside a character
        std::string_view message;
    };
    const Case cases[] = {
        {"\xFF", 0, 1, "invalid utf-8 sequence of 1 bytes from index 0"},
        {"ab\x80", 2, 1, "invalid utf-8 sequence of 1 bytes from index 2"},
        {"\xC0\x80", 0, 1, "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong lead
        {"\xE0\x9F\xBF", 0, 1, "invalid utf-8 sequence of 1 bytes from index 0"},  // second byte out of range
        {"\xED\xA0\x80", 0, 1, "invalid utf-8 sequence of 1 bytes from index 0"},  // surrogate
        {"\xE4\xB8x", 0, 2, "invalid utf-8 sequence of 2 bytes from index 0"},
        {"\u4e2d\xF0\x9F\x98x", 3, 3, "invalid utf-8 sequence of 3 bytes from index 3"},
        {"\xE4\xB8", 0, 0, "incomplete utf-8 byte sequence from index 0"},
        {"a\u00e9\xF0\x9F\x98", 3, 0, "incomplete utf-8 byte sequence from index 3"},
        {"\xC3", 0, 0, "incomplete utf-8 byte sequence from index 0"},
        {"caf\xe9 au lait", 3, 1, "invalid utf-8 sequence of 1 bytes from index 3"},
        {"\xe4\xbd\xa0\xe4\xbd", 3, 0, "incomplete utf-8 byte sequence from index 3"},
        {"\xf0\x9f\x98x", 0, 3, "invalid utf-8 sequence of 3 bytes from index 0"},
        {"\xf0\x9f\x98", 0, 0, "incomplete utf-8 byte sequence from index 0"},
        {"\x80\x80", 0, 1, "invalid utf-8 sequence of 1 bytes from index 0"},
        {"\u00e9\xff\u00e9", 2, 1, "invalid utf-8 sequence of 1 bytes from index 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto problem = find_utf8_problem(c.text);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->valid_up_to, c.valid_up_to);
        EXPECT_EQ(problem->error_length, c.error_length);
        EXPECT_EQ(problem->message(), c.message);
    }
    EXPECT_FALSE(find_utf8_problem(""));
    EXPECT_FALSE(find_utf8_problem("\u4e2d\U0001F600 ok"));
    EXPECT_FALSE(find_utf8_problem("plain \u00e9\u4f60"));
}

// Long ASCII runs are skipped in blocks: a sequence must be judged the same
// wherever it falls relative to a block, and at the very end of the text.
TEST(Unicode, WellFormedUtf8AnywhereInAsciiText) {
    struct Case {
        std::string_view seq;
        bool valid;
    };
    const Case cases[] = {
        {"\u00e9", true},
        {"\u4f60", true},
        {"\U0001F600", true},
        {"\U0010FFFF", true},
        {"\xE0\xA0\x80", true},      // smallest three-byte form
        {"\xF0\x90\x80\x80", true},  // smallest four-byte form
        {"\xED\x9F\xBF", true},      // just below the surrogates
        {"\x80", false},
        {"\xC0\x80", false},
        {"\xE0\x9F\xBF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF0\x8F\xBF\xBF", false},  // overlong
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"\xC3", false},          // cut off
        {"\xE4\xBD", false},      // cut off
        {"\xF0\x9F\x98", false},  // cut off
        {"\xC3\xC3", false},      // lead where a continuation belongs
    };
    for (const Case& c : cases) {
        for (std::size_t pad = 0; pad <= 130; pad += pad < 20 ? 1 : 9) {
            for (std::size_t tail : {0, 1, 15, 16, 17, 64}) {
                const std::string text = std::string(pad, 'a') + std::string(c.seq) + std::string(tail, 'z');
                EXPECT_EQ(is_valid_utf8(text), c.valid) << "pad " << pad << " tail " << tail << ": " << c.seq;
                auto problem = find_utf8_problem(text);
                if (problem) {
                    EXPECT_EQ(problem->valid_up_to, pad) << "pad " << pad << ": " << c.seq;
                }
            }
        }
    }
}

TEST(Unicode, PrefixByCharacters) {
    EXPECT_EQ(utf8_prefix_bytes("abc", 2), 2u);
    EXPECT_EQ(utf8_prefix_bytes("abc", 9), 3u);
    EXPECT_EQ(utf8_prefix_bytes("\u00e9\U0001F600x", 2), 6u);
    EXPECT_EQ(utf8_prefix_bytes("\u4f60\xff\xfe", 2), 4u);  // a bad byte counts as one
    EXPECT_EQ(utf8_prefix_bytes("\u4f60", 0), 0u);
}
