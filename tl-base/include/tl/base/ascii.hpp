// ASCII character classes for the parsers of every package (number, hex and
// name syntax), inline for their inner loops.
#pragma once

namespace tl::ascii {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The value of a hexadecimal digit of either case, or -1.
constexpr int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool is_hex_digit(char c) { return hex_value(c) >= 0; }

// The hexadecimal digit of the low four bits of `value`: "0"-"9", then
// "a"-"f" (lower) or "A"-"F" (upper).
constexpr char hex_digit_lower(unsigned value) { return "0123456789abcdef"[value & 0xF]; }
constexpr char hex_digit_upper(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

}  // namespace tl::ascii
