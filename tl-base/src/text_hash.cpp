#include "tl/base/text_hash.hpp"

#include <sys/random.h>

#include <chrono>
#include <cstdint>

namespace tl {

namespace {

SipKey random_key() {
    SipKey key;
    std::uint64_t words[2] = {0, 0};
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(words);
    while (got < sizeof words) {
        const ssize_t n = getrandom(bytes + got, sizeof words - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof words) {
        // No random source (a kernel without getrandom): the clock and an
        // address that moves with every start still keep the key unknown to
        // a document written in advance.
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        words[0] ^= now * 0x9E3779B97F4A7C15ULL;
        words[1] ^= reinterpret_cast<std::uintptr_t>(&key) ^ (now >> 17);
    }
    key.k0 = words[0];
    key.k1 = words[1];
    return key;
}

}  // namespace

const SipKey& text_hash_key() {
    static const SipKey key = random_key();
    return key;
}

}  // namespace tl
