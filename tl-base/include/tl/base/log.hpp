// Structured logging: one text line per event on standard output.
//
// An event has a level, a target named after the module that emits it
// ("tl_platform::history"), a message and named fields. Which events are
// written is decided by a filter read once from the TRAVLO_LOG environment
// variable at start-up:
//
//   TRAVLO_LOG=info                      every target at INFO and above
//   TRAVLO_LOG=warn,tl_platform=debug    the longest matching target prefix wins
//   TRAVLO_LOG=tl_app::jobs              a bare target enables it at every level
//
// A filter that does not parse, or an unset variable, means "info". Colour
// codes are written unless NO_COLOR holds a non-empty value.
//
// Callers check `enabled` before building an event, so a filtered-out event
// costs one comparison; the TL_LOG macro does this.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl::log {

enum class Level : std::uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

std::string_view level_name(Level level);

struct Directive {
    std::string target;  // empty: the default for every target
    Level level = Level::Info;
};

struct Filter {
    std::vector<Directive> directives;  // the default first, then by target

    // The least severe level written for this target.
    Level threshold(std::string_view target) const;
};

// Parses "level", "target", "target=level" directives separated by commas.
// Returns nothing when any directive is malformed.
std::optional<Filter> parse_filter(std::string_view text);

struct Field {
    std::string_view name;
    std::string value;
};

struct Config {
    Filter filter;
    bool color = true;
};

// Reads TRAVLO_LOG and NO_COLOR. Called once at start-up before any event.
void init_from_env();
void init(Config config);

bool enabled(Level level, std::string_view target);

// Formats one event as a line (without the trailing LF).
std::string format_line(Level level, std::string_view target, std::string_view message,
                        std::initializer_list<Field> fields, bool color);

void emit(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields = {});

}  // namespace tl::log

// TL_LOG(Warn, "tl_platform::config", "读取设置失败", {{"error", text}})
#define TL_LOG(LEVEL, TARGET, ...)                                         \
    do {                                                                   \
        if (::tl::log::enabled(::tl::log::Level::LEVEL, TARGET))           \
            ::tl::log::emit(::tl::log::Level::LEVEL, TARGET, __VA_ARGS__); \
    } while (0)
