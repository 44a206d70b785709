// Regular expressions with a bound on their work, on Oniguruma.
//
// Every search of the program (the editor's search bar, JSONPath's match()
// and search()) runs through RegexSearch, so that no pattern and no text can
// hold the caller for long:
// - a pattern whose counted repeats multiply past kRegexMaxRepeatProduct does
//   not compile (one start position alone could otherwise run for minutes
//   without the engine ever backtracking);
// - one start position may spend at most `RegexLimits::retries_per_position`
//   backtracking steps, `stack_entries` entries of the engine's stack and
//   `max_attempt` of time;
// - the engine makes at most kRegexMaxCallsPerMatch subexpression calls
//   ("\g<name>") while it looks for one match;
// - a whole search stops with RegexStatus::Limit once the engine has run for
//   `max_work`, the first match included;
// - another thread may end it through `cancel`.
// The clock and the cancel flag are read at the start of every attempt, at
// the entry of every group and before every back reference and call, so
// these bounds hold inside one attempt too. The engine counts those checks
// when it compiles the pattern: a pattern it reads otherwise than the
// bounds do is refused (RegexErrorKind::Unbounded), never run without them.
// Apart from the times, the matches found depend only on the pattern and
// the text.
//
// A Regex may be shared between threads; a RegexSearch belongs to one.
#pragma once

#include <atomic>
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

// Subexpression calls the engine may make while it looks for one match: a
// call runs without backtracking, so the retry limits do not count it, and
// a few levels of "\g<x>" nested ten times each make millions.
inline constexpr unsigned long kRegexMaxCallsPerMatch = 1'000'000;

enum class RegexSyntax : std::uint8_t {
    Perl,  // Perl with named groups: what users type into a search field
    Ruby,  // Oniguruma's own syntax: patterns the program writes itself
};

struct RegexOptions {
    RegexSyntax syntax = RegexSyntax::Perl;
    bool ignore_case = false;
    // Each byte of the text is one character (the engine's ASCII encoding),
    // for a pattern of the program's that needs to know of a byte above 0x7F
    // only that it is not ASCII: malformed UTF-8 then matches like any other
    // bytes. (A search still steps over a whole UTF-8 character after an
    // empty match.)
    bool bytes = false;
};

enum class RegexErrorKind : std::uint8_t {
    Invalid,     // the engine refuses the pattern
    TooComplex,  // counted repeats past kRegexMaxRepeatProduct
    Unbounded,   // the engine takes it, but not as the bounds read it
};

struct RegexError {
    RegexErrorKind kind = RegexErrorKind::Invalid;
    std::string message;  // the engine's description, in English
};

// A compiled pattern; move-only.
class Regex {
public:
    // The pattern in its syntax. "(?{...})" (a callout) is refused. In the
    // Perl syntax the end anchor "$" matches at the very end of the text
    // only, like "\z" (and at line ends under "(?m)"), as "^" matches at
    // its start only.
    static Result<Regex, RegexError> compile(std::string_view pattern, RegexOptions options);
    // A text searched for as it stands (not empty), byte for byte, or with
    // `ignore_case` through the engine's Unicode case folding ("ß" matches
    // "SS"). Nothing is compiled, and the search takes time linear in the
    // text whatever the literal's length; the memory it takes is a few
    // times the literal's length.
    static Regex literal(std::string_view text, bool ignore_case);

    Regex(Regex&& other) noexcept;
    Regex& operator=(Regex&& other) noexcept;
    ~Regex();

    // The engine's pattern; null for a literal.
    re_pattern_buffer* engine() const { return compiled_; }

private:
    friend class RegexSearch;
    struct Literal;
    const Literal* literal_text() const { return literal_.get(); }

    explicit Regex(re_pattern_buffer* compiled);
    explicit Regex(std::unique_ptr<const Literal> literal);
    re_pattern_buffer* compiled_ = nullptr;
    std::unique_ptr<const Literal> literal_;
};

// The product of nested counted repeats of a pattern, saturated at 2^32; 1
// for a pattern without counted repeats. Escapes and their arguments,
// character classes, quoted text, comments and braces are read as the
// engine reads them.
std::uint64_t regex_repeat_product(std::string_view pattern, RegexSyntax syntax = RegexSyntax::Perl);

// What the time limits of a search count.
enum class RegexClock : std::uint8_t {
    Wall,    // the time passing
    Thread,  // the processor time of the searching thread: a busy machine
             // makes a search slower, not its result different
};

struct RegexLimits {
    // Backtracking steps at one start position.
    unsigned long retries_per_position = 1'000'000;
    // Entries of the engine's backtracking stack (about 32 bytes each). A
    // greedy loop pushes one per character, so ".*" over a line of n
    // characters needs n of them.
    unsigned int stack_entries = 1'000'000;
    // The engine's running time over the whole search (on the Thread clock:
    // the thread's processor time from the search's start, the caller's work
    // between two matches included).
    std::chrono::nanoseconds max_work = std::chrono::seconds(2);
    // The running time of one attempt (one start position).
    std::chrono::nanoseconds max_attempt = std::chrono::milliseconds(500);
    // The clock of `max_work` and `max_attempt`.
    RegexClock clock = RegexClock::Wall;
    // The time passing while the engine runs, over the whole search, however
    // little of it the thread was given (for the Thread clock).
    std::chrono::nanoseconds max_wall = std::chrono::nanoseconds::max();
    // Set by another thread to end the search.
    const std::atomic<bool>* cancel = nullptr;
};

enum class RegexStatus : std::uint8_t {
    Found,      // `begin`, `end` hold the match
    NotFound,   // no further match up to the end of the text
    Limit,      // a limit ended the search; `message` says which
    Cancelled,  // the cancel flag ended it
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

    // The next match. After NotFound, Limit or Cancelled every further call
    // says the same.
    RegexStep next();

    // The work so far: the engine's running time on the Wall clock, the
    // thread's processor time since the search started on the Thread clock.
    std::chrono::nanoseconds work() const { return work_; }

private:
    struct Engine;
    struct LiteralScan;
    RegexStep finish(RegexStep last);
    RegexStep next_engine();
    RegexStep next_literal(std::chrono::steady_clock::time_point wall_started);
    bool stopped(RegexStep& step);
    std::chrono::nanoseconds thread_work();

    const Regex* regex_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LiteralScan> scan_;
    std::string_view text_;
    std::size_t at_ = 0;
    RegexLimits limits_;
    std::chrono::nanoseconds wall_work_{0};
    // The Thread clock: its reading when the search started, its last
    // reading and when that was taken (it is read at most once a millisecond).
    std::chrono::nanoseconds thread_started_{0};
    std::chrono::nanoseconds thread_reading_{0};
    std::chrono::steady_clock::time_point thread_read_at_;
    std::chrono::nanoseconds work_{0};
    RegexStep final_;
    bool done_ = false;
};

// The first match at or after `from`, or NotFound / Limit: a whole search in
// one call.
RegexStep regex_find(const Regex& regex, std::string_view text, std::size_t from = 0, RegexLimits limits = {});

}  // namespace tl::core
