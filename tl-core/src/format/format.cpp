// format_json, minify_json, pretty_print and CoreError.
#include "tl/core/format.hpp"

#include <fmt/format.h>

#include "format/direct_writer.hpp"
#include "parse/parse_internal.hpp"
#include "tl/base/memory.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/writer.hpp"

namespace tl::core {

// A size of 0 selects a tab and 4 selects four spaces; any other size, such as 3 or 8, falls back
// to two spaces.
IndentStyle indent_from_size(std::uint64_t indent_size) {
    if (indent_size == 0) return IndentStyle::Tab;
    if (indent_size == 4) return IndentStyle::FourSpaces;
    return IndentStyle::TwoSpaces;
}

std::string_view indent_unit(IndentStyle style) {
    switch (style) {
        case IndentStyle::TwoSpaces: return "  ";
        case IndentStyle::FourSpaces: return "    ";
        case IndentStyle::Tab: return "\t";
    }
    // Reached only when `style` holds a value outside the three enumerators, which then gets the
    // two-space unit.
    return "  ";
}

CoreError CoreError::from_parse(ParseError error) {
    CoreError e;
    e.kind = CoreErrorKind::Parse;
    e.parse = std::move(error);
    return e;
}

CoreError CoreError::from_json5(ParseError error) {
    CoreError e;
    e.kind = CoreErrorKind::Json5;
    e.parse = std::move(error);
    return e;
}

CoreError CoreError::serialize(std::string text) {
    CoreError e;
    e.kind = CoreErrorKind::Serialize;
    e.text = std::move(text);
    return e;
}

CoreError CoreError::encoding(std::string text) {
    CoreError e;
    e.kind = CoreErrorKind::Encoding;
    e.text = std::move(text);
    return e;
}

CoreError CoreError::output_too_large(std::uint64_t size) {
    return serialize(fmt::format("输出过大：{} 字节，上限 {} 字节", size, kMaxOutputBytes));
}

// This kind carries neither a parse error nor a text, so display_text gives it a fixed message.
CoreError CoreError::diff_limit() {
    CoreError e;
    e.kind = CoreErrorKind::DiffLimit;
    return e;
}

std::string CoreError::display_text() const {
    switch (kind) {
        case CoreErrorKind::Parse: return parse.display_text();
        case CoreErrorKind::Json5: return fmt::format("JSON5 解析失败：{}", parse.display_text());
        case CoreErrorKind::Serialize: return fmt::format("序列化失败：{}", text);
        case CoreErrorKind::Encoding: return fmt::format("输出编码失败：{}", text);
        case CoreErrorKind::DiffLimit: return "difference limit exceeded";
    }
    return {};
}

Result<std::string, CoreError> pretty_print(const JsonValue& value, IndentStyle indent) {
    std::string_view unit = indent_unit(indent);
    std::string out;
    // Measuring first lets an oversized result fail before any byte is written, and the exact size
    // is reserved so the appends below never reallocate.
    std::size_t size = pretty_json_size(value, unit);
    if (size > kMaxOutputBytes) return fail(CoreError::output_too_large(size));
    out.reserve(size);
    memory::prepare_for_writing(out.data(), size);
    append_pretty_json(out, value, unit);
    // The written text is checked for UTF-8 problems as a whole, so a string in the value that is
    // not valid UTF-8 turns the result into an Encoding error instead of returned text.
    if (auto problem = unicode::find_utf8_problem(out)) return fail(CoreError::encoding(problem->message()));
    return out;
}

namespace {

// Reads text and writes it again with write(root). Unsorted documents already
// in JavaScript order are written while read; the others are read into a tree
// first, their keys reordered, or sorted when asked.
template <typename Write>
Result<std::string, CoreError> reformat(std::string_view text, bool sort, bool pretty, std::string_view unit,
                                        Write write) {
    // Only the unsorted case can stream: the direct writer keeps the input key order, so a sort
    // request goes straight to the tree below.
    if (!sort) {
        std::string out;
        ParseError error;
        std::uint64_t size = 0;
        switch (detail::write_direct(text, pretty, unit, out, error, size)) {
            case detail::DirectOutcome::Written: return out;
            case detail::DirectOutcome::Failed: return fail(CoreError::from_parse(std::move(error)));
            case detail::DirectOutcome::TooLarge: return fail(CoreError::output_too_large(size));
            // Reorder falls through to a full parse, so such a document is read twice, once by the
            // direct writer and once here.
            case detail::DirectOutcome::Reorder: break;
        }
    }
    // A parse failure here is reported with the Parse kind, the same as a failure found by the
    // direct writer.
    auto parsed = detail::parse_json_borrowed(text);
    if (!parsed) return fail(CoreError::from_parse(std::move(parsed).error()));
    JsonDocument& doc = *parsed;
    if (sort) sort_keys_in_place(doc.root());
    return write(doc.root());
}

}  // namespace

Result<std::string, CoreError> format_json(std::string_view text, bool sort, IndentStyle indent) {
    // The lambda captures `indent` by reference, which is safe to use because reformat calls it
    // before format_json returns.
    return reformat(text, sort, true, indent_unit(indent),
                    [&](const JsonValue& root) { return pretty_print(root, indent); });
}

Result<std::string, CoreError> minify_json(std::string_view text, bool sort) {
    // The empty unit is never read, because the compact layout writes no line breaks.
    return reformat(text, sort, false, {}, [](const JsonValue& root) -> Result<std::string, CoreError> {
        // Never longer than the text read, but the rule is the same for all.
        std::size_t size = compact_json_size(root);
        if (size > kMaxOutputBytes) return fail(CoreError::output_too_large(size));
        std::string out;
        out.reserve(size);
        memory::prepare_for_writing(out.data(), size);
        append_compact_json(out, root);
        return out;
    });
}

}  // namespace tl::core
