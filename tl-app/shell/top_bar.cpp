#include "shell/top_bar.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "pages/dispatch.hpp"
#include "shell/menus.hpp"
#include "theme/icons.hpp"
#include "tl/app/app/command_labels.hpp"
#include "tl/app/shell/shell_layout.hpp"
#include "tl/app/shell/tab_strip.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/menus.hpp"
#include "widgets/strong_label.hpp"
#include "widgets/text_field.hpp"
#include "widgets/user_text_items.hpp"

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
// How narrow the search field and the compact tool menu's face may get in a
// cramped bar, in ems of the bar's text: a word of a query, a few
// characters of a title.
constexpr float kSearchMinEms = 7.0f;
constexpr float kToolMenuMinEms = 3.0f;

constexpr const char* kToolMenuId = "##tl-tool-menu";
constexpr const char* kRecentFilesId = "##tl-recent-files";

// A command button of the main menu: a command of the model's table, shown
// with its icon and its name from the table. A window's button only opens
// its window (the command toggles it); the others run the command.
struct MenuButton {
    Command command;
    theme::Icon icon;
    bool ShellFlags::*opens = nullptr;
};

// Left to right after the theme and language buttons; the recent-files
// drop-down stands between the file buttons and the window buttons.
constexpr std::array<MenuButton, 3> kFileButtons = {{
    {.command = Command::Open, .icon = theme::Icon::Open},
    {.command = Command::Save, .icon = theme::Icon::Save},
    {.command = Command::SaveAs, .icon = theme::Icon::SaveAs},
}};
constexpr std::array<MenuButton, 3> kWindowButtons = {{
    {.command = Command::Settings, .icon = theme::Icon::Settings, .opens = &ShellFlags::settings_open},
    {.command = Command::About, .icon = theme::Icon::Info, .opens = &ShellFlags::about_open},
    {.command = Command::Shortcuts, .icon = theme::Icon::Shortcuts, .opens = &ShellFlags::shortcuts_open},
}};

void compact_tool_menu(AppState& app, widgets::UiContext& ui, float width) {
    const Tab* active = app.tabs.active();
    const std::string face = active ? tab_title_label(*active) : std::string();
    std::optional<ToolKind> chosen;
    ImGui::SetNextItemWidth(width);
    if (widgets::begin_combo(kToolMenuId, "")) {
        tool_menu_ui(app, ui, chosen);
        widgets::end_combo();
    }
    // The face is the tab's title, a user text.
    widgets::combo_face(face);
    if (chosen) app.open_tool(*chosen);
}

std::string command_label(const AppState& app, const MenuButton& button) {
    return app.texts.tr(command_label_key(button.command));
}

std::string command_face(const AppState& app, const MenuButton& button, bool labels) {
    return labels ? theme::icon_label_text(button.icon, command_label(app, button)) : theme::icon_text(button.icon);
}

std::string recent_label(const AppState& app) { return app.texts.tr("desktop.files.recent"); }

std::string recent_face(const AppState& app, bool label) {
    return label ? theme::icon_label_text(theme::Icon::RecentFiles, recent_label(app))
                 : theme::icon_text(theme::Icon::RecentFiles);
}

// The drop-down: its face and the arrow beside it; with the label at least
// the usual width.
float recent_width(const AppState& app, bool label) {
    const float needed = widgets::button_width(recent_face(app, label)) + ImGui::GetFrameHeight();
    return label ? std::max(kRecentFilesWidth, needed) : needed;
}

// The width of the main menu's row with these faces.
float main_menu_width(const AppState& app, const TopBarFit& fit) {
    std::vector<float> widths = {widgets::button_width(theme_menu_button_text(app, !fit.menu_labels)),
                                 widgets::button_width(locale_menu_button_text(app, !fit.menu_labels)),
                                 recent_width(app, fit.recent_label)};
    for (const auto* buttons : {&kFileButtons, &kWindowButtons}) {
        for (const MenuButton& button : *buttons) {
            widths.push_back(widgets::button_width(command_face(app, button, fit.command_labels)));
        }
    }
    float total = 0;
    for (float w : widths) total += w;
    return total + ImGui::GetStyle().ItemSpacing.x * static_cast<float>(widths.size() - 1);
}

// The whole row with these faces: title and separator, compact tool menu,
// search field, main menu, each an item spacing apart.
float top_bar_width(const AppState& app, const TopBarFit& fit) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float total = 0;
    // The separator's line takes a pixel, give or take the half pixel it
    // moves to lie on whole pixels.
    if (fit.title) total += widgets::strong_text_width(app.texts.tr("app.title"), kTitleEm) + spacing + 2.0f + spacing;
    if (fit.tool_menu > 0) total += fit.tool_menu + spacing;
    return total + fit.search + spacing + main_menu_width(app, fit);
}

}  // namespace

TopBarFit fit_top_bar(const AppState& app, float width, float available) {
    TopBarFit fit;
    fit.search = kSearchWidth;
    if (!is_wide_layout(width)) fit.tool_menu = kToolMenuWidth;
    const auto over = [&] { return top_bar_width(app, fit) - available; };
    if (over() <= 0) return fit;
    fit.command_labels = false;
    if (over() <= 0) return fit;
    fit.recent_label = false;
    if (over() <= 0) return fit;
    const float em = ImGui::GetFontSize();
    fit.search = std::max(kSearchMinEms * em, fit.search - over());
    if (over() <= 0) return fit;
    if (fit.tool_menu > 0) {
        fit.tool_menu = std::max(kToolMenuMinEms * em + ImGui::GetFrameHeight(), fit.tool_menu - over());
        if (over() <= 0) return fit;
    }
    fit.title = false;
    if (over() <= 0) return fit;
    fit.menu_labels = false;
    return fit;
}

void top_bar_ui(AppState& app, widgets::UiContext& ui, float width) {
    const TopBarFit fit = fit_top_bar(app, width, ImGui::GetContentRegionAvail().x);
    ImGui::AlignTextToFramePadding();
    if (fit.title) {
        widgets::label_strong(app.texts.tr("app.title"), kTitleEm);
        widgets::vertical_separator();
    }
    if (fit.tool_menu > 0) {
        compact_tool_menu(app, ui, fit.tool_menu);
        ImGui::SameLine();
    }
    const std::string hint = app.texts.tr("layout.searchPlaceholder");
    widgets::single_line_field(ui, "tl-tool-search", app.shell.tool_filter, {.width = fit.search, .hint = hint});
    ImGui::SameLine();
    main_menu_ui(app, ui, fit);
}

void main_menu_ui(AppState& app, widgets::UiContext& ui, const TopBarFit& fit) {
    // Measured first, then drawn left to right from where they must start.
    widgets::align_right(main_menu_width(app, fit));

    theme_menu_button(app, ui, !fit.menu_labels);
    ImGui::SameLine();
    locale_menu_button(app, ui, !fit.menu_labels);
    ImGui::SameLine();
    // A button without its label shows the label as its tooltip. Save
    // writes to the tab's file, or asks for one like save as; a window's
    // button only opens it, its close control or the command closes it.
    auto buttons = [&](const std::array<MenuButton, 3>& row) {
        for (const MenuButton& b : row) {
            const std::string face = command_face(app, b, fit.command_labels);
            const bool clicked = widgets::button(face.c_str());
            if (!fit.command_labels) widgets::tooltip_for_last_item(command_label(app, b));
            ImGui::SameLine();
            if (!clicked) continue;
            if (b.opens != nullptr) {
                app.shell.*b.opens = true;
            } else {
                execute_command(app, b.command);
            }
        }
    };
    buttons(kFileButtons);

    // Opening a file reorders the list: the popup draws from a copy and the
    // file opens after it.
    const std::vector<std::string> paths = app.prefs.settings().recent_files;
    std::optional<std::string> chosen;
    const std::string face = recent_face(app, fit.recent_label);
    ImGui::SetNextItemWidth(recent_width(app, fit.recent_label));
    if (widgets::begin_combo(kRecentFilesId, face.c_str())) {
        recent_files_menu_ui(paths, app, ui, chosen);
        widgets::end_combo();
    } else if (!fit.recent_label) {
        widgets::tooltip_for_last_item(recent_label(app));
    }
    if (chosen) app.open_path(std::filesystem::path(*chosen));
    ImGui::SameLine();

    buttons(kWindowButtons);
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
