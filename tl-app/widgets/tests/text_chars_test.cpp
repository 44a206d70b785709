// Character-level rules of the text widgets: character boundaries, words,
// and pasted bytes made valid.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tl/base/unicode.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {
namespace {

// "a", 😀 (4 bytes), 𝄞 (4), 中 (3), a stray continuation byte, "b".
const std::string kMixed =
    "a\xF0\x9F\x98\x80\xF0\x9D\x84\x9E\xE4\xB8\xAD\x80"
    "b";

TEST(TextChars, BoundariesStepOverWholeCharactersAndSingleBadBytes) {
    // Byte offsets of kMixed's characters: the 4-byte ones start at 1 and 5, the 3-byte one at 9,
    // the stray byte sits at 12 and "b" at 13, and 14 is its end.
    const std::vector<std::size_t> stops = {0, 1, 5, 9, 12, 13, 14};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        EXPECT_EQ(next_boundary(kMixed, stops[i]), stops[i + 1]) << i;
        EXPECT_EQ(prev_boundary(kMixed, stops[i + 1]), stops[i]) << i;
    }
    struct Case {
        std::size_t pos;
        std::size_t floor;
    };
    // floor_boundary moves a position back to the start of the character it falls inside (3 and 4
    // go to 1, 11 to 9) and clamps a position past the end to the size (99 to 14).
    for (const Case c :
         {Case{0, 0}, Case{3, 1}, Case{4, 1}, Case{5, 5}, Case{11, 9}, Case{12, 12}, Case{13, 13}, Case{99, 14}}) {
        EXPECT_EQ(floor_boundary(kMixed, c.pos), c.floor) << c.pos;
    }
    // A cut-off sequence is one character per byte.
    const std::string cut = "\xE4\xB8x";
    EXPECT_EQ(next_boundary(cut, 0), 1u);
    EXPECT_EQ(prev_boundary(cut, 2), 1u);
}

TEST(TextChars, WordsStopAtClassChangesAndLineBreaks) {
    const std::string text = "alpha  beta,gamma\n\"k\": 12";
    struct Case {
        std::size_t from;
        std::size_t right;
        std::size_t left;
    };
    // Offsets in text: the blanks are 5 and 6, "beta" is 7..10, the comma 11, "gamma" 12..16 and
    // the line break 17. So from 5, word_right skips the blanks and "beta" to reach 11, while from
    // 17 and 18 the line break is a stop of its own.
    for (const Case c : {Case{0, 5, 0}, Case{5, 11, 0}, Case{7, 11, 0}, Case{11, 12, 7}, Case{17, 18, 12},
                         Case{18, 19, 17}, Case{25, 25, 23}}) {
        EXPECT_EQ(word_right(text, c.from), c.right) << c.from;
        EXPECT_EQ(word_left(text, c.from), c.left) << c.from;
    }
    EXPECT_EQ(word_at(text, 8), (std::pair<std::size_t, std::size_t>{7, 11}));
    // A position at the line break takes the word just before it, 12..17, not the break itself.
    EXPECT_EQ(word_at(text, 17), (std::pair<std::size_t, std::size_t>{12, 17}));  // at the line end
    // Offset 3 is the second CJK character. Both CJK characters (bytes 0..6) form one word, which
    // ends at the blank.
    EXPECT_EQ(word_at("中文 x", 3), (std::pair<std::size_t, std::size_t>{0, 6}));
}

TEST(TextChars, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(tl::unicode::to_valid_utf8("ok \xF0\x9F\x98\x80"), "ok \xF0\x9F\x98\x80");
    // Each byte of the cut-off sequence at the end becomes its own replacement character, as it is
    // one character per byte in the boundary rules above.
    EXPECT_EQ(tl::unicode::to_valid_utf8("a\xFF"
                                         "b\xE4\xB8"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tl::app::widgets
