#include <algorithm>

#include "tl/app/app_state.hpp"
#include "tl/app/text.hpp"

namespace tl::app {

Tab* AppState::active_tab() {
    return active_ && *active_ < tabs_.size() ? &tabs_[*active_] : nullptr;
}

const Tab* AppState::active_tab() const {
    return active_ && *active_ < tabs_.size() ? &tabs_[*active_] : nullptr;
}

Tab* AppState::find_tab(std::uint64_t id) {
    for (Tab& tab : tabs_) {
        if (tab.id == id) return &tab;
    }
    return nullptr;
}

std::uint64_t AppState::open_tab(ToolKind tool, std::string title, IndentStyle indent, bool sort_keys) {
    Tab tab;
    tab.id = next_tab_id_++;
    tab.tool = tool;
    tab.title = std::move(title);
    tab.indent = indent;
    tab.sort_keys = sort_keys;
    tab.convert_options = default_convert_options(tab.converter_key);
    tabs_.push_back(std::move(tab));
    active_ = tabs_.size() - 1;
    return tabs_.back().id;
}

IndentStyle AppState::opening_indent() const {
    if (const Tab* tab = active_tab()) return tab->indent;
    return indent_from_size(settings_.indent_size);
}

std::uint64_t AppState::open_tool(ToolKind tool) {
    std::string title = tool_title(tool);
    IndentStyle indent = opening_indent();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].tool == tool) {
            active_ = i;
            return tabs_[i].id;
        }
    }
    return open_tab(tool, std::move(title), indent, settings_.sort_keys);
}

std::uint64_t AppState::open_new_parse_tab() {
    return open_tab(ToolKind::Parse, tool_title(ToolKind::Parse), indent_from_size(settings_.indent_size),
                    settings_.sort_keys);
}

void AppState::activate_tab(std::size_t index) {
    if (index < tabs_.size()) active_ = index;
}

void AppState::close_tab(std::size_t index) {
    if (index >= tabs_.size()) return;
    cancel_tab_job(tabs_[index].id);
    tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
    // The closed tab's place goes to the tab that followed it, or to the new
    // last tab; which tab was active before plays no part.
    if (tabs_.empty()) {
        active_.reset();
    } else {
        active_ = std::min(index, tabs_.size() - 1);
    }
}

void AppState::set_tab_input(Tab& tab, std::string text) { set_tab_text(tab, std::move(text), now()); }

void AppState::input_edited(Tab& tab) {
    schedule_validation(tab, now());
    classify_edited_text(tab);
}

std::vector<ToolKind> matching_tools(const AppState& app, ToolGroup group, std::string_view query) {
    std::vector<ToolKind> found;
    for (ToolKind tool : kTools) {
        if (!has_group(tool) || tool_group(tool) != group) continue;
        if (!query.empty() &&
            lowercase_text(app.tr(tool_title_key(tool))).find(query) == std::string::npos &&
            lowercase_text(app.tr(tool_description_key(tool))).find(query) == std::string::npos) {
            continue;
        }
        found.push_back(tool);
    }
    return found;
}

}  // namespace tl::app
