// Token classes of the JSON highlighting and their colour tables.
#pragma once

#include <imgui.h>

namespace tl::app::widgets {

enum class JsonToken : unsigned char { Text, Key, String, Number, Keyword, Punctuation, Invalid };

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
