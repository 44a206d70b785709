#include "shell/top_bar.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "shell/menus.hpp"
#include "pages/dispatch.hpp"
#include "theme/icons.hpp"
#include "tl/app/shell_layout.hpp"
#include "tl/app/tab_strip.hpp"
#include "widgets/layout.hpp"
#include "widgets/strong_label.hpp"
#include "widgets/text_field.hpp"
#include "widgets/user_text_items.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/menus.hpp"

namespace tl::app::shell {

namespace {

// The product title's em, in points.
constexpr float kTitleEm = 15.0f;
constexpr float kSearchWidth = 180.0f;
// The recent-files drop-down: at least this wide, wider when its face
// needs it (large text).
constexpr float kRecentFilesWidth = 140.0f;
// The compact tool menu's width: room for a tool title.
constexpr float kToolMenuWidth = 120.0f;

constexpr const char* kToolMenuId = "##tl-tool-menu";
constexpr const char* kRecentFilesId = "##tl-recent-files";

struct MenuButton {
    theme::Icon icon;
    std::string label;
    std::string face = {};
};

void compact_tool_menu(AppState& app, widgets::UiContext& ui) {
    const Tab* active = app.tabs.active();
    const std::string face = active ? tab_title_label(*active) : std::string();
    std::optional<ToolKind> chosen;
    ImGui::SetNextItemWidth(kToolMenuWidth);
    if (widgets::begin_combo(kToolMenuId, "")) {
        tool_menu_ui(app, ui, chosen);
        widgets::end_combo();
    }
    // The face is the tab's title, a user text.
    widgets::combo_face(face);
    if (chosen) app.open_tool(*chosen);
}

}  // namespace

void top_bar_ui(AppState& app, widgets::UiContext& ui, float width) {
    ImGui::AlignTextToFramePadding();
    widgets::label_strong(app.texts.tr("app.title"), kTitleEm);
    widgets::vertical_separator();
    if (!is_wide_layout(width)) {
        compact_tool_menu(app, ui);
        ImGui::SameLine();
    }
    const std::string hint = app.texts.tr("layout.searchPlaceholder");
    widgets::single_line_field(ui, "tl-tool-search", app.shell.tool_filter, {.width = kSearchWidth, .hint = hint});
    ImGui::SameLine();
    main_menu_ui(app, ui);
}

void main_menu_ui(AppState& app, widgets::UiContext& ui) {
    const std::string theme_text = theme_menu_button_text(app);
    const std::string locale_text = locale_menu_button_text(app);
    const std::string recent = theme::icon_label_text(theme::Icon::RecentFiles, app.texts.tr("desktop.files.recent"));
    MenuButton buttons[] = {
        {theme::Icon::Open, app.texts.tr("desktop.commands.open")},
        {theme::Icon::Save, app.texts.tr("desktop.commands.save")},
        {theme::Icon::SaveAs, app.texts.tr("desktop.commands.saveAs")},
        {theme::Icon::Settings, app.texts.tr("desktop.settings.title")},
        {theme::Icon::Info, app.texts.tr("desktop.about.title")},
        {theme::Icon::Shortcuts, app.texts.tr("desktop.commands.shortcuts")},
    };
    const float recent_width =
        std::max(kRecentFilesWidth, widgets::button_width(recent) + ImGui::GetFrameHeight());
    // Measured first, then drawn left to right from where they must start.
    // When the labelled row does not fit (a large font size in a narrow
    // window), the command buttons show their icons alone, with the label as
    // tooltip, rather than running off the window's edge.
    auto row = [&](bool compact) {
        float width = widgets::row_width({widgets::button_width(theme_text), widgets::button_width(locale_text),
                                          recent_width});
        for (MenuButton& button : buttons) {
            button.face = compact ? theme::icon_text(button.icon) : theme::icon_label_text(button.icon, button.label);
            width += ImGui::GetStyle().ItemSpacing.x + widgets::button_width(button.face);
        }
        return width;
    };
    float width = row(false);
    const bool compact = width > ImGui::GetContentRegionAvail().x;
    if (compact) width = row(true);
    widgets::align_right(width);

    theme_menu_button(app, ui);
    ImGui::SameLine();
    locale_menu_button(app, ui);
    ImGui::SameLine();
    auto button = [&](const MenuButton& b) {
        const bool clicked = widgets::button(b.face.c_str());
        if (compact) widgets::tooltip_for_last_item(b.label);
        ImGui::SameLine();
        return clicked;
    };
    if (button(buttons[0])) execute_command(app, Command::Open);
    // Saves to the tab's file, or asks for one like save as.
    if (button(buttons[1])) execute_command(app, Command::Save);
    if (button(buttons[2])) execute_command(app, Command::SaveAs);

    // Opening a file reorders the list: the popup draws from a copy and the
    // file opens after it.
    const std::vector<std::string> paths = app.prefs.settings().recent_files;
    std::optional<std::string> chosen;
    ImGui::SetNextItemWidth(recent_width);
    if (widgets::begin_combo(kRecentFilesId, recent.c_str())) {
        recent_files_menu_ui(paths, app, ui, chosen);
        widgets::end_combo();
    }
    if (chosen) app.open_path(std::filesystem::path(*chosen));
    ImGui::SameLine();

    // These only open their window; its close control or the command closes it.
    if (button(buttons[3])) app.shell.settings_open = true;
    if (button(buttons[4])) app.shell.about_open = true;
    if (button(buttons[5])) app.shell.shortcuts_open = true;
    ImGui::NewLine();
}

void tool_menu_ui(const AppState& app, widgets::UiContext& ui, std::optional<ToolKind>& chosen) {
    const Tab* active = app.tabs.active();
    std::array<std::string, kTools.size()> texts;
    std::array<widgets::MenuEntry, kTools.size()> entries;
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const ToolKind tool = kTools[i];
        texts[i] = theme::icon_label_text(pages::tool_icon(tool), app.texts.tr(tool_title_key(tool)));
        entries[i] = {.text = texts[i], .selected = active != nullptr && active->tool == tool};
    }
    if (const std::optional<std::size_t> entry = widgets::menu_entries(ui, entries)) chosen = kTools[*entry];
}

void recent_files_menu_ui(const std::vector<std::string>& paths, const AppState& app, widgets::UiContext& ui,
                          std::optional<std::string>& chosen) {
    if (paths.empty()) {
        widgets::label_weak(app.texts.tr("desktop.files.recentEmpty"));
        return;
    }
    // Two paths may share a file name: the entries differ by position. A
    // name too long for the window keeps its start and its end.
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const std::string& path : paths) names.push_back(display_file_name(std::filesystem::path(path)));
    std::vector<widgets::MenuEntry> entries;
    entries.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        entries.push_back({.text = names[i], .tooltip = paths[i], .cut = widgets::TextCut::Middle});
    }
    if (const std::optional<std::size_t> entry = widgets::menu_entries(ui, entries)) chosen = paths[*entry];
}

}  // namespace tl::app::shell
