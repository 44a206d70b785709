/*
 * Filters and writes log lines for the whole process. A text filter such as
 * "warn,tl_platform=debug" is parsed into directives, and Filter::threshold picks for a target the
 * level of the longest matching target directive, or else the bare default. enabled() compares a
 * message's level with that threshold, and emit() formats a timestamped line and writes it to
 * stdout under a mutex. All of these read one process-wide Subscriber, which init() or
 * init_from_env() should fill before other threads log, since reads take no lock.
 */
#include "tl/base/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace tl::log {
namespace {

// The process-wide subscriber. Written once by init() before other threads
// start, read by every emitting thread afterwards.
struct Subscriber {
    // Until init() runs, every target gets the Info threshold and colour output is on.
    Config config{Filter{{Directive{"", Level::Info}}}, true};
    std::mutex write_mutex;
};

// A function-local static, built on first use, so emitting before init() still finds the Info
// default.
Subscriber& subscriber() {
    static Subscriber instance;
    return instance;
}

std::optional<Level> parse_level(std::string_view text) {
    std::string lower;
    // ASCII-only lowercasing, so "WARN" and "Warn" parse like "warn"; "trace" has no level of its
    // own and folds into Debug.
    for (char c : text) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    if (lower == "trace" || lower == "debug") return Level::Debug;
    if (lower == "info") return Level::Info;
    if (lower == "warn" || lower == "warning") return Level::Warn;
    if (lower == "error") return Level::Error;
    if (lower == "off") return Level::Off;
    return std::nullopt;
}

bool is_target_text(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Only letters, digits, '_', ':' and '-' may name a target, so an empty or spaced name
        // such as "a b" is rejected and parse_filter fails.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
               c == '-';
    });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A target matches a directive when it equals it or continues it with "::".
bool target_matches(std::string_view target, std::string_view prefix) {
    if (target.substr(0, prefix.size()) != prefix) return false;
    // The boundary check keeps "tl_app" from matching "tl_application": the prefix agrees, but the
    // next two bytes are "li", not "::".
    return target.size() == prefix.size() || target.substr(prefix.size(), 2) == "::";
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Debug: return "DEBUG";
        case Level::Info: return "INFO";
        case Level::Warn: return "WARN";
        case Level::Error: return "ERROR";
        case Level::Off: return "OFF";
    }
    // Reached only for a value outside the named levels.
    return "INFO";
}

Level Filter::threshold(std::string_view target) const {
    // Starting at Off means a filter with no directives silences every target.
    Level level = Level::Off;
    std::size_t best = 0;
    bool matched = false;
    for (const Directive& d : directives) {
        if (d.target.empty()) {
            // A bare level sets the default only while no target has matched, so no bare level,
            // earlier or later, overrides a target match; among bare levels the last one wins.
            if (!matched) level = d.level;
            continue;
        }
        // The longest prefix wins, and with ">=" a later directive of equal length replaces an
        // earlier one. Example: "tl_platform=error,tl_platform::history=debug" for
        // "tl_platform::history" passes through the inserted Off default, then Error at length 11,
        // then Debug at length 20.
        if (target_matches(target, d.target) && (!matched || d.target.size() >= best)) {
            best = d.target.size();
            level = d.level;
            matched = true;
        }
    }
    return level;
}

std::optional<Filter> parse_filter(std::string_view text) {
    Filter filter;
    bool any = false;
    // Splits on commas and skips empty entries, as in "a,,b"; a list made only of them, such as ""
    // or ",,", sets no directive and is rejected below.
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view part = trim(text.substr(0, comma));
        if (!part.empty()) {
            std::size_t eq = part.find('=');
            // Without '=', an entry is either a bare level, which becomes the default for all
            // targets, or a bare target, which is enabled down to Debug.
            if (eq == std::string_view::npos) {
                if (auto level = parse_level(part)) {
                    filter.directives.push_back({"", *level});
                } else if (is_target_text(part)) {
                    filter.directives.push_back({std::string(part), Level::Debug});
                } else {
                    return std::nullopt;
                }
            } else {
                std::string_view target = trim(part.substr(0, eq));
                auto level = parse_level(trim(part.substr(eq + 1)));
                // Both sides must be valid: "tl_app=loud" fails on the level and "=info" on the
                // target, and one bad entry rejects the whole filter.
                if (!level || !is_target_text(target)) return std::nullopt;
                filter.directives.push_back({std::string(target), *level});
            }
            any = true;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (!any) return std::nullopt;
    // A list that names only targets asks for exactly those; everything else
    // stays silent unless a bare level gives a default.
    bool has_default = std::any_of(filter.directives.begin(), filter.directives.end(),
                                   [](const Directive& d) { return d.target.empty(); });
    // Example: "tl_app::jobs" becomes {"" Off, tl_app::jobs Debug}, so target "tl_app" gets Off.
    if (!has_default) filter.directives.insert(filter.directives.begin(), Directive{"", Level::Off});
    return filter;
}

void init(Config config) { subscriber().config = std::move(config); }

void init_from_env() {
    Config config;
    config.filter = Filter{{Directive{"", Level::Info}}};
    // A malformed TRAVLO_LOG is ignored and the Info default is kept, with no message about it.
    if (const char* value = std::getenv("TRAVLO_LOG")) {
        if (auto parsed = parse_filter(value)) config.filter = std::move(*parsed);
    }
    const char* no_color = std::getenv("NO_COLOR");
    // Colour is dropped only when NO_COLOR is set to a non-empty value; a set but empty NO_COLOR
    // keeps it.
    config.color = !(no_color && *no_color);
    init(std::move(config));
}

bool enabled(Level level, std::string_view target) {
    Level threshold = subscriber().config.filter.threshold(target);
    // An Off threshold disables every level, Error included; otherwise a message passes at or
    // above the threshold.
    return threshold != Level::Off && level >= threshold;
}

std::string format_line(Level level, std::string_view target, std::string_view message,
                        std::initializer_list<Field> fields, bool color) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Only the microseconds within the current second, printed after the seconds of the UTC time.
    auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros));

    std::string line;
    line.reserve(96 + message.size());
    const char* level_color = "";
    switch (level) {
        case Level::Debug: level_color = "\x1b[34m"; break;
        case Level::Info: level_color = "\x1b[32m"; break;
        case Level::Warn: level_color = "\x1b[33m"; break;
        default: level_color = "\x1b[31m"; break;
    }
    // The level name is right-aligned to five columns, so "INFO" and "WARN" line up with "ERROR"
    // and plain output has two spaces before WARN. In colour, each part is wrapped in an escape
    // that ends in a reset.
    if (color)
        fmt::format_to(std::back_inserter(line), "\x1b[2m{}\x1b[0m {}{:>5}\x1b[0m \x1b[2m{}:\x1b[0m {}", stamp,
                       level_color, level_name(level), target, message);
    else fmt::format_to(std::back_inserter(line), "{} {:>5} {}: {}", stamp, level_name(level), target, message);
    for (const Field& f : fields) {
        if (color) fmt::format_to(std::back_inserter(line), " \x1b[3m{}\x1b[0m={}", f.name, f.value);
        else fmt::format_to(std::back_inserter(line), " {}={}", f.name, f.value);
    }
    return line;
}

void emit(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields) {
    Subscriber& sub = subscriber();
    // Formatting happens before the lock is taken, so threads only wait on each other for the
    // write. The lock keeps whole lines from interleaving, and the flush pushes each line out at
    // once.
    std::string line = format_line(level, target, message, fields, sub.config.color);
    line.push_back('\n');
    std::lock_guard lock(sub.write_mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace tl::log
