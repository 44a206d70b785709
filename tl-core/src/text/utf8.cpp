#include "text/utf8.hpp"

#include "text/scan.hpp"

namespace tl::core::text {

std::string Utf8Problem::message() const {
    if (error_length == 0) return "incomplete utf-8 byte sequence from index " + std::to_string(valid_up_to);
    return "invalid utf-8 sequence of " + std::to_string(error_length) + " bytes from index " +
           std::to_string(valid_up_to);
}

namespace {

// The length of the invalid sequence at p, counted as the bytes that could
// still begin a character before the first one that cannot (at least 1);
// 0 when the text ends while the bytes so far could still form a character.
std::size_t invalid_sequence_length(const char* p, const char* end) {
    auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(p[i])); };
    unsigned c = at(0);
    std::size_t need;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c < 0xE0) {
        need = 2;
    } else if (c >= 0xE0 && c < 0xF0) {
        need = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c < 0xF5) {
        need = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (p + i >= end) return 0;
        unsigned b = at(i);
        bool ok = i == 1 ? (b >= lo && b <= hi) : (b & 0xC0) == 0x80;
        if (!ok) return i;
    }
    return need;  // not reached for a sequence that failed the check
}

}  // namespace

bool check_utf8(std::string_view text, Utf8Problem& problem) {
    const char* begin = text.data();
    const char* p = begin;
    const char* end = p + text.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            const char* chunk = p + 64 < end ? p + 64 : end;
            if (all_ascii(p, chunk)) {
                p = chunk;
                continue;
            }
        }
        std::size_t n = utf8_char_length(p, end);
        if (n == 0) {
            problem.valid_up_to = static_cast<std::size_t>(p - begin);
            problem.error_length = invalid_sequence_length(p, end);
            return false;
        }
        p += n;
    }
    return true;
}

}  // namespace tl::core::text
