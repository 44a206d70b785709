#include "tl/core/regex.hpp"

#include <oniguruma.h>

#include <algorithm>
#include <new>

#include "tl/base/unicode.hpp"

namespace tl::core {

namespace {

using Clock = std::chrono::steady_clock;

// Every compiled pattern starts with an empty callout, which the engine runs
// at the start of each attempt (each start position its optimiser did not
// skip). It reads the clock every few attempts and stops the engine when the
// call's time is spent; the next call goes on from the attempt it stopped at,
// so pausing never changes which matches are found.
constexpr std::string_view kAttemptCallout = "(?{})";
constexpr int kStopped = -9999;  // the callout's answer that ends an engine call
constexpr unsigned kAttemptsPerClockRead = 16;

constexpr std::string_view kWorkLimitMessage = "search work limit exceeded";

bool engine_ready() {
    // The engine's one-time set-up of its encoding tables.
    static const bool ready = [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_UTF8};
        return onig_initialize(encodings, 1) == ONIG_NORMAL;
    }();
    return ready;
}

// The syntaxes with callouts of contents, "(?{...})", added. Users' patterns
// are first compiled without them, so they cannot write callouts themselves.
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

OnigSyntaxType* plain_syntax(RegexSyntax syntax) {
    return syntax == RegexSyntax::Perl ? ONIG_SYNTAX_PERL_NG : ONIG_SYNTAX_RUBY;
}

std::string engine_message(int code, OnigErrorInfo* info = nullptr) {
    OnigUChar text[ONIG_MAX_ERROR_MESSAGE_LEN];
    const int length = info ? onig_error_code_to_str(text, code, info) : onig_error_code_to_str(text, code);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(std::max(length, 0)));
}

OnigRegex compile_with(std::string_view pattern, OnigOptionType flags, OnigSyntaxType* syntax, int& status,
                       OnigErrorInfo& info) {
    const auto* begin = reinterpret_cast<const OnigUChar*>(pattern.data());
    OnigRegex compiled = nullptr;
    status = onig_new(&compiled, begin, begin + pattern.size(), flags, ONIG_ENCODING_UTF8, syntax, &info);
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

}  // namespace

Result<Regex, RegexError> Regex::compile(std::string_view pattern, RegexOptions options) {
    if (!engine_ready()) return fail(RegexError{RegexErrorKind::Invalid, "the regular expression engine did not start"});
    if (regex_repeat_product(pattern) > kRegexMaxRepeatProduct) {
        return fail(RegexError{RegexErrorKind::TooComplex, "too many repetitions"});
    }
    const OnigOptionType flags = options.ignore_case ? ONIG_OPTION_IGNORECASE : ONIG_OPTION_NONE;
    int status = ONIG_NORMAL;
    OnigErrorInfo info{};
    OnigRegex plain = compile_with(pattern, flags, plain_syntax(options.syntax), status, info);
    if (!plain) return fail(RegexError{RegexErrorKind::Invalid, engine_message(status, &info)});
    onig_free(plain);
    std::string counted(kAttemptCallout);
    counted += pattern;
    OnigRegex compiled = compile_with(counted, flags, syntax_with_callouts(options.syntax), status, info);
    if (!compiled) return fail(RegexError{RegexErrorKind::Invalid, engine_message(status, &info)});
    return Regex(compiled);
}

Regex::Regex(Regex&& other) noexcept : compiled_(std::exchange(other.compiled_, nullptr)) {}

Regex& Regex::operator=(Regex&& other) noexcept {
    if (this != &other) {
        if (compiled_) onig_free(compiled_);
        compiled_ = std::exchange(other.compiled_, nullptr);
    }
    return *this;
}

Regex::~Regex() {
    if (compiled_) onig_free(compiled_);
}

// What the attempt callout reads and writes during one engine call.
struct CallWatch {
    const OnigUChar* text = nullptr;
    Clock::time_point started;
    std::chrono::nanoseconds allowed{0};
    unsigned attempts = 0;
    std::size_t stopped_at = 0;  // the attempt the callout refused
};

int watch_attempt(OnigCalloutArgs* args, void* data) {
    auto& watch = *static_cast<CallWatch*>(data);
    // The first attempt of a call always runs, so every call makes progress.
    if (++watch.attempts % kAttemptsPerClockRead != 0) return ONIG_CALLOUT_SUCCESS;
    if (Clock::now() - watch.started < watch.allowed) return ONIG_CALLOUT_SUCCESS;
    watch.stopped_at = static_cast<std::size_t>(onig_get_current_by_callout_args(args) - watch.text);
    return kStopped;
}

struct RegexSearch::Engine {
    OnigRegex regex = nullptr;
    OnigRegion* region = nullptr;
    OnigMatchParam* param = nullptr;
    CallWatch watch;

    Engine(OnigRegex compiled, const RegexLimits& limits) : regex(compiled) {
        region = onig_region_new();
        param = onig_new_match_param();
        if (!region || !param) {
            release();
            throw std::bad_alloc();
        }
        onig_initialize_match_param(param);
        onig_set_retry_limit_in_match_of_match_param(param, limits.retries_per_position);
        // No limit over all start positions: it would depend on how the
        // search was cut into calls. The running time bounds the whole.
        onig_set_retry_limit_in_search_of_match_param(param, 0);
        onig_set_match_stack_limit_size_of_match_param(param, limits.stack_entries);
        onig_set_progress_callout_of_match_param(param, watch_attempt);
        onig_set_callout_user_data_of_match_param(param, &watch);
    }
    ~Engine() { release(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void release() {
        if (region) onig_region_free(region, 1);
        if (param) onig_free_match_param(param);
        region = nullptr;
        param = nullptr;
    }
};

RegexSearch::RegexSearch(const Regex& regex, std::string_view text, std::size_t from, RegexLimits limits)
    : engine_(std::make_unique<Engine>(regex.engine(), limits)),
      text_(text.data() ? text : std::string_view("", 0)),  // never a null pointer for the engine
      at_(char_start(text_, std::min(from, text_.size()))),
      limits_(limits) {}

RegexSearch::RegexSearch(RegexSearch&&) noexcept = default;
RegexSearch& RegexSearch::operator=(RegexSearch&&) noexcept = default;
RegexSearch::~RegexSearch() = default;

RegexStep RegexSearch::next(std::chrono::nanoseconds pause_after) {
    if (done_) return final_;
    if (work_ >= limits_.max_work) return finish({RegexStatus::Limit, at_, at_, std::string(kWorkLimitMessage)});
    const auto* begin = reinterpret_cast<const OnigUChar*>(text_.data());
    const auto* end = begin + text_.size();
    const auto left = limits_.max_work - work_;
    const bool pausing = pause_after < left;
    CallWatch& watch = engine_->watch;
    watch = {begin, Clock::now(), pausing ? pause_after : left, 0, at_};
    const int found = onig_search_with_param(engine_->regex, begin, end, begin + at_, end, engine_->region,
                                             ONIG_OPTION_NONE, engine_->param);
    work_ += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - watch.started);

    if (found == kStopped) {
        at_ = watch.stopped_at;
        if (pausing) return {RegexStatus::Paused, at_, at_, {}};
        return finish({RegexStatus::Limit, at_, at_, std::string(kWorkLimitMessage)});
    }
    if (found == ONIG_MISMATCH) {
        at_ = text_.size();
        return finish({RegexStatus::NotFound, at_, at_, {}});
    }
    if (found < 0) return finish({RegexStatus::Limit, at_, at_, engine_message(found)});

    const auto match_begin = static_cast<std::size_t>(engine_->region->beg[0]);
    const auto match_end = static_cast<std::size_t>(engine_->region->end[0]);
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
