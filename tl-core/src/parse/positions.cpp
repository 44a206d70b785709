// Line and column of a byte offset, and the turning of a reader error into a
// ParseError with its kind.
#include <algorithm>
#include <cstring>
#include <limits>

#include "parse/parse_internal.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/parse.hpp"

namespace tl::core {

LineColumn line_column(std::string_view text, std::uint64_t offset) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* limit = begin + std::min<std::uint64_t>(offset, text.size());
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    const char* p = begin;
    while (p < limit) {
        auto c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            ++line;
            column = 1;
            ++p;
        } else if (c == '\r') {
            ++line;
            column = 1;
            ++p;
            if (p < end && *p == '\n') ++p;  // CRLF is one line end, whatever the offset
        } else if (c < 0x80) {
            ++column;
            ++p;
        } else {
            std::size_t n = 0;
            char32_t cp = unicode::utf8_decode(p, end, n);
            column += cp > 0xFFFF ? 2 : 1;
            p += n;
        }
    }
    // Counts past the uint32 maximum stay at that maximum.
    auto clamp = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::uint32_t>::max()));
    };
    return {clamp(line), clamp(column)};
}

namespace {

bool is_ascii_ws(unsigned char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// The first comment of the text, found by a byte scan that knows strings.
struct Comment {
    bool found = false;
    std::size_t start = 0;
    bool terminated = false;
    // The closing '/' of a block comment, the LF ending a line comment, or the text length when
    // neither is found.
    std::size_t end = 0;
};

Comment first_comment(std::string_view text) {
    Comment comment;
    bool in_string = false;
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '/' && i + 1 < n && (text[i + 1] == '*' || text[i + 1] == '/')) {
            comment.found = true;
            comment.start = i;
            if (text[i + 1] == '*') {
                // The end is the '/' of the first "*/" that begins at least
                // two bytes in, so "/*/" does not close itself.
                std::size_t close = text.find("*/", i + 2);
                comment.terminated = close != std::string_view::npos;
                comment.end = comment.terminated ? close + 1 : n;
            } else {
                std::size_t lf = text.find('\n', i + 2);
                comment.terminated = true;
                comment.end = lf == std::string_view::npos ? n : lf;
            }
            return comment;
        }
    }
    return comment;
}

}  // namespace

// Turns the reader's line and byte column into a byte offset and steps back onto the byte the
// reader stopped on. Errors inside strings move to the string's opening quote. The kind is then
// picked in this order: comment, trailing comma, single quote, then end or unexpected token.
ParseError classify_parse_error(std::string_view text, const ReaderError& error) {
    ParseError out;
    out.message = error.display_text();
    const std::uint64_t length = text.size();

    // Raw offset from the reader's line and byte column.
    std::uint64_t offset = error.column;
    if (error.line >= 2 && !text.empty()) {
        std::uint64_t line_start = 0;
        std::uint32_t seen = 0;
        std::size_t pos = 0;
        while (seen < error.line - 1) {
            std::size_t lf = text.find('\n', pos);
            if (lf == std::string_view::npos) break;
            ++seen;
            pos = lf + 1;
            line_start = pos;
        }
        if (seen < error.line - 1) {
            // Fewer lines than the reader counted: the start of the last line.
            std::size_t last = text.rfind('\n');
            line_start = last == std::string_view::npos ? 0 : last + 1;
        }
        std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        // Saturates instead of wrapping when the line start plus the column would overflow.
        offset = error.column > max - line_start ? max : line_start + error.column;
    }
    offset = std::min(offset, length);

    // Step back onto the byte at which the reader stopped.
    const bool at_eof = detail::contains(error.message, "EOF while parsing");
    // The column counts the stopped byte itself, so that byte is one back. UTF-8 continuation
    // bytes are skipped so the offset lands on a character's first byte. At end of input the
    // offset stays at the length.
    if (!at_eof) {
        if (offset > 0) --offset;
        while (offset > 0 && unicode::is_utf8_continuation(text[offset])) --offset;
    }

    // An error inside a string points at the string's opening quote.
    if (detail::contains(error.message, "EOF while parsing a string") ||
        detail::contains(error.message, "invalid escape") || detail::contains(error.message, "invalid unicode") ||
        detail::contains(error.message, "hex escape")) {
        // Rescans from the start with the string rules of first_comment; if the offset lies inside
        // an open string, the error moves to its opening quote.
        bool in_string = false;
        std::size_t opened = 0;
        for (std::size_t i = 0; i < offset; ++i) {
            char c = text[i];
            if (in_string) {
                if (c == '\\') ++i;
                else if (c == '"') in_string = false;
            } else if (c == '"') {
                in_string = true;
                opened = i;
            }
        }
        if (in_string) offset = opened;
    }

    out.offset = offset;
    LineColumn lc = line_column(text, offset);
    out.line = lc.line;
    out.column = lc.column;

    // Only the first comment is checked. When it starts at or before the offset and is
    // unterminated or ends at or after it, CommentNotAllowed takes precedence over every other
    // kind.
    Comment comment = first_comment(text);
    if (comment.found && comment.start <= offset && (!comment.terminated || comment.end >= offset)) {
        out.kind = ParseErrorKind::CommentNotAllowed;
        return out;
    }
    if (detail::contains(error.message, "trailing comma")) {
        out.kind = ParseErrorKind::TrailingComma;
        return out;
    }
    // A comma before the offset and a closing bracket after it, with only ASCII white space
    // between, is also a trailing comma.
    if (offset < length) {
        std::size_t before = static_cast<std::size_t>(offset);
        while (before > 0 && is_ascii_ws(static_cast<unsigned char>(text[before - 1]))) --before;
        std::size_t after = static_cast<std::size_t>(offset);
        while (after < length && is_ascii_ws(static_cast<unsigned char>(text[after]))) ++after;
        if (before > 0 && text[before - 1] == ',' && after < length && (text[after] == ']' || text[after] == '}')) {
            out.kind = ParseErrorKind::TrailingComma;
            return out;
        }
        if (text[offset] == '\'') {
            out.kind = ParseErrorKind::SingleQuote;
            return out;
        }
    }
    // Everything else is UnexpectedEnd when the reader ran out of input, else UnexpectedToken.
    out.kind = at_eof ? ParseErrorKind::UnexpectedEnd : ParseErrorKind::UnexpectedToken;
    return out;
}

}  // namespace tl::core
