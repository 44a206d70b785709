/*
 * Draws the about window: title, version and runtime lines, then a scrolling child with each help
 * topic's heading and paragraphs from the translation catalogue.
 */
#include "shell/about_window.hpp"

#include <imgui.h>

#include <string>

#include "widgets/layout.hpp"
#include "widgets/strong_label.hpp"

namespace tl::app::shell {

void about_window_ui(const Texts& texts) {
    widgets::label_strong(texts.tr("app.title"));
    widgets::label(texts.tr("desktop.about.version", {{"version", std::string(kVersion)}}));
    widgets::label(texts.tr("desktop.about.runtime"));
    widgets::separator();
    // EndChild runs whether or not BeginChild returned true, as the toolkit requires.
    if (ImGui::BeginChild("tl-about-help", ImVec2(0.0f, 0.0f), false)) about_help_ui(texts);
    ImGui::EndChild();
}

void about_help_ui(const Texts& texts) {
    for (std::string_view topic : kHelpTopics) {
        const std::string prefix = "content." + std::string(topic);
        const std::string heading = texts.tr(prefix + ".heading");
        if (!heading.empty()) widgets::label_strong(heading);
        for (const std::string& paragraph : i18n::translate_list(texts.catalogue(), prefix + ".paragraphs")) {
            // Wrapped, so long help text follows the child's width.
            widgets::label_wrapped(paragraph);
        }
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
    }
}

}  // namespace tl::app::shell
