// parse_json: size check, bracket pre-scan, the optional removal of comments
// and trailing commas, the strict reader, then JavaScript key order.
#include "tl/core/parse.hpp"

#include <fmt/format.h>

#include <string>

#include "parse/strict_reader.hpp"
#include "tl/base/memory.hpp"

namespace tl::core {

namespace {

// Copies a string starting at text[i] == '"' into out; returns the index
// after it (or the end of the text when it is not closed).
std::size_t copy_string(std::string_view text, std::size_t i, std::string& out) {
    std::size_t n = text.size();
    std::size_t start = i++;
    while (i < n) {
        char c = text[i];
        if (c == '\\') {
            i += 2;
            continue;
        }
        ++i;
        if (c == '"') break;
    }
    if (i > n) i = n;
    out.append(text.substr(start, i - start));
    return i;
}

// Copies text, strings unchanged; at every other byte, step(i, out) copies or
// drops what starts there and returns the index after it.
template <typename Step>
std::string rewrite_outside_strings(std::string_view text, Step step) {
    std::string out;
    out.reserve(text.size());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] == '"') i = copy_string(text, i, out);
        else i = step(i, out);
    }
    return out;
}

std::string remove_comments(std::string_view text) {
    std::size_t n = text.size();
    return rewrite_outside_strings(text, [&](std::size_t i, std::string& out) {
        char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            std::size_t lf = text.find('\n', i + 2);
            return lf == std::string_view::npos ? n : lf;  // the LF itself is kept
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t close = text.find("*/", i + 2);
            return close == std::string_view::npos ? n : close + 2;
        }
        out.push_back(c);
        return i + 1;
    });
}

// Length of the Unicode white-space character at text[i], or 0.
std::size_t unicode_space_length(std::string_view text, std::size_t i) {
    auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned c = at(i);
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
    if (c == 0xC2 && (at(i + 1) == 0x85 || at(i + 1) == 0xA0)) return 2;
    if (c == 0xE1 && at(i + 1) == 0x9A && at(i + 2) == 0x80) return 3;
    if (c == 0xE2 && at(i + 1) == 0x80) {
        unsigned c2 = at(i + 2);
        if ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF) return 3;
    }
    if (c == 0xE2 && at(i + 1) == 0x81 && at(i + 2) == 0x9F) return 3;
    if (c == 0xE3 && at(i + 1) == 0x80 && at(i + 2) == 0x80) return 3;
    return 0;
}

std::string remove_trailing_commas(std::string_view text) {
    std::size_t n = text.size();
    return rewrite_outside_strings(text, [&](std::size_t i, std::string& out) {
        char c = text[i];
        if (c == ',') {
            std::size_t j = i + 1;
            while (j < n) {
                std::size_t k = unicode_space_length(text, j);
                if (k == 0) break;
                j += k;
            }
            if (j < n && (text[j] == ']' || text[j] == '}')) return i + 1;  // the comma is dropped
        }
        out.push_back(c);
        return i + 1;
    });
}

ParseError too_deep_error(std::string_view text, std::size_t offset) {
    ParseError error;
    error.kind = ParseErrorKind::NestingTooDeep;
    error.message = fmt::format("嵌套深度 {} 超过上限 {}", kMaxNestingDepth + 1, kMaxNestingDepth);
    error.offset = offset;
    LineColumn lc = line_column(text, offset);
    error.line = lc.line;
    error.column = lc.column;
    return error;
}

}  // namespace

namespace detail {

ParseError too_large_error(std::size_t size) {
    ParseError error;
    error.kind = ParseErrorKind::TooLarge;
    error.message = fmt::format("输入体积 {} 字节超过上限 {} 字节", size, kMaxInputBytes);
    return error;
}

ParseError reading_failure(std::string_view text, const ReaderError& error) {
    std::size_t deep = find_nesting_past(text, kMaxNestingDepth);
    if (deep != std::string_view::npos) return too_deep_error(text, deep);
    return classify_parse_error(text, error);
}

// Shared by all entries. `own` is the caller's text when it may be adopted;
// with `borrow` the document points into the caller's text instead.
Result<JsonDocument, ParseError> parse_impl(std::string_view text, std::string* own, bool borrow,
                                            bool allow_trailing_commas, bool allow_comments) {
    if (text.size() > kMaxInputBytes) return fail(too_large_error(text.size()));
    const bool rewrite = allow_comments || allow_trailing_commas;
    if (rewrite) {
        // With removals the text read differs from the caller's, so the
        // pre-scan over the caller's text must come first.
        std::size_t deep = find_nesting_past(text, kMaxNestingDepth);
        if (deep != std::string_view::npos) return fail(too_deep_error(text, deep));
    }

    JsonDocument doc;
    std::string_view read;
    if (rewrite) {
        std::string rewritten = allow_comments ? remove_comments(text) : std::string(text);
        if (allow_trailing_commas) rewritten = remove_trailing_commas(rewritten);
        read = doc.adopt_text(std::move(rewritten));
    } else if (borrow) {
        read = text;
    } else if (own) {
        read = doc.adopt_text(std::move(*own));
    } else {
        std::string copy;
        copy.reserve(text.size());
        memory::prepare_for_writing(copy.data(), text.size());
        copy.append(text);
        read = doc.adopt_text(std::move(copy));
    }

    bool duplicate = false;
    ReaderError reader_error;
    // Without removals the reader sees the caller's text, whose real nesting
    // is what the pre-scan counts: a reader capped at the limit gives the
    // same answer, and the pre-scan only has to run when reading fails.
    std::uint32_t cap = rewrite ? 0 : kMaxNestingDepth;
    bool in_order = false;
    if (!detail::read_strict(read, cap, doc, duplicate, reader_error, &in_order)) {
        if (!rewrite) return fail(reading_failure(read, reader_error));
        return fail(classify_parse_error(read, reader_error));
    }
    // A repeated key can move members; only then, or when keys came out of
    // order, is there anything to reorder.
    if (!in_order || duplicate) normalize_key_order(doc.root());
    return doc;
}

Result<JsonDocument, ParseError> parse_json_borrowed(std::string_view text) {
    return parse_impl(text, nullptr, true, false, false);
}

}  // namespace detail

Result<JsonDocument, ParseError> parse_json(std::string_view text, bool allow_trailing_commas, bool allow_comments) {
    return detail::parse_impl(text, nullptr, false, allow_trailing_commas, allow_comments);
}

Result<JsonDocument, ParseError> parse_json(std::string&& text, bool allow_trailing_commas, bool allow_comments) {
    std::string_view view = text;
    return detail::parse_impl(view, &text, false, allow_trailing_commas, allow_comments);
}

}  // namespace tl::core

namespace tl::core {

Result<JsonDocument, ParseError> parse_json(const char* text, bool allow_trailing_commas, bool allow_comments) {
    return parse_json(std::string_view(text ? text : ""), allow_trailing_commas, allow_comments);
}

}  // namespace tl::core
