// The message catalogues: one parsed JSON document per interface language,
// and the lookup of dotted keys ("desktop.editor.replaceAll") in them.
//
// A key missing in the current language falls back to Simplified Chinese and
// then to the key itself; every fallback logs a warning (target
// "tl_i18n::catalog"), each time it happens, so missing texts show up in logs.
//
//   tl::i18n::Catalog catalog = tl::i18n::Catalog::load();
//   catalog.current = tl::i18n::Locale::EnUs;
//   std::string label = tl::i18n::translate(catalog, "desktop.status.elapsed", {{"value", "12"}});
//   std::vector<std::string> help = tl::i18n::translate_list(catalog, "content.parse.paragraphs");
#pragma once

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tl/core/value.hpp"
#include "tl/i18n/locale.hpp"

namespace tl::i18n {

// One catalogue as shipped: a complete JSON document for one language.
struct CatalogText {
    Locale locale;
    std::string_view json;
};

// The catalogues compiled into the program, in the order zh-CN, zh-TW, en-US.
std::span<const CatalogText> embedded_catalogs();

struct Catalog {
    // One document per language; a catalogue that failed to parse is held as
    // null, which behaves as a catalogue without keys.
    std::map<Locale, core::JsonDocument> documents;
    // The interface language. The application sets it directly.
    Locale current = Locale::ZhCn;

    // Parses the embedded catalogues; never fails (a broken one is logged and
    // held as null). `current` starts as ZhCn.
    static Catalog load();
    // The same over other texts, in the given order.
    static Catalog load_from(std::span<const CatalogText> texts);
};

// A named argument: `name` without braces fills every "{name}" of the text.
struct TranslationArg {
    std::string_view name;
    std::string_view value;
};

// The text of `key` in the current language, with the arguments applied one
// after another in list order. A key found nowhere yields the key itself,
// untouched by the arguments. A key naming a group or list yields its compact
// JSON text.
std::string translate(const Catalog& catalog, std::string_view key, std::initializer_list<TranslationArg> args = {});
std::string translate_args(const Catalog& catalog, std::string_view key, std::span<const TranslationArg> args);

// The texts of a list key (such as the help paragraphs), each element as text;
// a non-list value gives a list of one text, a missing key an empty list.
// No placeholder is replaced.
std::vector<std::string> translate_list(const Catalog& catalog, std::string_view key);

// The lookup steps under the two operations above.

// The value `key` names in one language's document: object members by exact
// name, array elements by unsigned decimal index ("0", "+1"); null if absent.
const core::JsonValue* lookup_key(const Catalog& catalog, Locale locale, std::string_view key);
// lookup_key in the current language, then in zh-CN, logging each fallback;
// null (with a warning) when the key is found nowhere.
const core::JsonValue* resolve_key(const Catalog& catalog, std::string_view key);
// A string as it is, null/true/false/number text as written, containers as
// compact JSON text.
std::string value_to_text(const core::JsonValue& value);

}  // namespace tl::i18n
