/*
 * Converts Locale values to their stored codes and back, and classifies free-form system locale
 * tags. kCodes is indexed by the enum's underlying value, so its order must stay ZhCn, ZhTw, EnUs.
 */
#include "tl/i18n/locale.hpp"

#include <string>

namespace tl::i18n {
namespace {

constexpr std::array<std::string_view, 3> kCodes{"zh-CN", "zh-TW", "en-US"};

}  // namespace

std::string_view locale_code(Locale locale) {
    auto index = static_cast<std::size_t>(locale);
    // An out-of-range enum value maps to "zh-CN" rather than reading past the array.
    return index < kCodes.size() ? kCodes[index] : kCodes[0];
}

std::optional<Locale> locale_from_code(std::string_view code) {
    for (Locale locale : kAllLocales) {
        if (locale_code(locale) == code) return locale;
    }
    return std::nullopt;
}

std::optional<Locale> parse_locale_tag(std::string_view tag) {
    // Tags are lower-cased in ASCII only, so "ZH_tw" and "zh_TW" classify alike.
    std::string lower(tag);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower.size() < 2) return std::nullopt;
    // Only the first two letters decide the language, so "en_GB" and "eng" both give EnUs.
    std::string_view prefix = std::string_view(lower).substr(0, 2);
    if (prefix == "zh") {
        // Taiwan, Hong Kong and Macau write Traditional Chinese, and so does any
        // tag that names the script outright.
        for (std::string_view marker : {"tw", "hk", "mo", "hant"}) {
            // Markers are searched anywhere in the tag. "zh_tw.utf-8" contains "tw" and gives
            // ZhTw, while "zh-hans-cn" contains no marker and gives ZhCn.
            if (lower.find(marker) != std::string::npos) return Locale::ZhTw;
        }
        return Locale::ZhCn;
    }
    if (prefix == "en") return Locale::EnUs;
    return std::nullopt;
}

}  // namespace tl::i18n
