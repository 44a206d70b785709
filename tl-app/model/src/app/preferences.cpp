/*
 * Holds the settings together with the theme and font scale read from them; each setter updates
 * both, snapping the font scale to a step first.
 */
#include "tl/app/app/preferences.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "tl/app/app/font_scale.hpp"

namespace tl::app {

using platform::Settings;

Preferences::Preferences(Settings settings)
    : settings_(std::move(settings)),
      theme_(theme_choice_from_text(settings_.theme)),
      font_scale_(snap_font_scale(settings_.font_scale)) {}

void Preferences::set_theme(ThemeChoice choice) {
    theme_ = choice;
    settings_.theme = std::string(theme_text(choice));
}

void Preferences::set_font_scale(float scale) {
    font_scale_ = snap_font_scale(scale);
    settings_.font_scale = font_scale_;
}

void Preferences::remember_recent_file(std::string path) {
    auto& recent = settings_.recent_files;
    // A path already listed moves to the front instead of appearing twice; the list is cut to
    // max_recent_files, at least one.
    std::erase(recent, path);
    recent.insert(recent.begin(), std::move(path));
    std::size_t limit = static_cast<std::size_t>(std::max<std::uint64_t>(settings_.max_recent_files, 1));
    if (recent.size() > limit) recent.resize(limit);
}

}  // namespace tl::app
