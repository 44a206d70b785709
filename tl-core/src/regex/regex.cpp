#include "tl/core/regex.hpp"

#include <oniguruma.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "regex/match_state.hpp"
#include "regex/pattern_reader.hpp"
#include "tl/base/unicode.hpp"

namespace tl::core {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStopped = -9999;  // the callout's answer that ends an engine call
// The clock is read at every 16th attempt, and inside an attempt at every
// 16th callout once it has passed 64 of them (most attempts never do).
constexpr unsigned kCallsPerClockRead = 16;
constexpr unsigned kCalloutsBeforeAttemptClock = 64;
// A literal search reads the clock and the cancel flag after each stretch
// of this many bytes of the text (or of its case folding).
constexpr std::size_t kLiteralStretchBytes = std::size_t{1} << 20;
// The folded text keeps where its characters came from at every this many
// folded bytes.
constexpr std::size_t kFoldMarkStride = 64;

constexpr std::string_view kWorkLimitMessage = "search work limit exceeded";
constexpr std::string_view kAttemptLimitMessage = "search attempt time limit exceeded";
constexpr std::string_view kCancelledMessage = "search cancelled";
constexpr std::string_view kUnreadMessage = "the pattern could not be read to bound its work";

// The critical factorization of a needle for the two-way search.
struct TwoWay {
    std::ptrdiff_t ell = -1;  // the critical position, less one
    std::size_t period = 1;
    bool periodic = false;  // the part before the critical position repeats
};

bool engine_ready() {
    // The engine's one-time set-up: its encoding tables, and its bound on
    // subexpression calls (an engine-wide setting, the same for every search
    // of the program).
    static const bool ready = [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_UTF8, ONIG_ENCODING_ASCII};
        if (onig_initialize(encodings, 2) != ONIG_NORMAL) return false;
        return onig_set_subexp_call_limit_in_search(kRegexMaxCallsPerMatch) == ONIG_NORMAL;
    }();
    return ready;
}

// The syntaxes with callouts of contents, "(?{...})", added for the
// callouts the program inserts (a pattern that writes one is refused).
OnigSyntaxType* syntax_with_callouts(RegexSyntax syntax) {
    static OnigSyntaxType* const syntaxes = [] {
        static OnigSyntaxType made[2];
        onig_copy_syntax(&made[0], ONIG_SYNTAX_PERL_NG);
        onig_copy_syntax(&made[1], ONIG_SYNTAX_RUBY);
        for (OnigSyntaxType& s : made) onig_set_syntax_op2(&s, s.op2 | ONIG_SYN_OP2_QMARK_BRACE_CALLOUT_CONTENTS);
        return made;
    }();
    return &syntaxes[syntax == RegexSyntax::Perl ? 0 : 1];
}

std::string engine_message(int code, OnigErrorInfo* info = nullptr) {
    OnigUChar text[ONIG_MAX_ERROR_MESSAGE_LEN];
    const int length = info ? onig_error_code_to_str(text, code, info) : onig_error_code_to_str(text, code);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(std::max(length, 0)));
}

OnigRegex compile_with(std::string_view pattern, OnigOptionType flags, OnigEncoding encoding, OnigSyntaxType* syntax,
                       int& status, OnigErrorInfo& info) {
    const auto* begin = reinterpret_cast<const OnigUChar*>(pattern.data());
    OnigRegex compiled = nullptr;
    status = onig_new(&compiled, begin, begin + pattern.size(), flags, encoding, syntax, &info);
    if (status != ONIG_NORMAL && compiled) {
        onig_free(compiled);
        compiled = nullptr;
    }
    return compiled;
}

// The start of the character that holds byte `at`.
std::size_t char_start(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && unicode::is_utf8_continuation(text[at])) --at;
    return at;
}

// The case folding of the character at `p` (the engine's full Unicode
// folding, "ß" to "ss"), written to `out`; `p` moves past the character. A
// byte that starts no well-formed character stands for itself.
std::size_t fold_char(const char*& p, const char* end, unsigned char* out) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
        out[0] = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
        ++p;
        return 1;
    }
    const std::size_t length = unicode::utf8_char_length(p, end);
    if (length == 0) {
        out[0] = c;
        ++p;
        return 1;
    }
    const auto* q = reinterpret_cast<const OnigUChar*>(p);
    const int folded = ONIGENC_MBC_CASE_FOLD(ONIG_ENCODING_UTF8, INTERNAL_ONIGENC_CASE_FOLD_MULTI_CHAR, &q,
                                             reinterpret_cast<const OnigUChar*>(end), out);
    p += length;
    return static_cast<std::size_t>(std::max(folded, 0));
}

// The maximal suffix of `x` for the byte order (or its reverse): where it
// starts, less one, and its period.
std::ptrdiff_t maximal_suffix(std::string_view x, bool reverse, std::size_t& period) {
    const auto m = static_cast<std::ptrdiff_t>(x.size());
    std::ptrdiff_t ms = -1;
    std::ptrdiff_t j = 0;
    std::ptrdiff_t k = 1;
    std::ptrdiff_t p = 1;
    while (j + k < m) {
        const auto a = static_cast<unsigned char>(x[static_cast<std::size_t>(j + k)]);
        const auto b = static_cast<unsigned char>(x[static_cast<std::size_t>(ms + k)]);
        if (reverse ? a > b : a < b) {
            j += k;
            k = 1;
            p = j - ms;
        } else if (a == b) {
            if (k != p) {
                ++k;
            } else {
                j += p;
                k = 1;
            }
        } else {
            ms = j;
            j = ms + 1;
            k = p = 1;
        }
    }
    period = static_cast<std::size_t>(p);
    return ms;
}

TwoWay factorize(std::string_view x) {
    std::size_t p = 1;
    std::size_t q = 1;
    const std::ptrdiff_t i = maximal_suffix(x, false, p);
    const std::ptrdiff_t j = maximal_suffix(x, true, q);
    TwoWay out;
    out.ell = i > j ? i : j;
    out.period = i > j ? p : q;
    const auto prefix = static_cast<std::size_t>(out.ell + 1);
    out.periodic = out.period + prefix <= x.size() && x.compare(0, prefix, x.substr(out.period, prefix)) == 0;
    if (!out.periodic) {
        out.period = std::max(prefix, x.size() - prefix) + 1;
    }
    return out;
}

}  // namespace

// A literal: its bytes, or their case folding with its critical
// factorization for the two-way search (constant memory, linear time).
struct Regex::Literal {
    std::string needle;
    bool folded = false;
    TwoWay two_way;
};

Regex::Regex(re_pattern_buffer* compiled) : compiled_(compiled) {}
Regex::Regex(std::unique_ptr<const Literal> literal) : literal_(std::move(literal)) {}

Result<Regex, RegexError> Regex::compile(std::string_view pattern, RegexOptions options) {
    if (!engine_ready())
        return fail(RegexError{RegexErrorKind::Invalid, "the regular expression engine did not start"});
    const regex_detail::PatternReading reading = regex_detail::read_pattern(pattern, options.syntax);
    if (reading.has_callout) return fail(RegexError{RegexErrorKind::Invalid, "callouts are not allowed"});
    if (reading.repeat_product > kRegexMaxRepeatProduct) {
        return fail(RegexError{RegexErrorKind::TooComplex, "too many repetitions"});
    }
    const OnigOptionType flags = options.ignore_case ? ONIG_OPTION_IGNORECASE : ONIG_OPTION_NONE;
    const OnigEncoding encoding = options.bytes ? ONIG_ENCODING_ASCII : ONIG_ENCODING_UTF8;
    OnigSyntaxType* syntax = syntax_with_callouts(options.syntax);
    int status = ONIG_NORMAL;
    OnigErrorInfo info{};
    OnigRegex compiled = compile_with(reading.engine_pattern, flags, encoding, syntax, status, info);
    // The engine numbers callouts in the order it reads them: the last one
    // has the number of callouts it saw. Another number means that a callout
    // went where the engine reads text, or that the engine read a callout
    // (or a construct that swallowed one) where the reader saw none: the
    // reader and the engine disagree, and the bounds might not hold.
    const auto* tag = reinterpret_cast<const OnigUChar*>(regex_detail::kLastCalloutTag.data());
    if (compiled &&
        onig_get_callout_num_by_tag(compiled, tag, tag + regex_detail::kLastCalloutTag.size()) == reading.callouts) {
        return Regex(compiled);
    }
    if (compiled) onig_free(compiled);
    // Refused with the engine's own words for the pattern as written; one
    // that it reads otherwise than the reader, or takes only without the
    // callouts, would run unbounded.
    if (OnigRegex plain = compile_with(pattern, flags, encoding, syntax, status, info)) {
        onig_free(plain);
        return fail(RegexError{RegexErrorKind::Unbounded, std::string(kUnreadMessage)});
    }
    return fail(RegexError{RegexErrorKind::Invalid, engine_message(status, &info)});
}

Regex Regex::literal(std::string_view text, bool ignore_case) {
    auto literal = std::make_unique<Literal>();
    if (!ignore_case || !engine_ready()) {
        literal->needle = text;
        return Regex(std::unique_ptr<const Literal>(std::move(literal)));
    }
    literal->folded = true;
    std::string& needle = literal->needle;
    needle.reserve(text.size());
    unsigned char buffer[ONIGENC_MBC_CASE_FOLD_MAXLEN];
    for (const char* p = text.data(); p < text.data() + text.size();) {
        const std::size_t n = fold_char(p, text.data() + text.size(), buffer);
        needle.append(reinterpret_cast<const char*>(buffer), n);
    }
    literal->two_way = factorize(needle);
    return Regex(std::unique_ptr<const Literal>(std::move(literal)));
}

Regex::Regex(Regex&& other) noexcept
    : compiled_(std::exchange(other.compiled_, nullptr)), literal_(std::move(other.literal_)) {}

Regex& Regex::operator=(Regex&& other) noexcept {
    if (this != &other) {
        if (compiled_) onig_free(compiled_);
        compiled_ = std::exchange(other.compiled_, nullptr);
        literal_ = std::move(other.literal_);
    }
    return *this;
}

Regex::~Regex() {
    if (compiled_) onig_free(compiled_);
}

namespace {

enum class Stop : std::uint8_t { None, Work, Attempt, Cancelled };

// Now, on the clock a search's limits count.
std::chrono::nanoseconds clock_now(RegexClock clock) {
    if (clock == RegexClock::Thread) {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
    return Clock::now().time_since_epoch();
}

Clock::time_point deadline_after(std::chrono::nanoseconds span) {
    const Clock::time_point now = Clock::now();
    if (span >= Clock::time_point::max() - now) return Clock::time_point::max();
    return now + std::chrono::duration_cast<Clock::duration>(span);
}

// The processor time of a thread is a system call, not a read of memory as
// the steady clock is: it is read again only once this much time has passed
// since it last was, and counts as unchanged in between.
constexpr auto kThreadClockReadEvery = std::chrono::milliseconds(1);

// What the callouts read and write during one engine call.
struct CallWatch {
    RegexClock clock = RegexClock::Wall;
    // The last reading of the thread's clock, and when it was taken.
    std::chrono::nanoseconds thread_reading{0};
    Clock::time_point thread_read_at;
    std::chrono::nanoseconds started{0};
    std::chrono::nanoseconds allowed{0};      // of the whole search, left
    std::chrono::nanoseconds max_attempt{0};  // of one attempt
    Clock::time_point wall_deadline = Clock::time_point::max();
    const std::atomic<bool>* cancel = nullptr;
    unsigned attempts = 0;
    unsigned inside = 0;  // callouts inside the current attempt
    bool attempt_timed = false;
    std::chrono::nanoseconds attempt_started{0};
    Stop stop = Stop::None;

    // Now on the search's clock, the thread's read at most once a
    // kThreadClockReadEvery.
    std::chrono::nanoseconds now() {
        if (clock == RegexClock::Wall) return clock_now(clock);
        const Clock::time_point wall = Clock::now();
        if (wall - thread_read_at >= kThreadClockReadEvery) {
            thread_reading = clock_now(clock);
            thread_read_at = wall;
        }
        return thread_reading;
    }

    // Whether the system's coarse clock has moved on since it was last
    // looked at here. It is a read of memory, far cheaper than the clocks
    // above, so it is looked at every attempt: an attempt may backtrack for
    // a quarter of a second with no callout inside (a repeat of a class over
    // a long run of letters), and counting attempts alone let sixteen such
    // attempts pass before the clock was read.
    std::int64_t coarse_ms = -1;
    bool coarse_tick() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        const std::int64_t ms = std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
        if (ms == coarse_ms) return false;
        coarse_ms = ms;
        return true;
    }

    bool out_of_work(std::chrono::nanoseconds now) const {
        if (now - started >= allowed) return true;
        return wall_deadline != Clock::time_point::max() && Clock::now() >= wall_deadline;
    }
};

int watch_call(OnigCalloutArgs* args, void* data) {
    auto& watch = *static_cast<CallWatch*>(data);
    if (watch.cancel && watch.cancel->load(std::memory_order_relaxed)) {
        watch.stop = Stop::Cancelled;
        return kStopped;
    }
    if (onig_get_callout_num_by_callout_args(args) == 1) {
        // An attempt starts.
        watch.inside = 0;
        watch.attempt_timed = false;
        if (++watch.attempts % kCallsPerClockRead != 0 && !watch.coarse_tick()) return ONIG_CALLOUT_SUCCESS;
        if (!watch.out_of_work(watch.now())) return ONIG_CALLOUT_SUCCESS;
        watch.stop = Stop::Work;
        return kStopped;
    }
    // Inside an attempt: the attempt's clock starts once it proves long.
    if (++watch.inside < kCalloutsBeforeAttemptClock || watch.inside % kCallsPerClockRead != 0) {
        return ONIG_CALLOUT_SUCCESS;
    }
    const std::chrono::nanoseconds now = watch.now();
    if (!watch.attempt_timed) {
        watch.attempt_started = now;
        watch.attempt_timed = true;
    }
    if (watch.out_of_work(now)) {
        watch.stop = Stop::Work;
        return kStopped;
    }
    if (now - watch.attempt_started >= watch.max_attempt) {
        watch.stop = Stop::Attempt;
        return kStopped;
    }
    return ONIG_CALLOUT_SUCCESS;
}

}  // namespace

struct RegexSearch::Engine {
    OnigRegex regex = nullptr;
    detail::MatchState match;
    CallWatch watch;

    Engine(OnigRegex compiled, const RegexLimits& limits) : regex(compiled), match(limits) {
        // No limit over all start positions: the time bounds the whole.
        onig_set_retry_limit_in_search_of_match_param(match.param, 0);
        onig_set_progress_callout_of_match_param(match.param, watch_call);
        onig_set_callout_user_data_of_match_param(match.param, &watch);
    }
};

// A case-folded literal search: the folding of the text from some point on,
// a stretch at a time, searched for the folded needle. It holds at most the
// needle's length and a stretch; where its characters came from is kept at
// every kFoldMarkStride-th folded byte and found in between by folding
// again.
struct RegexSearch::LiteralScan {
    struct Mark {
        std::size_t char_at = 0;  // the text offset of the character whose folding holds the byte
        std::size_t into = 0;     // the byte's place in that folding
    };
    std::string folded;          // folded bytes from `base` on
    std::vector<Mark> marks;     // of folded bytes 0, stride, 2 * stride, ...
    std::size_t folded_to = 0;   // the text offset folded up to
    std::size_t scan = 0;        // where in `folded` the search goes on
    std::ptrdiff_t memory = -1;  // the needle's prefix known to match at `scan`, less one
    bool started = false;

    // Appends the folding of the character at `at` of `text`; its end.
    std::size_t fold_next(std::string_view text, std::size_t at) {
        const char* p = text.data() + at;
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (folded.size() % kFoldMarkStride == 0) marks.push_back({at, 0});
            folded.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
            return at + 1;
        }
        unsigned char buffer[ONIGENC_MBC_CASE_FOLD_MAXLEN];
        const std::size_t length = fold_char(p, text.data() + text.size(), buffer);
        for (std::size_t k = 0; k < length; ++k) {
            if (folded.size() % kFoldMarkStride == 0) marks.push_back({at, k});
            folded.push_back(static_cast<char>(buffer[k]));
        }
        return static_cast<std::size_t>(p - text.data());
    }

    // The text offset of the character whose folding starts at folded byte
    // `b`; none when `b` lies inside a character's folding.
    std::optional<std::size_t> char_at(std::string_view text, std::size_t b) const {
        if (b == folded.size()) return folded_to;
        const Mark& mark = marks[b / kFoldMarkStride];
        std::size_t fold_start = b / kFoldMarkStride * kFoldMarkStride - mark.into;
        std::size_t at = mark.char_at;
        unsigned char buffer[ONIGENC_MBC_CASE_FOLD_MAXLEN];
        for (;;) {
            if (fold_start == b) return at;
            const char* p = text.data() + at;
            const std::size_t length = fold_char(p, text.data() + text.size(), buffer);
            if (fold_start + length > b) return std::nullopt;
            fold_start += length;
            at = static_cast<std::size_t>(p - text.data());
        }
    }

    // Drops the folded bytes before `scan` that no match can start in any
    // more, whole strides of them so that the marks stay in step.
    void drop_before_scan() {
        const std::size_t strides = scan / kFoldMarkStride;
        folded.erase(0, strides * kFoldMarkStride);
        marks.erase(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(strides));
        scan -= strides * kFoldMarkStride;
    }
};

RegexSearch::RegexSearch(const Regex& regex, std::string_view text, std::size_t from, RegexLimits limits)
    : regex_(&regex),
      text_(text.data() ? text : std::string_view("", 0)),  // never a null pointer for the engine
      at_(char_start(text_, std::min(from, text_.size()))),
      limits_(limits) {
    if (limits_.clock == RegexClock::Thread) {
        thread_started_ = thread_reading_ = clock_now(RegexClock::Thread);
        thread_read_at_ = Clock::now();
    }
    if (regex.engine()) {
        engine_ = std::make_unique<Engine>(regex.engine(), limits);
    } else if (regex.literal_text() && regex.literal_text()->folded) {
        scan_ = std::make_unique<LiteralScan>();
    }
}

RegexSearch::RegexSearch(RegexSearch&&) noexcept = default;
RegexSearch& RegexSearch::operator=(RegexSearch&&) noexcept = default;
RegexSearch::~RegexSearch() = default;

std::chrono::nanoseconds RegexSearch::thread_work() {
    const Clock::time_point wall = Clock::now();
    if (wall - thread_read_at_ >= kThreadClockReadEvery) {
        thread_reading_ = clock_now(RegexClock::Thread);
        thread_read_at_ = wall;
    }
    return thread_reading_ - thread_started_;
}

RegexStep RegexSearch::next() {
    if (done_) return final_;
    RegexStep stop;
    if (stopped(stop)) return finish(std::move(stop));
    if (engine_ || (regex_->literal_text() && !regex_->literal_text()->needle.empty())) {
        const Clock::time_point started = Clock::now();
        RegexStep step = engine_ ? next_engine() : next_literal(started);
        wall_work_ += Clock::now() - started;
        return step;
    }
    at_ = text_.size();
    return finish({RegexStatus::NotFound, at_, at_, {}});
}

bool RegexSearch::stopped(RegexStep& step) {
    if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) {
        step = {RegexStatus::Cancelled, at_, at_, std::string(kCancelledMessage)};
        return true;
    }
    if (work_ >= limits_.max_work || wall_work_ >= limits_.max_wall) {
        step = {RegexStatus::Limit, at_, at_, std::string(kWorkLimitMessage)};
        return true;
    }
    return false;
}

RegexStep RegexSearch::next_engine() {
    const auto* begin = reinterpret_cast<const OnigUChar*>(text_.data());
    const auto* end = begin + text_.size();
    CallWatch& watch = engine_->watch;
    watch = CallWatch{};
    watch.clock = limits_.clock;
    if (limits_.clock == RegexClock::Thread) {
        // The thread's time since the search started, the last reading
        // carried from call to call.
        watch.thread_reading = thread_reading_;
        watch.thread_read_at = thread_read_at_;
        watch.started = thread_started_ + work_;
    } else {
        watch.started = clock_now(limits_.clock);
    }
    watch.allowed = limits_.max_work - work_;
    watch.max_attempt = limits_.max_attempt;
    watch.wall_deadline = deadline_after(limits_.max_wall - wall_work_);
    watch.cancel = limits_.cancel;
    const int found = onig_search_with_param(engine_->regex, begin, end, begin + at_, end, engine_->match.region,
                                             ONIG_OPTION_NONE, engine_->match.param);
    if (limits_.clock == RegexClock::Thread) {
        thread_reading_ = watch.thread_reading;
        thread_read_at_ = watch.thread_read_at;
        work_ = thread_work();
    } else {
        work_ += clock_now(limits_.clock) - watch.started;
    }

    if (found == kStopped) {
        switch (watch.stop) {
            case Stop::Cancelled: return finish({RegexStatus::Cancelled, at_, at_, std::string(kCancelledMessage)});
            case Stop::Attempt: return finish({RegexStatus::Limit, at_, at_, std::string(kAttemptLimitMessage)});
            default: return finish({RegexStatus::Limit, at_, at_, std::string(kWorkLimitMessage)});
        }
    }
    if (found == ONIG_MISMATCH) {
        at_ = text_.size();
        return finish({RegexStatus::NotFound, at_, at_, {}});
    }
    if (found < 0) return finish({RegexStatus::Limit, at_, at_, engine_message(found)});

    const auto match_begin = static_cast<std::size_t>(engine_->match.region->beg[0]);
    const auto match_end = static_cast<std::size_t>(engine_->match.region->end[0]);
    if (match_end > match_begin) {
        at_ = match_end;
    } else if (match_end < text_.size()) {
        // After an empty match the next one starts a character further on.
        at_ = match_end;
        unicode::next_char(text_, at_);
    } else {
        // An empty match at the very end is the last one.
        at_ = text_.size();
        finish({RegexStatus::NotFound, at_, at_, {}});
    }
    return {RegexStatus::Found, match_begin, match_end, {}};
}

RegexStep RegexSearch::next_literal(std::chrono::steady_clock::time_point wall_started) {
    const Regex::Literal& literal = *regex_->literal_text();
    const std::string_view needle = literal.needle;
    const char* base = text_.data();
    const std::size_t n = text_.size();
    const std::chrono::nanoseconds call_started = clock_now(limits_.clock);
    auto account = [&] {
        work_ = limits_.clock == RegexClock::Thread ? thread_work() : work_ + (clock_now(limits_.clock) - call_started);
    };
    // Between stretches: the cancel flag and the time.
    auto check = [&](RegexStep& stop) {
        const std::chrono::nanoseconds spent = work_;
        const std::chrono::nanoseconds wall_spent = wall_work_;
        account();
        wall_work_ += Clock::now() - wall_started;
        const bool ended = stopped(stop);
        work_ = spent;
        wall_work_ = wall_spent;
        return ended;
    };

    if (!literal.folded) {
        while (at_ < n) {
            const std::size_t stretch_end = std::min(n, at_ + kLiteralStretchBytes);
            const std::size_t window_end = std::min(n, stretch_end + needle.size() - 1);
            const void* hit = memmem(base + at_, window_end - at_, needle.data(), needle.size());
            if (hit) {
                const auto begin = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
                at_ = begin + needle.size();
                account();
                return {RegexStatus::Found, begin, at_, {}};
            }
            at_ = stretch_end;
            RegexStep stop;
            if (at_ < n && check(stop)) {
                account();
                return finish(std::move(stop));
            }
        }
        account();
        return finish({RegexStatus::NotFound, n, n, {}});
    }

    // The folded text searched a stretch at a time; a match counts only
    // where it starts and ends on whole characters' foldings.
    LiteralScan& scan = *scan_;
    const std::size_t m = needle.size();
    if (!scan.started) {
        scan.started = true;
        scan.folded_to = at_;
        scan.folded.reserve(std::min(m, n - at_) + 2 * kLiteralStretchBytes);
    }
    for (;;) {
        if (scan.scan >= kLiteralStretchBytes) scan.drop_before_scan();
        const std::size_t stretch_end = std::min(n, scan.folded_to + kLiteralStretchBytes);
        while (scan.folded.size() - scan.scan < m + kLiteralStretchBytes && scan.folded_to < stretch_end) {
            scan.folded_to = scan.fold_next(text_, scan.folded_to);
        }
        // The two-way search over what is folded. An occurrence that does
        // not start and end on whole characters' foldings is passed over as
        // the search passes over any occurrence, so each folded byte is
        // looked at a bounded number of times, whatever the needle.
        const TwoWay& tw = literal.two_way;
        const std::string_view y = scan.folded;
        const auto m_signed = static_cast<std::ptrdiff_t>(m);
        while (scan.scan + m <= y.size()) {
            const char* at = y.data() + scan.scan;
            std::ptrdiff_t i = std::max(tw.ell, scan.memory) + 1;
            while (i < m_signed && needle[static_cast<std::size_t>(i)] == at[i]) ++i;
            if (i < m_signed) {
                scan.scan += static_cast<std::size_t>(i - tw.ell);
                scan.memory = -1;
                continue;
            }
            i = tw.ell;
            while (i > scan.memory && needle[static_cast<std::size_t>(i)] == at[i]) --i;
            const bool occurs = i <= scan.memory;
            const std::size_t begin = scan.scan;
            scan.scan += tw.period;
            scan.memory = tw.periodic ? m_signed - static_cast<std::ptrdiff_t>(tw.period) - 1 : -1;
            if (!occurs) continue;
            const std::optional<std::size_t> from = scan.char_at(text_, begin);
            const std::optional<std::size_t> to = from ? scan.char_at(text_, begin + m) : std::nullopt;
            if (from && to) {
                scan.scan = begin + m;
                scan.memory = -1;
                at_ = *to;
                account();
                return {RegexStatus::Found, *from, *to, {}};
            }
        }
        if (scan.folded_to >= n) break;
        scan.drop_before_scan();
        at_ = scan.folded_to;
        RegexStep stop;
        if (check(stop)) {
            account();
            return finish(std::move(stop));
        }
    }
    at_ = n;
    account();
    return finish({RegexStatus::NotFound, n, n, {}});
}

RegexStep RegexSearch::finish(RegexStep last) {
    done_ = true;
    final_ = std::move(last);
    return final_;
}

RegexStep regex_find(const Regex& regex, std::string_view text, std::size_t from, RegexLimits limits) {
    RegexSearch search(regex, text, from, limits);
    return search.next();
}

}  // namespace tl::core
