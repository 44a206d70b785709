// Fuzzes the bounded regular expressions against the engine: the input is a
// pattern (its first byte picks the syntax and the case). The engine must
// read a pattern it takes as the bounds read it, and whatever compiles must
// finish a search over a fixed 64 KB text within its bounds: a construct
// the reader misreads hides repeats and checks of the clock from it, and
// such a search runs for seconds or minutes. fuzz.sh bounds the memory.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "tl/core/regex.hpp"

using namespace tl::core;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// JSON, short runs of one letter, blanks and line breaks, and letters whose
// case folding is more than one character; then a brace and a run of one
// letter to the end, which back references can compare at length.
std::string make_text() {
    constexpr std::size_t kSize = 65536;
    std::string text;
    const std::string_view pieces[] = {
        R"({"name": "Salle Pleyel", "seats": [1913, 2400], "open": true, "tags": ["x", "y"]})",
        "\n",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "  \t",
        "Stra\u00DFe STRASSE \u212Aelvin \uFB03ce \u0130stanbul \U0001F600",
        "0123456789abcdefABCDEF",
        "{}[](),;:\\\"'",
    };
    for (std::size_t i = 0; text.size() < kSize / 2; ++i) text += pieces[(i * 7 + i / 5) % std::size(pieces)];
    text.resize(kSize / 2);
    text += '{';
    text.resize(kSize - 1, 'a');
    text += ']';
    return text;
}

constexpr std::size_t kMaxPatternBytes = 1000;
constexpr auto kWork = std::chrono::milliseconds(100);
// The bounds are read from the clock now and then, not at every step: well
// above the bound, far below what a search without it takes. Both count the
// thread's processor time, which a busy machine does not stretch.
constexpr auto kAllowed = std::chrono::seconds(1);

std::chrono::nanoseconds thread_time() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxPatternBytes + 1) return 0;
    static const std::string text = make_text();
    const std::uint8_t flags = data[0];
    const std::string_view pattern(reinterpret_cast<const char*>(data + 1), size - 1);
    RegexOptions options;
    options.syntax = (flags & 1) ? RegexSyntax::Ruby : RegexSyntax::Perl;
    options.ignore_case = (flags & 2) != 0;
    auto regex = Regex::compile(pattern, options);
    if (!regex) {
        check(regex.error().kind != RegexErrorKind::Unbounded);
        return 0;
    }
    RegexLimits limits;
    limits.clock = RegexClock::Thread;
    limits.max_work = kWork;
    limits.max_attempt = kWork / 2;
    const std::chrono::nanoseconds started = thread_time();
    RegexSearch search(*regex, text, 0, limits);
    std::size_t previous_end = 0;
    for (;;) {
        const RegexStep step = search.next();
        if (step.status != RegexStatus::Found) break;
        check(step.begin >= previous_end && step.begin <= step.end && step.end <= text.size());
        previous_end = step.end;
    }
    check(thread_time() - started < kAllowed);
    return 0;
}
