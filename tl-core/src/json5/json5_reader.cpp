// The JSON5 reader: one pass, open containers on the builder's stack, errors
// located by line and column in characters (lines end at LF, CR, CRLF, U+2028
// and U+2029), the way JSON5 tools report them.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parse/parse_internal.hpp"
#include "text/scan.hpp"
#include "tl/base/ascii.hpp"
#include "tl/base/memory.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/json5.hpp"

namespace tl::core {

namespace {

// Among this file's messages, those that contain "EOF" are the ones read_json5_into reports as an
// unexpected end of input; every other message becomes an unexpected token.
constexpr const char* kEofArray = "EOF parsing array";
constexpr const char* kEofObject = "EOF parsing object";
constexpr const char* kEofString = "EOF parsing string";
constexpr const char* kEofEscape = "EOF parsing escape sequence";
constexpr const char* kEofNumber = "EOF parsing number";
constexpr const char* kEofValue = "EOF parsing value";
constexpr const char* kBadEscape = "invalid escape sequence";

// Hexadecimal digits above this many (after leading zeros) are refused as an
// overflow: their decimal text would cost time with the square of the length.
constexpr std::size_t kMaxHexDigits = 1024;

// A CRLF pair is handled by the callers, which step over both bytes as one terminator.
bool is_line_terminator(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// The JSON5 white space set: the ASCII tab, line feed, vertical tab, form feed, carriage return
// and space, then the Unicode spaces listed here, with U+2000 to U+200A taken by the range in the
// default branch.
bool is_json5_space(char32_t c) {
    switch (c) {
        // clang-format off
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0xA0: case 0xFEFF: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        // clang-format on
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

bool is_id_start(char32_t c) {
    // Digits are left out, so an unquoted key cannot start with one; is_id_part adds them for the
    // characters after the first.
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_';
    // Non-ASCII letters: every character that is no space (an approximation
    // of the Unicode identifier classes that keeps all real letters).
    return !is_json5_space(c) && c != 0xFFFD;
}

bool is_id_part(char32_t c) { return is_id_start(c) || (c >= '0' && c <= '9'); }

// The decimal text of a hexadecimal digit string.
std::string hex_to_decimal(std::string_view hex) {
    // Each hex digit multiplies the whole number by 16 and adds the digit, carrying through every
    // limb. For "FF" the first F makes limbs [15], and the second makes 15*16+15 = 255, giving
    // "255". Every digit walks over all the limbs, hence the quadratic cost that kMaxHexDigits
    // bounds.
    std::vector<std::uint32_t> limbs;  // base 10^9, least significant first
    for (char h : hex) {
        std::uint64_t carry = static_cast<std::uint64_t>(ascii::hex_value(h));
        for (std::uint32_t& limb : limbs) {
            std::uint64_t v = static_cast<std::uint64_t>(limb) * 16 + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000);
            carry = v / 1000000000;
        }
        while (carry) {
            limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000));
            carry /= 1000000000;
        }
    }
    // An empty string, which is what an all-zero hex number becomes once number strips its leading
    // zeros, yields "0".
    if (limbs.empty()) return "0";
    std::string out = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        std::string part = std::to_string(limbs[i]);
        // Lower limbs are padded to nine digits: limbs [5, 1] give "1" then "000000005", so the
        // result is "1000000005".
        out.append(9 - part.size(), '0');
        out += part;
    }
    return out;
}

// A single forward pass over the text that sends each value to the builder as it is read; run
// drives the other members. Containers are not handled by recursion: in_object_ records the kind
// of every open container. The first failure stores a message and a byte offset and makes every
// caller return false.
class Json5Reader {
public:
    // begin_ stays fixed, so that error offsets can be measured from it; p_ is the only cursor
    // that moves.
    Json5Reader(std::string_view text, JsonDocument& doc)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), doc_(doc), builder_(doc) {}

    bool run();
    const char* error_message() const { return error_message_; }
    std::size_t error_offset() const { return error_offset_; }

private:
    // Returns false, so that callers can write `return fail(...)`. The offset is counted in bytes
    // from the start of the text.
    bool fail(const char* message, const char* at) {
        error_message_ = message;
        error_offset_ = static_cast<std::size_t>(at - begin_);
        return false;
    }
    bool fail_end(const char* message) { return fail(message, end_); }

    // The character at p_; length in `n`. Invalid bytes give U+FFFD.
    char32_t peek(std::size_t& n) const {
        // ASCII bytes skip the UTF-8 decoder.
        auto c = static_cast<unsigned char>(*p_);
        if (c < 0x80) {
            n = 1;
            return c;
        }
        return unicode::utf8_decode(p_, end_, n);
    }
    // This tells a real U+FFFD written in the text apart from one that peek produced for a
    // malformed sequence; a length of 0 marks a malformed sequence.
    bool invalid_here() const { return unicode::utf8_char_length(p_, end_) == 0; }

    bool skip_space();
    bool literal(const char* word, const char* eof_message, const char* mismatch_message);
    bool number();
    bool string(char quote, std::string_view& out);
    bool escape(std::string& out);
    bool hex_digits(int count, unsigned& value, const char* escape_start);
    bool identifier(std::string_view& out);
    bool key();
    bool open_container();
    bool after_entry(char close, const char* eof_message, bool& closed);

    const char* begin_;
    const char* p_;
    const char* end_;
    JsonDocument& doc_;
    JsonBuilder builder_;
    // One entry for each open container, innermost last, true for an object; an empty vector means
    // the top-level value is complete.
    std::vector<bool> in_object_;
    // A reusable buffer for strings and keys that need unescaping; its contents go through
    // copy_string before it is reused.
    std::string scratch_;
    const char* error_message_ = nullptr;
    std::size_t error_offset_ = 0;
};

// Skips white space and both kinds of comment, stopping at the first byte of anything else. It
// returns false only for an unterminated comment, a lone slash or invalid bytes inside a comment;
// reaching the end of the text is not an error here.
bool Json5Reader::skip_space() {
    while (p_ < end_) {
        auto c = static_cast<unsigned char>(*p_);
        if (c == ' ' && p_ + 1 < end_ && p_[1] == ' ') {
            // Only runs that begin with two spaces are handed to text::skip_blanks; a single space
            // takes the plain path below.
            p_ = text::skip_blanks(p_, end_);  // indentation
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f') {
            ++p_;
            continue;
        }
        if (c == '/') {
            const char* start = p_;
            // A slash as the last byte counts as an unterminated comment.
            if (p_ + 1 == end_) return fail_end("EOF parsing comment");
            char next = p_[1];
            if (next == '/') {
                p_ += 2;
                while (p_ < end_) {
                    std::size_t n = 0;
                    char32_t ch = peek(n);
                    // The loop stops before the terminator, which the outer loop then skips as
                    // ordinary white space.
                    if (is_line_terminator(ch)) break;
                    // Only non-ASCII characters need checking: an ASCII byte is always a whole,
                    // valid character.
                    if (ch >= 0x80 && invalid_here()) return fail("invalid bytes", p_);
                    p_ += n;
                }
                continue;
            }
            if (next == '*') {
                p_ += 2;
                for (;;) {
                    if (p_ >= end_) return fail_end("EOF parsing comment");
                    if (*p_ == '*' && p_ + 1 < end_ && p_[1] == '/') {
                        p_ += 2;
                        break;
                    }
                    if (static_cast<unsigned char>(*p_) >= 0x80) {
                        std::size_t n = unicode::utf8_char_length(p_, end_);
                        if (n == 0) return fail("invalid bytes", p_);
                        p_ += n;
                    } else {
                        ++p_;
                    }
                }
                continue;
            }
            // The error points at the character after the slash.
            return fail("expected comment", start + 1);
        }
        if (c < 0x80) return true;
        std::size_t n = 0;
        char32_t ch = peek(n);
        // A non-ASCII character that is not a space ends the skipping, and so does U+FFFD from
        // invalid bytes; the caller reports it.
        if (!is_json5_space(ch)) return true;
        p_ += n;
    }
    return true;
}

// Compares byte by byte, reporting the first byte that differs or the end of the text. The byte
// after the word is not checked, so "truex" fails only later, at the x, as an expected comma or as
// trailing characters.
bool Json5Reader::literal(const char* word, const char* eof_message, const char* mismatch_message) {
    for (; *word; ++word, ++p_) {
        if (p_ == end_) return fail_end(eof_message);
        if (*p_ != *word) return fail(mismatch_message, p_);
    }
    return true;
}

bool Json5Reader::number() {
    const char* start = p_;
    bool negative = false;
    bool signed_ = false;
    // A leading plus marks the text as changed, because JSON numbers cannot start with one; a
    // leading minus is kept in place.
    if (*p_ == '+' || *p_ == '-') {
        negative = *p_ == '-';
        signed_ = true;
        ++p_;
        if (p_ == end_) return fail_end(kEofNumber);
    }
    auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
    // Safe to read: run entered with a byte, and the sign branch checked that one follows. A
    // signed Infinity or NaN also becomes null.
    if (*p_ == 'I' || *p_ == 'N') {
        if (!(*p_ == 'I' ? literal("Infinity", kEofNumber, "expected number")
                         : literal("NaN", kEofNumber, "expected number")))
            return false;
        builder_.null();  // JSON has no infinities and no NaN
        return true;
    }
    if (*p_ == '0' && p_ + 1 < end_ && (p_[1] == 'x' || p_[1] == 'X')) {
        p_ += 2;
        const char* digits = p_;
        while (p_ < end_ && ascii::hex_value(*p_) >= 0) ++p_;
        if (p_ == digits) return p_ == end_ ? fail_end(kEofNumber) : fail("expected number", p_);
        std::string_view hex(digits, static_cast<std::size_t>(p_ - digits));
        // Strips leading zeros; an all-zero number leaves an empty view, and hex_to_decimal turns
        // that into "0".
        hex.remove_prefix(std::min(hex.find_first_not_of('0'), hex.size()));
        // The limit applies after the zeros are stripped, so a long run of leading zeros does not
        // count against it.
        if (hex.size() > kMaxHexDigits) return fail("overflow parsing number", start);
        std::string decimal = hex_to_decimal(hex);
        // "-0x1F" gives hex "1F", then decimal "31", then "-31"; "+0x10" gives "16", because the
        // plus sign is dropped.
        if (negative) decimal.insert(decimal.begin(), '-');
        builder_.number_copy(decimal);
        return true;
    }
    bool changed = signed_ && !negative;
    std::string text;  // only filled when the number text must change
    const char* int_start = p_;
    if (*p_ == '0') {
        ++p_;
        // A lone "0" is accepted, but "01" fails at the 1.
        if (digit()) return fail("leading zero", p_);
    } else if (digit()) {
        while (digit()) ++p_;
    } else if (*p_ != '.') {
        // Reached after a sign that is followed by something other than a digit or a dot, such as
        // "-x".
        return fail("expected number", p_);
    }
    // True for forms such as ".5", which have digits only after the dot.
    bool no_int = p_ == int_start;
    bool dangling_dot = false;
    if (p_ < end_ && *p_ == '.') {
        ++p_;
        const char* frac = p_;
        while (digit()) ++p_;
        if (p_ == frac) {
            // A dot with digits on neither side, as in "." or "-.", is not a number; "5." is
            // accepted as a dangling dot.
            if (no_int) return p_ == end_ ? fail_end(kEofNumber) : fail("expected number", p_);
            dangling_dot = true;
        }
    }
    const char* exponent = p_;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_) return fail_end(kEofNumber);
        // An exponent needs at least one digit, whether or not it has a sign.
        if (!digit()) return fail("expected number", p_);
        while (digit()) ++p_;
    }
    // Text that is already valid JSON is passed as a view into the source, with nothing copied.
    if (!changed && !no_int && !dangling_dot) {
        // Already JSON number text: point into the document's copy.
        builder_.number(std::string_view(start, static_cast<std::size_t>(p_ - start)));
        return true;
    }
    // The number is rebuilt around the exponent mark. "+.5e3" becomes "0", then ".5", then "e3",
    // giving "0.5e3"; "-5." becomes "-" then "5." then "0", giving "-5.0". int_start lies after
    // any sign, so the minus is written again here.
    if (negative) text.push_back('-');
    if (no_int) text.push_back('0');
    text.append(int_start, exponent);
    if (dangling_dot) text.push_back('0');
    text.append(exponent, p_);
    builder_.number_copy(text);
    return true;
}

// Reads exactly `count` hex digits, most significant first. A bad digit is reported at the start
// of the escape, and the end of the text is reported as an unexpected end.
bool Json5Reader::hex_digits(int count, unsigned& value, const char* escape_start) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (p_ == end_) return fail_end(kEofEscape);
        int v = ascii::hex_value(*p_);
        if (v < 0) return fail(kBadEscape, escape_start);
        value = (value << 4) | static_cast<unsigned>(v);
        ++p_;
    }
    return true;
}

// p_ is at a backslash inside a string.
bool Json5Reader::escape(std::string& out) {
    // Appends the decoded bytes to `out` and leaves p_ just past the escape.
    const char* start = p_;
    ++p_;
    if (p_ == end_) return fail_end(kEofEscape);
    std::size_t n = 0;
    char32_t c = peek(n);
    switch (c) {
        // clang-format off
        case 'b': out.push_back('\b'); ++p_; return true;
        case 'f': out.push_back('\f'); ++p_; return true;
        case 'n': out.push_back('\n'); ++p_; return true;
        case 'r': out.push_back('\r'); ++p_; return true;
        case 't': out.push_back('\t'); ++p_; return true;
        case 'v': out.push_back('\v'); ++p_; return true;
        // clang-format on
        case '0':
            ++p_;
            // "\0" followed by a digit is refused, so octal-looking escapes such as "\01" are
            // errors.
            if (p_ < end_ && *p_ >= '0' && *p_ <= '9') return fail(kBadEscape, start);
            out.push_back('\0');
            return true;
        case 'x': {
            ++p_;
            unsigned v = 0;
            if (!hex_digits(2, v, start)) return false;
            // The value goes to append_utf8 as a code point, not as a raw byte.
            unicode::append_utf8(out, v);
            return true;
        }
        case 'u': {
            ++p_;
            unsigned v = 0;
            if (!hex_digits(4, v, start)) return false;
            // A low surrogate on its own is refused.
            if (v >= 0xDC00 && v <= 0xDFFF) return fail(kBadEscape, start);
            if (v >= 0xD800 && v <= 0xDBFF) {
                // UTF-8 cannot hold half a pair: the low half must follow.
                const char* low_start = p_;
                if (p_ == end_) return fail_end(kEofString);
                if (*p_ != '\\' || p_ + 1 >= end_ || p_[1] != 'u') return fail(kBadEscape, start);
                p_ += 2;
                unsigned low = 0;
                if (!hex_digits(4, low, low_start)) return false;
                if (low < 0xDC00 || low > 0xDFFF) return fail(kBadEscape, start);
                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
            }
            unicode::append_utf8(out, v);
            return true;
        }
        case '\r':
            ++p_;
            // A CRLF after the backslash is taken as a single line continuation.
            if (p_ < end_ && *p_ == '\n') ++p_;
            return true;  // a line continuation adds nothing
        case '\n':
        case 0x2028:
        case 0x2029: p_ += n; return true;
        default:
            // "\1" to "\9" are refused, like the digit after "\0".
            if (c >= '1' && c <= '9') return fail(kBadEscape, start);
            if (c >= 0x80 && invalid_here()) return fail("invalid bytes", p_);
            out.append(p_, n);  // any other character stands for itself
            p_ += n;
            return true;
    }
}

// p_ is at the opening quote.
bool Json5Reader::string(char quote, std::string_view& out) {
    // Strings without escapes are returned as views into the text. At the first backslash, the
    // text read so far is copied into scratch_, and from then on every run of plain text and every
    // escape is appended there.
    ++p_;
    const char* start = p_;
    bool copied = false;
    for (;;) {
        const char* run = p_;
        p_ = text::find_json5_string_special(p_, end_, quote);
        if (copied) scratch_.append(run, p_);
        if (p_ == end_) return fail_end(kEofString);
        auto c = static_cast<unsigned char>(*p_);
        if (c == static_cast<unsigned char>(quote)) {
            // copy_string moves the result out of scratch_, which the next string or key will
            // overwrite.
            out = copied ? doc_.copy_string(scratch_) : std::string_view(start, static_cast<std::size_t>(p_ - start));
            ++p_;
            return true;
        }
        // Non-ASCII characters are only checked for validity and then kept, so U+2028 and U+2029
        // may appear unescaped inside strings.
        if (c >= 0x80) {
            std::size_t n = unicode::utf8_char_length(p_, end_);
            if (n == 0) return fail("invalid bytes", p_);
            if (copied) scratch_.append(p_, n);
            p_ += n;
            continue;
        }
        // Any other byte that find_json5_string_special stops at, apart from the quote and the
        // backslash, is treated as a line terminator.
        if (c != '\\') return fail("line terminator in string", p_);
        if (!copied) {
            scratch_.assign(start, p_);
            copied = true;
        }
        if (!escape(scratch_)) return false;
    }
}

// p_ is at the first character of an unquoted key.
bool Json5Reader::identifier(std::string_view& out) {
    const char* start = p_;
    bool copied = false;
    bool first = true;
    while (p_ < end_) {
        std::size_t n = 0;
        char32_t c = peek(n);
        if (c == '\\') {
            const char* escape_start = p_;
            if (!copied) {
                scratch_.assign(start, p_);
                copied = true;
            }
            ++p_;
            if (p_ == end_) return fail_end("EOF parsing identifier");
            if (*p_ != 'u') return fail(kBadEscape, escape_start);
            ++p_;
            unsigned v = 0;
            for (int i = 0; i < 4; ++i, ++p_) {
                if (p_ == end_) return fail_end("EOF parsing identifier");
                int h = ascii::hex_value(*p_);
                if (h < 0) return fail(kBadEscape, escape_start);
                v = (v << 4) | static_cast<unsigned>(h);
            }
            // Surrogates are refused because UTF-8 cannot encode them.
            if ((v >= 0xD800 && v <= 0xDFFF) || !(first ? is_id_start(v) : is_id_part(v)))
                return fail("expected identifier", escape_start);
            unicode::append_utf8(scratch_, v);
            first = false;
            continue;
        }
        if (c >= 0x80 && invalid_here()) return fail("invalid bytes", p_);
        if (!(first ? is_id_start(c) : is_id_part(c))) break;
        if (copied) scratch_.append(p_, n);
        p_ += n;
        first = false;
    }
    out = copied ? doc_.copy_string(scratch_) : std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
}

// p_ is at the first character of a key (space already skipped).
bool Json5Reader::key() {
    // Leaves p_ just past the colon; the space before the value is skipped when run reaches its
    // value label.
    std::string_view name;
    if (*p_ == '"' || *p_ == '\'') {
        if (!string(*p_, name)) return false;
    } else {
        std::size_t n = 0;
        char32_t c = peek(n);
        if (c >= 0x80 && invalid_here()) return fail("invalid bytes", p_);
        if (c != '\\' && !is_id_start(c)) return fail("invalid key", p_);
        if (!identifier(name)) return false;
    }
    builder_.key(name);
    if (!skip_space()) return false;
    if (p_ == end_) return fail_end(kEofObject);
    if (*p_ != ':') return fail("expected colon", p_);
    ++p_;
    return true;
}

bool Json5Reader::open_container() {
    // The depth is checked before begin_object or begin_array, so the first bracket over
    // kMaxJson5Depth fails at its own position.
    if (builder_.depth() >= kMaxJson5Depth) return fail("recursion limit exceeded", p_);
    return true;
}

// A state machine built on gotos. The value label reads one value and always continues at
// after_value, or returns on error. The after_value label either finishes at the top level or
// handles the comma or closing bracket of the innermost container.
bool Json5Reader::run() {
    std::string_view text;
value:
    if (!skip_space()) return false;
    if (p_ == end_) return fail_end(kEofValue);
    switch (*p_) {
        case '{':
            if (!open_container()) return false;
            ++p_;
            builder_.begin_object();
            in_object_.push_back(true);
            if (!skip_space()) return false;
            if (p_ == end_) return fail_end(kEofObject);
            // An empty container is closed right here, because after_entry expects a value to have
            // come before it.
            if (*p_ == '}') {
                ++p_;
                builder_.end_object();
                in_object_.pop_back();
                goto after_value;
            }
            // The first key is read here; later keys are read after after_entry has passed a
            // comma.
            if (!key()) return false;
            goto value;
        case '[':
            if (!open_container()) return false;
            ++p_;
            builder_.begin_array();
            in_object_.push_back(false);
            if (!skip_space()) return false;
            if (p_ == end_) return fail_end(kEofArray);
            if (*p_ == ']') {
                ++p_;
                builder_.end_array();
                in_object_.pop_back();
                goto after_value;
            }
            goto value;
        case '"':
        case '\'':
            if (!string(*p_, text)) return false;
            builder_.string(text);
            goto after_value;
        case 't':
            if (!literal("true", "EOF parsing bool", "expected bool")) return false;
            builder_.boolean(true);
            goto after_value;
        case 'f':
            if (!literal("false", "EOF parsing bool", "expected bool")) return false;
            builder_.boolean(false);
            goto after_value;
        case 'n':
            if (!literal("null", "EOF parsing null", "expected null")) return false;
            builder_.null();
            goto after_value;
        // clang-format off
        case '+': case '-': case '.': case 'I': case 'N':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            // clang-format on
            if (!number()) return false;
            goto after_value;
        default:
            if (static_cast<unsigned char>(*p_) >= 0x80 && invalid_here()) return fail("invalid bytes", p_);
            return fail("expected value", p_);
    }

after_value:
    if (!skip_space()) return false;
    // The top-level value is complete: only white space and comments may follow it.
    if (in_object_.empty()) {
        if (p_ != end_) return fail("trailing characters", p_);
        doc_.set_root(builder_.finish());
        return true;
    }
    {
        const bool object = in_object_.back();
        bool closed = false;
        // A trailing comma is accepted: "[1,]" passes the comma and then finds the closing
        // bracket.
        if (!after_entry(object ? '}' : ']', object ? kEofObject : kEofArray, closed)) return false;
        if (closed) {
            if (object) builder_.end_object();
            else builder_.end_array();
            in_object_.pop_back();
            goto after_value;
        }
        // In an object, a comma must be followed by the next key; after_entry has already skipped
        // the space and ruled out the end of the text.
        if (object && !key()) return false;
        goto value;
    }
}

// After a member or an item: a comma and the space after it, or the closing
// bracket, which is then passed and reported in `closed` (a comma may come
// before it).
bool Json5Reader::after_entry(char close, const char* eof_message, bool& closed) {
    // A second comma, as in "[1,,]", is not caught here: run then fails at it with "expected
    // value".
    if (p_ == end_) return fail_end(eof_message);
    if (*p_ == ',') {
        ++p_;
        if (!skip_space()) return false;
        if (p_ == end_) return fail_end(eof_message);
    } else if (*p_ != close) {
        return fail("expected comma", p_);
    }
    // A single test covers both a direct close and a close that follows a comma.
    closed = *p_ == close;
    if (closed) ++p_;
    return true;
}

// The 0-based line and character column of a byte offset, lines ending at
// LF, CR, CRLF, U+2028 and U+2029.
std::pair<std::size_t, std::size_t> json5_location(std::string_view text, std::size_t offset) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* limit = p + std::min(offset, text.size());
    std::size_t line = 0, column = 0;
    while (p < limit) {
        std::size_t n = 0;
        char32_t c = unicode::utf8_decode(p, end, n);
        if (c == '\r' && p + 1 < end && p[1] == '\n') {
            if (p + 1 == limit) {  // at the LF of a CRLF: the line end's last column
                ++column;
                break;
            }
            // Both bytes of the CRLF are passed at once, so that the LF does not count as a second
            // line.
            n = 2;
        }
        p += n;
        if (is_line_terminator(c)) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The byte offset of a 0-based line and character column: the character at
// that column, the line end as the line's last column, and the text's length
// for a column or line beyond the end.
std::size_t json5_offset(std::string_view text, std::size_t line, std::size_t column) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    std::size_t current = 0;
    while (current < line) {
        // A line number beyond the last line gives the length of the text.
        if (p >= end) return text.size();
        std::size_t n = 0;
        char32_t c = unicode::utf8_decode(p, end, n);
        if (c == '\r' && p + 1 < end && p[1] == '\n') n = 2;
        p += n;
        if (is_line_terminator(c)) ++current;
    }
    for (std::size_t col = 0;; ++col) {
        if (p >= end) return text.size();
        // A column that lands on a line terminator returns the terminator's offset; a column past
        // it returns the length of the text.
        if (col == column) return static_cast<std::size_t>(p - begin);
        std::size_t n = 0;
        char32_t c = unicode::utf8_decode(p, end, n);
        if (is_line_terminator(c)) return text.size();  // beyond the line's end
        p += n;
    }
}

// Reads `text` into `doc`; the document's plain strings and numbers point
// into `text`.
Result<JsonDocument, ParseError> read_json5_into(std::string_view own, JsonDocument doc) {
    // The reader writes into `doc` by reference, so the document that is returned holds the values
    // it built.
    Json5Reader reader(own, doc);
    if (reader.run()) return doc;

    std::string message = reader.error_message();
    auto [line, column] = json5_location(own, reader.error_offset());
    ParseError error;
    // The message shows 1-based numbers, while json5_location counts from 0.
    error.message = fmt::format("{} at line {} column {}", message, line + 1, column + 1);
    // The offset is worked out again from the line and column, then handed to line_column for the
    // error's own line and column fields.
    error.offset = json5_offset(own, line, column);
    LineColumn lc = line_column(own, error.offset);
    error.line = lc.line;
    error.column = lc.column;
    // The error kind is chosen by searching the message for these phrases.
    bool at_end = detail::contains(message, "EOF") || detail::contains(message, "end of input") ||
                  detail::contains(message, "unexpected end") || detail::contains(message, "unterminated");
    error.kind = at_end ? ParseErrorKind::UnexpectedEnd : ParseErrorKind::UnexpectedToken;
    return fail(std::move(error));
}

}  // namespace

// The text is copied into a string that the document adopts, so the views the reader takes into it
// stay tied to the document and not to the caller's buffer.
Result<JsonDocument, ParseError> parse_json5(std::string_view text) {
    JsonDocument doc;
    std::string copy;
    copy.reserve(text.size());
    memory::prepare_for_writing(copy.data(), text.size());
    copy.append(text);
    std::string_view own = doc.adopt_text(std::move(copy));
    return read_json5_into(own, std::move(doc));
}

Result<std::string, CoreError> json5_to_json(std::string_view text, IndentStyle indent) {
    // The document lives only for this call: it may point into the caller's text.
    auto parsed = read_json5_into(text, JsonDocument{});
    if (!parsed) return fail(CoreError::from_json5(std::move(parsed).error()));
    // Keys are normalized before printing, so the output does not keep the member order of the
    // source.
    normalize_key_order(parsed->root());
    return pretty_print(parsed->root(), indent);
}

}  // namespace tl::core
