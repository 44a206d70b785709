// The strict reader loop, over any sink with the calls of JsonBuilder: the
// document builder for read_json and parse_json, and the direct writers of
// format and minify.
//
// One pass over the text, no recursion (open containers live on a stack),
// strings without escapes and all numbers handed over as views of the text.
//
// Errors carry the reader's line (1 + the LF bytes before the line) and byte
// column. The column counts the bytes of the line up to and including the
// byte at which the reader stopped: for a byte the reader looked at and
// rejected that is its own index + 1 ("peeked"), for a byte it had already
// consumed it is the index after it, and at the end of the input it is the
// length of the text.
//
// A sink provides null(), boolean(b), number(text), string(text, raw),
// key(text, raw) -> bool (false stops the reading), begin_array(),
// begin_object(), end_array(), end_object() -> bool (false stops) and depth(). `raw` tells that the
// text is a view of the input without escapes; other texts live in a scratch
// buffer only until the next call.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "parse/strict_reader.hpp"
#include "text/scan.hpp"
#include "tl/base/ascii.hpp"
#include "tl/base/unicode.hpp"

namespace tl::core::detail {

constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kEofValue = "EOF while parsing a value";

inline bool is_ws(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

template <class Sink>
class StrictReader {
public:
    StrictReader(std::string_view text, std::uint32_t max_depth, Sink& sink, ReaderError& error)
        : begin_(text.data()),
          p_(text.data()),
          end_(text.data() + text.size()),
          max_depth_(max_depth),
          sink_(sink),
          error_(error) {}

    bool run();
    // True when the sink stopped the reading (not a syntax error).
    bool stopped() const { return stopped_; }

private:
    void skip_ws() {
        while (p_ < end_) {
            char c = *p_;
            if (c == ' ' && p_ + 1 < end_ && p_[1] == ' ') {
                p_ = text::skip_blanks(p_, end_);  // indentation
            } else if (is_ws(c)) {
                ++p_;
            } else {
                return;
            }
        }
    }

    // Fails at an index (see the file comment for which index).
    bool fail_at(const char* message, std::size_t index);
    // The byte at p_ was looked at and rejected (or the input ended).
    bool fail_peek(const char* message) {
        std::size_t index = static_cast<std::size_t>(p_ - begin_);
        std::size_t length = static_cast<std::size_t>(end_ - begin_);
        return fail_at(message, std::min(length, index + 1));
    }
    // The reader stopped with p_ after the byte at fault.
    bool fail_here(const char* message) { return fail_at(message, static_cast<std::size_t>(p_ - begin_)); }

    bool stop() {
        stopped_ = true;
        return false;
    }
    bool literal(const char* rest);
    bool number();
    bool string(std::string_view& out);
    bool escaped_string(const char* start, std::string_view& out);
    bool unicode_escape(std::string& out);
    bool hex4(unsigned& value);
    bool open_container();

    const char* begin_;
    const char* p_;
    const char* end_;
    std::uint32_t max_depth_;
    Sink& sink_;
    ReaderError& error_;
    std::vector<bool> in_object_;
    std::string scratch_;
    bool stopped_ = false;
    bool raw_ = false;  // the last string is a view of the text, free of escapes
};

template <class Sink>
bool StrictReader<Sink>::fail_at(const char* message, std::size_t index) {
    std::string_view before(begin_, index);
    std::size_t line_start = 0;
    std::size_t lf = before.rfind('\n');
    if (lf != std::string_view::npos) line_start = lf + 1;
    std::size_t lines = static_cast<std::size_t>(std::count(begin_, begin_ + line_start, '\n'));
    error_.message = message;
    error_.line = static_cast<std::uint32_t>(1 + lines);
    error_.column = index - line_start;
    return false;
}

template <class Sink>
bool StrictReader<Sink>::literal(const char* rest) {
    for (; *rest; ++rest) {
        if (p_ == end_) return fail_here(kEofValue);
        if (*p_++ != *rest) return fail_here("expected ident");
    }
    return true;
}

template <class Sink>
bool StrictReader<Sink>::number() {
    const char* start = p_;
    auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
    if (*p_ == '-') ++p_;
    if (p_ == end_) return fail_here("invalid number");
    char first = *p_++;
    if (first == '0') {
        if (digit()) return fail_peek("invalid number");
    } else if (first >= '1' && first <= '9') {
        while (digit()) ++p_;
    } else {
        return fail_here("invalid number");
    }
    if (p_ < end_ && *p_ == '.') {
        ++p_;
        if (!digit()) return fail_peek(p_ == end_ ? kEofValue : "invalid number");
        while (digit()) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_) return fail_here("invalid number");
        if (!digit()) {
            ++p_;
            return fail_here("invalid number");
        }
        while (digit()) ++p_;
    }
    sink_.number(std::string_view(start, static_cast<std::size_t>(p_ - start)));
    return true;
}

// p_ is just after the opening quote.
template <class Sink>
bool StrictReader<Sink>::string(std::string_view& out) {
    const char* start = p_;
    for (;;) {
        p_ = text::find_string_special(p_, end_);
        if (p_ == end_) return fail_here(kEofString);
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            out = std::string_view(start, static_cast<std::size_t>(p_ - start));
            raw_ = true;
            ++p_;
            return true;
        }
        if (c >= 0x80) {
            // Non-ASCII text comes in runs: check them character by character.
            do {
                std::size_t n = unicode::utf8_char_length(p_, end_);
                if (n == 0) {
                    ++p_;
                    return fail_here("invalid unicode code point");
                }
                p_ += n;
            } while (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x80);
            continue;
        }
        if (c == '\\') return escaped_string(start, out);
        ++p_;
        return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    }
}

template <class Sink>
bool StrictReader<Sink>::hex4(unsigned& value) {
    if (end_ - p_ < 4) {
        p_ = end_;
        return fail_here(kEofString);
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
        int v = ascii::hex_value(*p_++);
        if (v < 0) return fail_here("invalid escape");
        value = (value << 4) | static_cast<unsigned>(v);
    }
    return true;
}

// p_ is just after "\u".
template <class Sink>
bool StrictReader<Sink>::unicode_escape(std::string& out) {
    unsigned n = 0;
    if (!hex4(n)) return false;
    if (n >= 0xDC00 && n <= 0xDFFF) return fail_here("lone leading surrogate in hex escape");
    if (n < 0xD800 || n > 0xDBFF) {
        unicode::append_utf8(out, n);
        return true;
    }
    if (p_ == end_) return fail_here(kEofString);
    if (*p_++ != '\\') return fail_here("unexpected end of hex escape");
    if (p_ == end_) return fail_here(kEofString);
    if (*p_++ != 'u') return fail_here("unexpected end of hex escape");
    unsigned low = 0;
    if (!hex4(low)) return false;
    if (low < 0xDC00 || low > 0xDFFF) return fail_here("lone leading surrogate in hex escape");
    unicode::append_utf8(out, 0x10000 + ((n - 0xD800) << 10) + (low - 0xDC00));
    return true;
}

// p_ is at the first backslash of a string that began at start.
template <class Sink>
bool StrictReader<Sink>::escaped_string(const char* start, std::string_view& out) {
    scratch_.assign(start, p_);
    for (;;) {
        const char* run = p_;
        p_ = text::find_string_special(p_, end_);
        scratch_.append(run, p_);
        if (p_ == end_) return fail_here(kEofString);
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            out = scratch_;
            raw_ = false;
            ++p_;
            return true;
        }
        if (c >= 0x80) {
            std::size_t n = unicode::utf8_char_length(p_, end_);
            if (n == 0) {
                ++p_;
                return fail_here("invalid unicode code point");
            }
            scratch_.append(p_, n);
            p_ += n;
            continue;
        }
        if (c != '\\') {
            ++p_;
            return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
        }
        ++p_;
        if (p_ == end_) return fail_here(kEofString);
        char e = *p_++;
        switch (e) {
            case '"': scratch_.push_back('"'); break;
            case '\\': scratch_.push_back('\\'); break;
            case '/': scratch_.push_back('/'); break;
            case 'b': scratch_.push_back('\b'); break;
            case 'f': scratch_.push_back('\f'); break;
            case 'n': scratch_.push_back('\n'); break;
            case 'r': scratch_.push_back('\r'); break;
            case 't': scratch_.push_back('\t'); break;
            case 'u':
                if (!unicode_escape(scratch_)) return false;
                break;
            default: return fail_here("invalid escape");
        }
    }
}

template <class Sink>
bool StrictReader<Sink>::open_container() {
    if (max_depth_ != 0 && sink_.depth() >= max_depth_) return fail_peek(kDepthLimitMessage.data());
    return true;
}

template <class Sink>
bool StrictReader<Sink>::run() {
    std::string_view text;
value:
    skip_ws();
    if (p_ == end_) return fail_peek(kEofValue);
    switch (*p_) {
        case '{':
            if (!open_container()) return false;
            ++p_;
            sink_.begin_object();
            in_object_.push_back(true);
            skip_ws();
            if (p_ == end_) return fail_peek(kEofObject);
            if (*p_ == '}') {
                ++p_;
                if (!sink_.end_object()) return stop();
                in_object_.pop_back();
                goto after_value;
            }
            if (*p_ != '"') return fail_peek("key must be a string");
            goto key;
        case '[':
            if (!open_container()) return false;
            ++p_;
            sink_.begin_array();
            in_object_.push_back(false);
            skip_ws();
            if (p_ == end_) return fail_peek(kEofList);
            if (*p_ == ']') {
                ++p_;
                sink_.end_array();
                in_object_.pop_back();
                goto after_value;
            }
            goto value;
        case '"':
            ++p_;
            if (!string(text)) return false;
            sink_.string(text, raw_);
            goto after_value;
        case 't':
            ++p_;
            if (!literal("rue")) return false;
            sink_.boolean(true);
            goto after_value;
        case 'f':
            ++p_;
            if (!literal("alse")) return false;
            sink_.boolean(false);
            goto after_value;
        case 'n':
            ++p_;
            if (!literal("ull")) return false;
            sink_.null();
            goto after_value;
        case '-':
        // clang-format off
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            // clang-format on
            if (!number()) return false;
            goto after_value;
        default: return fail_peek("expected value");
    }

key:
    // p_ is at the opening quote of a key.
    ++p_;
    if (!string(text)) return false;
    if (!sink_.key(text, raw_)) return stop();
    skip_ws();
    if (p_ == end_) return fail_peek(kEofObject);
    if (*p_ != ':') return fail_peek("expected `:`");
    ++p_;
    goto value;

after_value:
    if (in_object_.empty()) {
        skip_ws();
        if (p_ != end_) return fail_peek("trailing characters");
        return true;
    }
    skip_ws();
    if (in_object_.back()) {
        if (p_ == end_) return fail_peek(kEofObject);
        if (*p_ == '}') {
            ++p_;
            if (!sink_.end_object()) return stop();
            in_object_.pop_back();
            goto after_value;
        }
        if (*p_ != ',') return fail_peek("expected `,` or `}`");
        ++p_;
        skip_ws();
        if (p_ == end_) return fail_peek(kEofValue);
        if (*p_ == '"') goto key;
        if (*p_ == '}') return fail_peek("trailing comma");
        return fail_peek("key must be a string");
    }
    if (p_ == end_) return fail_peek(kEofList);
    if (*p_ == ']') {
        ++p_;
        sink_.end_array();
        in_object_.pop_back();
        goto after_value;
    }
    if (*p_ != ',') return fail_peek("expected `,` or `]`");
    ++p_;
    skip_ws();
    if (p_ == end_) return fail_peek(kEofValue);
    if (*p_ == ']') return fail_peek("trailing comma");
    goto value;
}

}  // namespace tl::core::detail
