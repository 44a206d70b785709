// What the user chose and the settings file keeps: the settings as loaded,
// the theme choice and the interface zoom. Changes are made here; writing
// them out is the caller's step.
#pragma once

#include <string>

#include "tl/app/app/theme_choice.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {

class Preferences {
public:
    // The theme choice read from the settings text, the font scale snapped
    // to a step (the settings keep the loaded value until it changes).
    explicit Preferences(platform::Settings settings);

    const platform::Settings& settings() const { return settings_; }
    // Change a setting here, then write the settings.
    platform::Settings& settings_mut() { return settings_; }

    ThemeChoice theme() const { return theme_; }
    float font_scale() const { return font_scale_; }
    // Stores the choice and its settings text.
    void set_theme(ThemeChoice choice);
    // Snaps the scale to a step and stores it in both places.
    void set_font_scale(float scale);
    // Puts a path text at the front of the recent files (once), keeping at
    // most max(maxRecentFiles, 1) of them.
    void remember_recent_file(std::string path);

private:
    platform::Settings settings_;
    ThemeChoice theme_ = ThemeChoice::System;
    float font_scale_ = 1.0f;
};

}  // namespace tl::app
