/*
 * Encodes text for URLs by percent escaping and encodes bytes as Base64. Both decoders hand their
 * bytes to checked_utf8, so a decode succeeds only when its output is valid UTF-8. Errors are
 * DecodeError values holding a kind and, where it applies, the offending byte and its offset.
 * base64_decode checks the whole input (symbols, length, padding and unused bits) before it
 * decodes anything.
 */
#include "tl/app/lib/text_codecs.hpp"

#include <array>

#include "tl/base/ascii.hpp"

namespace tl::app {

namespace {

// The position of each character is its 6-bit value, which both the encoder and the kBase64Values
// table rely on.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The unreserved characters of RFC 3986; percent_encode copies only these unchanged.
bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The 6-bit value of each byte of the alphabet, -1 for every other byte.
constexpr std::array<std::int8_t, 256> make_base64_values() {
    // Evaluated at compile time; each byte outside the alphabet stays at -1, which the decoder
    // treats as an invalid symbol.
    std::array<std::int8_t, 256> values{};
    for (auto& v : values) v = -1;
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}
constexpr std::array<std::int8_t, 256> kBase64Values = make_base64_values();

// byte and offset default to 0 for kinds that report neither.
DecodeError error_of(DecodeError::Kind kind, unsigned char byte = 0, std::size_t offset = 0) {
    DecodeError error;
    error.kind = kind;
    error.byte = byte;
    error.offset = offset;
    return error;
}

// The detail from find_utf8_problem goes into error.utf8, and display_text shows its message for
// InvalidUtf8.
Result<std::string, DecodeError> checked_utf8(std::string bytes) {
    if (auto problem = unicode::find_utf8_problem(bytes)) {
        DecodeError error = error_of(DecodeError::Kind::InvalidUtf8);
        error.utf8 = *problem;
        return fail(error);
    }
    return bytes;
}

}  // namespace

std::string DecodeError::display_text() const {
    switch (kind) {
        case Kind::InvalidSymbol:
            return "Invalid symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
        // For InvalidLength the offset field holds the count of symbols, not a position.
        case Kind::InvalidLength: return "Invalid input length: " + std::to_string(offset);
        case Kind::InvalidPadding: return "Invalid padding";
        case Kind::InvalidLastSymbol:
            return "Invalid last symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
        case Kind::InvalidUtf8: return utf8.message();
    }
    return {};
}

// Every byte outside the unreserved set becomes "%" plus two uppercase hex digits, and each byte
// of a multibyte UTF-8 character is escaped on its own. Example: "a b" becomes "a%20b".
std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(ascii::hex_digit_upper(c >> 4));
            out.push_back(ascii::hex_digit_upper(c));
        }
    }
    return out;
}

// A "%" not followed by two hex digits is copied as it is, as is every other byte; "+" stays "+"
// and is not turned into a space.
Result<std::string, DecodeError> percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && ascii::hex_value(text[i + 1]) >= 0 &&
            ascii::hex_value(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(ascii::hex_value(text[i + 1]) * 16 + ascii::hex_value(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return checked_utf8(std::move(bytes));
}

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Four output characters for each three input bytes, rounded up: 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kBase64Alphabet[(group >> shift) & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One leftover byte gives two symbols and "=="; two give three symbols and "=". Example:
        // "M" (0x4D) puts 0x4D0000 in group, giving symbols 19 and 16, so the output is "TQ==".
        const std::uint32_t group = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out.push_back(kBase64Alphabet[(group >> 18) & 0x3F]);
        out.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        out.push_back(rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

Result<std::string, DecodeError> base64_decode(std::string_view text) {
    const std::string_view input = unicode::trim_unicode_space(text);
    // Symbols run up to the first "="; only "=" may follow.
    std::size_t symbols = input.size();
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        // The first "=" fixes where the symbols end, and after it any character other than "=" is
        // InvalidSymbol at its offset within the trimmed input. Example: "QQ=A" fails at offset 3.
        if (i < symbols && c == '=') {
            symbols = i;
        } else if (i < symbols ? kBase64Values[c] < 0 : c != '=') {
            return fail(error_of(DecodeError::Kind::InvalidSymbol, c, i));
        }
    }
    // A single leftover symbol carries only 6 bits, too few for a byte.
    const std::size_t leftover = symbols % 4;
    if (leftover == 1) return fail(error_of(DecodeError::Kind::InvalidLength, 0, symbols));
    const std::size_t padding = input.size() - symbols;
    // Padding must be exact: two leftover symbols need "==", three need "=", none need nothing, so
    // unpadded input with leftover symbols fails here.
    if (padding != (4 - leftover) % 4) return fail(error_of(DecodeError::Kind::InvalidPadding));
    if (leftover != 0) {
        // The last symbol carries 4 (two left over) or 2 (three left over)
        // bits that belong to no byte; they must be zero.
        const std::size_t last = symbols - 1;
        const auto c = static_cast<unsigned char>(input[last]);
        const int unused_mask = leftover == 2 ? 0x0F : 0x03;
        if ((kBase64Values[c] & unused_mask) != 0) {
            return fail(error_of(DecodeError::Kind::InvalidLastSymbol, c, last));
        }
    }

    std::string bytes;
    bytes.reserve(symbols / 4 * 3 + 2);
    std::uint32_t group = 0;
    int bits = 0;
    // Each symbol adds 6 bits, and a byte is emitted whenever 8 are available. Only the low bits
    // of group are read, so the high bits shifted out of the 32-bit value do not matter.
    for (std::size_t i = 0; i < symbols; ++i) {
        group = (group << 6) | static_cast<std::uint32_t>(kBase64Values[static_cast<unsigned char>(input[i])]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((group >> bits) & 0xFF));
        }
    }
    return checked_utf8(std::move(bytes));
}

}  // namespace tl::app
