/*
 * Parses each language's catalogue text into a JSON document and answers dotted-key lookups
 * against those documents. load_from fills one document per locale, with a nesting cap of 128.
 * lookup_key walks a key one dot-separated segment at a time, using step. resolve_key adds the
 * fallback to zh-CN and logs a warning for each fallback. translate_args and translate_list then
 * turn the found value into text through value_to_text. translate_args also substitutes each
 * "{name}" argument in list order.
 */
#include "tl/i18n/catalog.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "tl/base/log.hpp"
#include "tl/core/reader.hpp"
#include "tl/core/writer.hpp"

namespace tl::i18n {
namespace {

// Target name attached to every log event written from this file.
constexpr const char* kTarget = "tl_i18n::catalog";

// An array index segment: an optional "+", then one or more ASCII digits,
// within 64 bits.
bool parse_index(std::string_view segment, std::uint64_t& index) {
    // At most one leading "+" is stripped, so "+0" reads as 0. A lone "+" becomes empty and is
    // refused below.
    if (!segment.empty() && segment.front() == '+') segment.remove_prefix(1);
    if (segment.empty()) return false;
    // The loop rejects "++1", "-0", " 1" and "1a" before from_chars sees them, so only plain digit
    // runs reach the conversion.
    for (char c : segment) {
        if (c < '0' || c > '9') return false;
    }
    // from_chars reports result_out_of_range above 2^64 - 1, so "18446744073709551616" is refused
    // rather than wrapped.
    auto [end, error] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    return error == std::errc() && end == segment.data() + segment.size();
}

// Objects are searched by exact member name and arrays by index. A string, number, boolean or null
// has no children, so any further segment ends the walk with null.
const core::JsonValue* step(const core::JsonValue& value, std::string_view segment) {
    if (value.is_object()) return value.find(segment);
    if (value.is_array()) {
        std::uint64_t index = 0;
        // The index is compared with size() before the cast, so the narrowing to size_t below is
        // exact.
        if (!parse_index(segment, index) || index >= value.size()) return nullptr;
        return &value.items()[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

// Builds a fresh string, so inserted text is never rescanned. For "x{v}y{v}" with "{v}" → "1" the
// result is "x1y1", and a value of "{v}" is not expanded again. When there is no hit, the function
// returns before allocating. translate_args always passes a pattern of at least "{}", so the
// pattern is never empty.
void replace_all(std::string& text, std::string_view pattern, std::string_view value) {
    std::string result;
    std::size_t from = 0;
    std::size_t hit = text.find(pattern);
    if (hit == std::string::npos) return;
    while (hit != std::string::npos) {
        result.append(text, from, hit - from);
        result.append(value);
        from = hit + pattern.size();
        hit = text.find(pattern, from);
    }
    result.append(text, from, std::string::npos);
    text = std::move(result);
}

}  // namespace

Catalog Catalog::load() { return load_from(embedded_catalogs()); }

// insert_or_assign lets a later text for the same locale replace an earlier one. A text that fails
// to parse still gets a default document, so every listed locale has an entry in documents.
Catalog Catalog::load_from(std::span<const CatalogText> texts) {
    Catalog catalog;
    for (const CatalogText& entry : texts) {
        auto outcome = core::read_json(entry.json, core::ReaderOptions{.max_depth = 128});
        if (outcome) {
            catalog.documents.insert_or_assign(entry.locale, std::move(outcome->document));
        } else {
            TL_LOG(Error, kTarget, "语言资源解析失败，已按空语言包处理",
                   {{"locale", std::string(locale_code(entry.locale))}, {"error", outcome.error().display_text()}});
            catalog.documents.insert_or_assign(entry.locale, core::JsonDocument());
        }
    }
    // `current` is reset here, whatever languages the texts covered.
    catalog.current = Locale::ZhCn;
    return catalog;
}

// A locale with no entry in documents yields null. For "content.parse.paragraphs.0", the walk
// takes member "content", then member "parse", then member "paragraphs", then element 0 of that
// array.
const core::JsonValue* lookup_key(const Catalog& catalog, Locale locale, std::string_view key) {
    auto found = catalog.documents.find(locale);
    if (found == catalog.documents.end()) return nullptr;
    const core::JsonValue* value = &found->second.root();
    // Every "." separates two segments, so "", "a." and "a..b" hold empty ones.
    while (true) {
        std::size_t dot = key.find('.');
        value = step(*value, key.substr(0, dot));
        if (value == nullptr || dot == std::string_view::npos) return value;
        key.remove_prefix(dot + 1);
    }
}

// When `current` is already ZhCn, the second lookup is skipped because it would repeat the first.
// The key-name warning is logged in either case before null is returned.
const core::JsonValue* resolve_key(const Catalog& catalog, std::string_view key) {
    if (const core::JsonValue* value = lookup_key(catalog, catalog.current, key)) return value;
    if (catalog.current != Locale::ZhCn) {
        if (const core::JsonValue* value = lookup_key(catalog, Locale::ZhCn, key)) {
            TL_LOG(Warn, kTarget, "缺少语言键，已回退到简体中文",
                   {{"key", std::string(key)}, {"locale", std::string(locale_code(catalog.current))}});
            return value;
        }
    }
    TL_LOG(Warn, kTarget, "缺少语言键，已回退到键名",
           {{"key", std::string(key)}, {"locale", std::string(locale_code(catalog.current))}});
    return nullptr;
}

std::string value_to_text(const core::JsonValue& value) {
    if (value.is_string()) return std::string(value.as_string());
    return core::to_compact_json(value);
}

// A key that is found nowhere comes back verbatim, with no substitution. Arguments act in sequence
// on the growing text. For "{a}" with args a = "{b}" and then b = "x", the result is "x". An
// argument whose name is empty replaces every "{}".
std::string translate_args(const Catalog& catalog, std::string_view key, std::span<const TranslationArg> args) {
    const core::JsonValue* value = resolve_key(catalog, key);
    if (value == nullptr) return std::string(key);
    std::string text = value_to_text(*value);
    std::string pattern;
    // `pattern` is cleared and reused on each pass, so its buffer is shared across all arguments.
    for (const TranslationArg& arg : args) {
        pattern.clear();
        pattern.push_back('{');
        pattern.append(arg.name);
        pattern.push_back('}');
        replace_all(text, pattern, arg.value);
    }
    return text;
}

std::string translate(const Catalog& catalog, std::string_view key, std::initializer_list<TranslationArg> args) {
    return translate_args(catalog, key, std::span<const TranslationArg>(args.begin(), args.size()));
}

// An object value, either at the key or as an array element, becomes one compact JSON text. A FAQ
// item therefore comes out as {"question":…,"answer":…}.
std::vector<std::string> translate_list(const Catalog& catalog, std::string_view key) {
    std::vector<std::string> texts;
    const core::JsonValue* value = resolve_key(catalog, key);
    if (value == nullptr) return texts;
    if (value->is_array()) {
        texts.reserve(value->size());
        for (const core::JsonValue& item : value->items()) texts.push_back(value_to_text(item));
    } else {
        texts.push_back(value_to_text(*value));
    }
    return texts;
}

}  // namespace tl::i18n
