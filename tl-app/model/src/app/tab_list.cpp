/*
 * Keeps the tabs in order with an optional active index. open always activates the new tab, and
 * ids come from a counter that this class only increments. remove keeps the index in range and
 * clears it when the last tab goes; active() still checks bounds.
 */
#include "tl/app/app/tab_list.hpp"

#include <algorithm>
#include <utility>

#include "tl/app/state/converter_choice.hpp"

namespace tl::app {

using core::IndentStyle;

Tab* TabList::active() { return active_ && *active_ < tabs_.size() ? &tabs_[*active_] : nullptr; }

const Tab* TabList::active() const { return active_ && *active_ < tabs_.size() ? &tabs_[*active_] : nullptr; }

Tab* TabList::find(std::uint64_t id) {
    for (Tab& tab : tabs_) {
        if (tab.id == id) return &tab;
    }
    return nullptr;
}

std::uint64_t TabList::open(ToolKind tool, std::string title, IndentStyle indent, bool sort_keys) {
    Tab tab;
    tab.id = next_id_++;
    tab.tool = tool;
    tab.title = std::move(title);
    tab.indent = indent;
    tab.sort_keys = sort_keys;
    tab.convert_options = default_convert_options(tab.converter_key);
    tabs_.push_back(std::move(tab));
    active_ = tabs_.size() - 1;
    return tabs_.back().id;
}

void TabList::activate(std::size_t index) {
    if (index < tabs_.size()) active_ = index;
}

// Wraps from the last tab to the first: with three tabs, index 2 becomes 0. Nothing happens when
// no tab is active.
void TabList::activate_next() {
    if (active_) active_ = (*active_ + 1) % tabs_.size();
}

void TabList::remove(std::size_t index) {
    if (index >= tabs_.size()) return;
    tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
    // Which tab was active before plays no part.
    if (tabs_.empty()) {
        active_.reset();
    } else {
        // The tab that slides into the removed slot becomes active, or the new last tab: removing
        // index 2 of three leaves index 1 active.
        active_ = std::min(index, tabs_.size() - 1);
    }
}

bool TabList::any_running() const {
    return std::any_of(tabs_.begin(), tabs_.end(),
                       [](const Tab& tab) { return tab.status.kind == JobStatus::Kind::Running; });
}

}  // namespace tl::app
