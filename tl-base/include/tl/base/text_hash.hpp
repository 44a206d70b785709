// The hash of every hash table keyed by text that comes from outside the
// program (document keys, patterns, header cells, element names).
//
// std::hash of libstdc++ is a Murmur variant with a fixed seed, and Murmur
// has collisions that hold for every seed: a document can be made whose keys
// all land in one bucket, so that each lookup compares against every key.
// SipHash-1-3 under a key drawn at random once per process has no such
// collisions that an outsider can find, so crafted keys cost what random
// keys cost.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tl {

struct SipKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

namespace detail {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
};

inline std::uint64_t load_le64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

}  // namespace detail

// SipHash-c-d (Aumasson and Bernstein) of the bytes under a 128-bit key:
// c rounds per 8-byte word, d rounds to finish.
template <int C, int D>
std::uint64_t siphash(const SipKey& key, std::string_view text) {
    detail::SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL, key.k0 ^ 0x6c7967656e657261ULL,
                       key.k1 ^ 0x7465646279746573ULL};
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::size_t whole = n & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) {
        const std::uint64_t m = detail::load_le64(p + i);
        s.v3 ^= m;
        for (int r = 0; r < C; ++r) s.round();
        s.v0 ^= m;
    }
    // The last word: the remaining bytes, and the length's low byte on top.
    std::uint64_t last = static_cast<std::uint64_t>(n) << 56;
    for (std::size_t i = whole; i < n; ++i) last |= static_cast<std::uint64_t>(p[i]) << (8 * (i - whole));
    s.v3 ^= last;
    for (int r = 0; r < C; ++r) s.round();
    s.v0 ^= last;
    s.v2 ^= 0xff;
    for (int r = 0; r < D; ++r) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// The process's hash key: drawn from the kernel's random source at the
// first call and the same for the rest of the process.
const SipKey& text_hash_key();

// SipHash-1-3 of the text under the process's key.
inline std::uint64_t hash_text(std::string_view text) { return siphash<1, 3>(text_hash_key(), text); }

// The hasher of unordered containers keyed by text (std::string or
// std::string_view): std::unordered_map<std::string_view, V, tl::TextHash>.
struct TextHash {
    std::size_t operator()(std::string_view text) const noexcept { return static_cast<std::size_t>(hash_text(text)); }
};

}  // namespace tl
