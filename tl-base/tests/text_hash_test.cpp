#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tl/base/text_hash.hpp"

namespace tl {
namespace {

TEST(TextHash, SipHashMatchesTheReferenceVectors) {
    // The published SipHash-2-4 vectors: key 00 01 .. 0f, message 00 01 ..
    // of the given length. SipHash-1-3 is the same code with fewer rounds.
    const SipKey key{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
    std::string message;
    for (int i = 0; i < 16; ++i) message.push_back(static_cast<char>(i));
    EXPECT_EQ((siphash<2, 4>(key, std::string_view(message).substr(0, 0))), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ((siphash<2, 4>(key, std::string_view(message).substr(0, 1))), 0x74f839c593dc67fdULL);
    EXPECT_EQ((siphash<2, 4>(key, std::string_view(message).substr(0, 8))), 0x93f5f5799a932462ULL);
    EXPECT_EQ((siphash<2, 4>(key, std::string_view(message).substr(0, 15))), 0xa129ca6149be45e5ULL);
}

TEST(TextHash, KeyIsDrawnOnceAndMatters) {
    EXPECT_EQ(&text_hash_key(), &text_hash_key());
    EXPECT_FALSE(text_hash_key().k0 == 0 && text_hash_key().k1 == 0);
    EXPECT_EQ(hash_text("key"), hash_text(std::string("key")));
    const SipKey other{text_hash_key().k0 + 1, text_hash_key().k1};
    EXPECT_NE((siphash<1, 3>(other, "key")), hash_text("key"));
}

// Keys that libstdc++'s 64-bit string hash sends to one value whatever its
// seed. That hash folds each 8-byte word w into its state as
// h = (h ^ f(w)) * M with f invertible; two words whose f differ in the top
// bit alone change h by that bit alone, and a second such pair flips it
// back. So each 16-byte block may be either of two, and every sequence of
// such blocks after a common prefix collides.
class CollidingKeys {
public:
    static constexpr std::uint64_t kMul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
    static constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

    static std::uint64_t mix(std::uint64_t v) { return v ^ (v >> 47); }
    static std::uint64_t inverse_mul() {
        std::uint64_t inv = kMul;
        for (int i = 0; i < 6; ++i) inv *= 2 - kMul * inv;  // Newton's steps modulo 2^64
        return inv;
    }
    static std::uint64_t f(std::uint64_t w) { return mix(w * kMul) * kMul; }
    static std::uint64_t f_inverse(std::uint64_t x) { return mix(x * inverse_mul()) * inverse_mul(); }

    // `count` (a power of two) keys of `prefix` bytes of 'k' and log2(count)
    // blocks. Their bytes are ASCII, control characters included.
    static std::vector<std::string> make(std::size_t count, std::size_t prefix) {
        std::mt19937_64 random(7);
        std::string blocks[2];
        for (int word = 0; word < 2; ++word) {
            for (;;) {
                const std::uint64_t a = random() & 0x7f7f7f7f7f7f7f7fULL;
                const std::uint64_t b = f_inverse(f(a) ^ kTop);
                if (b & 0x8080808080808080ULL) continue;
                blocks[0].append(reinterpret_cast<const char*>(&a), 8);
                blocks[1].append(reinterpret_cast<const char*>(&b), 8);
                break;
            }
        }
        std::vector<std::string> keys;
        for (std::size_t n = 0; n < count; ++n) {
            std::string key(prefix, 'k');
            for (std::size_t bit = 1; bit < count; bit <<= 1) key += blocks[(n & bit) ? 1 : 0];
            keys.push_back(std::move(key));
        }
        return keys;
    }
};

// The largest bucket of a table holding the keys.
template <class Hash>
std::size_t largest_bucket(const std::vector<std::string>& keys) {
    std::unordered_set<std::string_view, Hash> set(keys.begin(), keys.end());
    EXPECT_EQ(set.size(), keys.size());
    std::size_t largest = 0;
    for (std::size_t b = 0; b < set.bucket_count(); ++b) largest = std::max(largest, set.bucket_size(b));
    return largest;
}

TEST(TextHash, KeysThatFloodTheStandardHashSpreadOut) {
    // The flood that froze the diff used 8,192 keys after 4,096 bytes; fewer
    // and shorter ones show it as well.
    const std::vector<std::string> keys = CollidingKeys::make(2048, 256);
#if defined(__GLIBCXX__) && __SIZEOF_SIZE_T__ == 8 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The flood itself: one bucket holds every key, so each lookup compares
    // with all of them.
    EXPECT_EQ(largest_bucket<std::hash<std::string_view>>(keys), keys.size());
#endif
    std::unordered_set<std::uint64_t> hashes;
    for (const std::string& key : keys) hashes.insert(hash_text(key));
    EXPECT_EQ(hashes.size(), keys.size());
    // 2,048 random values in as many buckets: the fullest holds a handful.
    EXPECT_LE(largest_bucket<TextHash>(keys), 12u);
}

}  // namespace
}  // namespace tl
