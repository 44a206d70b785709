// Regular expressions with a bound on their work, on Oniguruma.
//
// Every search of the program (the editor's search bar, JSONPath's match()
// and search()) runs through RegexSearch, so that no pattern and no text can
// hold the caller for long:
// - a pattern whose counted repeats multiply past kRegexMaxRepeatProduct does
//   not compile (one start position alone could otherwise run for minutes
//   without the engine ever backtracking);
// - one start position may spend at most `RegexLimits::retries_per_position`
//   backtracking steps and `stack_entries` entries of the engine's stack;
// - a whole search stops with RegexStatus::Limit once the engine has run for
//   `max_work`, the first match included. The clock is read between
//   attempts, so a search can also pause and go on later from where it was.
// Apart from `max_work`, the matches found depend only on the pattern and the
// text, never on the machine's load or on how the search was paused.
//
// A Regex may be shared between threads; a RegexSearch belongs to one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"

struct re_pattern_buffer;

namespace tl::core {

// The largest product of nested counted repeats ("a{10}", "(?:x{5}){20}")
// a pattern may have. A counted repeat is work the engine does without
// backtracking, so its retry limits do not see it; past this product one
// start position alone could run for minutes.
inline constexpr std::uint64_t kRegexMaxRepeatProduct = 1000;

enum class RegexSyntax : std::uint8_t {
    Perl,  // Perl with named groups: what users type into a search field
    Ruby,  // Oniguruma's own syntax: patterns the program writes itself
};

struct RegexOptions {
    RegexSyntax syntax = RegexSyntax::Perl;
    bool ignore_case = false;
};

enum class RegexErrorKind : std::uint8_t {
    Invalid,     // the engine refuses the pattern
    TooComplex,  // counted repeats past kRegexMaxRepeatProduct
};

struct RegexError {
    RegexErrorKind kind = RegexErrorKind::Invalid;
    std::string message;  // the engine's description, in English
};

// A compiled pattern; move-only.
class Regex {
public:
    static Result<Regex, RegexError> compile(std::string_view pattern, RegexOptions options);

    Regex(Regex&& other) noexcept;
    Regex& operator=(Regex&& other) noexcept;
    ~Regex();

    re_pattern_buffer* engine() const { return compiled_; }

private:
    explicit Regex(re_pattern_buffer* compiled) : compiled_(compiled) {}
    re_pattern_buffer* compiled_ = nullptr;
};

// The product of nested counted repeats of a pattern, saturated at 2^32; 1
// for a pattern without counted repeats. A conservative reading: a brace
// that could be a repeat counts as one.
std::uint64_t regex_repeat_product(std::string_view pattern);

struct RegexLimits {
    // Backtracking steps at one start position.
    unsigned long retries_per_position = 1'000'000;
    // Entries of the engine's backtracking stack (about 32 bytes each). A
    // greedy loop pushes one per character, so ".*" over a line of n
    // characters needs n of them.
    unsigned int stack_entries = 1'000'000;
    // The engine's running time over the whole search, across pauses.
    std::chrono::nanoseconds max_work = std::chrono::seconds(2);
};

enum class RegexStatus : std::uint8_t {
    Found,     // `begin`, `end` hold the match
    NotFound,  // no further match up to the end of the text
    Paused,    // the pause budget of this call is spent; call next() again
    Limit,     // a limit ended the search; `message` says which
};

struct RegexStep {
    RegexStatus status = RegexStatus::NotFound;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string message;  // for Limit: the engine's text, in English
};

// One search of a pattern through a text, giving its matches one by one:
// leftmost first, without overlap, and after an empty match the next one
// starts a character further on. The text and the pattern must outlive it.
class RegexSearch {
public:
    RegexSearch(const Regex& regex, std::string_view text, std::size_t from = 0, RegexLimits limits = {});
    RegexSearch(RegexSearch&&) noexcept;
    RegexSearch& operator=(RegexSearch&&) noexcept;
    ~RegexSearch();

    // The next match. Returns Paused once the engine has run for `pause_after`
    // in this call without an answer (the search goes on from there at the
    // next call). After NotFound or Limit every further call says the same.
    RegexStep next(std::chrono::nanoseconds pause_after = std::chrono::nanoseconds::max());

    // The engine's running time so far.
    std::chrono::nanoseconds work() const { return work_; }
    // How far the search has looked: the start positions before this offset
    // are done.
    std::size_t position() const { return at_; }

private:
    struct Engine;
    RegexStep finish(RegexStep last);

    std::unique_ptr<Engine> engine_;
    std::string_view text_;
    std::size_t at_ = 0;
    RegexLimits limits_;
    std::chrono::nanoseconds work_{0};
    RegexStep final_;
    bool done_ = false;
};

// The first match at or after `from`, or NotFound / Limit: a whole search in
// one call.
RegexStep regex_find(const Regex& regex, std::string_view text, std::size_t from = 0, RegexLimits limits = {});

}  // namespace tl::core
