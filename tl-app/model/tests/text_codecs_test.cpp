// URL percent-encoding and Base64 of the utilities page: vectors, the order
// of the decoders' checks and their messages.
#include <gtest/gtest.h>

#include <string>

#include "tl/app/lib/text_codecs.hpp"

namespace tl::app {
namespace {

TEST(PercentCoding, EncodesEveryByteButTheUnreserved) {
    // Everything except ASCII letters, digits and -._~ becomes %XX with upper-case hex, one
    // triplet per UTF-8 byte. Each encoding must decode back to its text.
    const struct {
        std::string_view text, encoded;
    } cases[] = {
        {"", ""},
        {" /?&", "%20%2F%3F%26"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"%+=", "%25%2B%3D"},
        {"\u4e2d", "%E4%B8%AD"},
        {"\U0001F600", "%F0%9F%98%80"},
        {"a\nb", "a%0Ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percent_encode(c.text), c.encoded) << c.text;
        auto back = percent_decode(c.encoded);
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(*back, c.text);
    }
}

TEST(PercentCoding, DecodesTripletsOnlyAndChecksUtf8) {
    // Only a "%" followed by two hex digits is decoded, and any other "%" stays as written. So
    // "%%41" keeps the first "%" and turns %41 into A.
    const struct {
        std::string_view text, decoded;
    } cases[] = {
        {"%e4%b8%ad", "\u4e2d"},  // either case
        {"%zz", "%zz"},          {"100%", "100%"}, {"%4", "%4"},
        {"%%41", "%A"},          {"a+b", "a+b"},  // "+" is no blank here
        {"  x ", "  x "},
    };
    for (const auto& c : cases) {
        auto decoded = percent_decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(*decoded, c.decoded);
    }
    // The decoded bytes must be UTF-8, and the indexes count decoded bytes. In "ab%E4%B8x" the
    // broken sequence starts at 2; after the three bytes of U+4E2D, the cut-off sequence starts at
    // 3.
    const struct {
        std::string_view text, message;
    } failures[] = {
        {"%FF", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"ab%E4%B8x", "invalid utf-8 sequence of 2 bytes from index 2"},
        {"%E4%B8", "incomplete utf-8 byte sequence from index 0"},
        {"\u4e2d%F0%9F%98", "incomplete utf-8 byte sequence from index 3"},
    };
    for (const auto& c : failures) {
        auto decoded = percent_decode(c.text);
        ASSERT_FALSE(decoded) << c.text;
        EXPECT_EQ(decoded.error().display_text(), c.message);
    }
}

TEST(Base64, EncodesWithPadding) {
    // Standard alphabet with "+" and "/", padded with "=" to a multiple of four.
    const struct {
        std::string_view bytes, encoded;
    } cases[] = {
        // clang-format off
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\u4e2d", "5Lit"},
        {"\xFB\xFF", "+/8="},
        // clang-format on
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(c.bytes), c.encoded) << c.bytes;
        if (c.bytes == "\xFB\xFF") continue;  // not UTF-8, so not decodable to text
        auto back = base64_decode(c.encoded);
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(*back, c.bytes);
    }
}

TEST(Base64, DecodingTrimsTheEndsOnly) {
    // Whitespace, Unicode spaces included, is trimmed at both ends only, and a blank input decodes
    // to empty.
    const struct {
        std::string_view text, decoded;
    } cases[] = {
        {"  Zm9v\r\n", "foo"},
        {"\u3000Zm8=\u00a0", "fo"},
        {"\n\t", ""},
    };
    for (const auto& c : cases) {
        auto decoded = base64_decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(*decoded, c.decoded);
    }
}

// Each row fails one check; rows that would fail two show which comes first.
TEST(Base64, DecodingChecksInOrder) {
    // The checks run in this order: every symbol is valid (inner whitespace counts as a symbol,
    // such as newline 10); only "=" may follow "="; the count of symbols before padding (5 here)
    // must fit; the padding must be exact; the last symbol's unused bits must be zero; and the
    // bytes must be UTF-8. Symbols are reported by their ASCII code.
    const struct {
        std::string_view text, message;
    } cases[] = {
        {"Zm9v\nYmFy", "Invalid symbol 10, offset 4."},
        {"  Zm9v!", "Invalid symbol 33, offset 4."},  // offsets count from the trimmed start
        {"Zg=a", "Invalid symbol 97, offset 3."},     // only "=" may follow "="
        {"Zg==Zg==", "Invalid symbol 90, offset 4."},
        {"Z!", "Invalid symbol 33, offset 1."},  // before the length
        {"Z", "Invalid input length: 1"},
        {"Zm9vY===", "Invalid input length: 5"},  // before the padding
        {"Zg", "Invalid padding"},                // padding is required
        {"Zm9", "Invalid padding"},
        {"Zg=", "Invalid padding"},
        {"Zg===", "Invalid padding"},
        {"Zm9v=", "Invalid padding"},
        {"====", "Invalid padding"},
        {"Zh=", "Invalid padding"},  // before the last symbol
        {"Zh==", "Invalid last symbol 104, offset 1."},
        {"Zm9=", "Invalid last symbol 57, offset 2."},
        {"/w==", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"5Lg=", "incomplete utf-8 byte sequence from index 0"},
    };
    for (const auto& c : cases) {
        auto decoded = base64_decode(c.text);
        ASSERT_FALSE(decoded) << c.text;
        EXPECT_EQ(decoded.error().display_text(), c.message) << c.text;
    }
}

}  // namespace
}  // namespace tl::app
