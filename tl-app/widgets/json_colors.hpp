// Token classes of the JSON highlighting, the runs a highlighted text is cut
// into, and their colour tables.
#pragma once

#include <imgui.h>

#include <cstdint>

namespace tl::app::widgets {

enum class JsonToken : unsigned char { Text, Key, String, Number, Keyword, Punctuation, Invalid };

// A run of one token class from `begin` (relative to the tokenized piece)
// to the next run or the piece's end.
struct TokenRun {
    std::uint32_t begin;
    JsonToken token;
};

// One colour per token class; `text` is also the colour of blanks.
struct JsonColors {
    ImU32 text;
    ImU32 key;
    ImU32 string;
    ImU32 number;
    ImU32 keyword;  // true, false, null
    ImU32 punctuation;
    ImU32 invalid;

    ImU32 of(JsonToken token) const {
        switch (token) {
            case JsonToken::Key: return key;
            case JsonToken::String: return string;
            case JsonToken::Number: return number;
            case JsonToken::Keyword: return keyword;
            case JsonToken::Punctuation: return punctuation;
            case JsonToken::Invalid: return invalid;
            case JsonToken::Text: break;
        }
        return text;
    }
};

JsonColors json_colors_light();
JsonColors json_colors_dark();

}  // namespace tl::app::widgets
