// The three interface languages and the mapping of system locale tags onto them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tl::i18n {

// Ordered by value; ZhCn is the default and the fallback language.
enum class Locale : std::uint8_t { ZhCn = 0, ZhTw = 1, EnUs = 2 };

inline constexpr std::array<Locale, 3> kAllLocales{Locale::ZhCn, Locale::ZhTw, Locale::EnUs};

// "zh-CN", "zh-TW" or "en-US": what the settings file stores and log events print.
std::string_view locale_code(Locale locale);

// The locale whose code is exactly `code` (case-sensitive), as stored in the settings.
std::optional<Locale> locale_from_code(std::string_view code);

// Maps a system locale tag (zh_TW.UTF-8, en_US, zh-Hant-HK, ...) onto an
// interface language: any "zh" tag naming Taiwan, Hong Kong, Macau or the
// Traditional script gives ZhTw, other "zh" tags ZhCn, "en" tags EnUs.
std::optional<Locale> parse_locale_tag(std::string_view tag);

}  // namespace tl::i18n
