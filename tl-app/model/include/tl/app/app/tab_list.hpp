// The open tabs in strip order, which one is active, and the ids they get.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tl/app/state/tab.hpp"

namespace tl::app {

class TabList {
public:
    const std::vector<Tab>& all() const { return tabs_; }
    std::vector<Tab>& all() { return tabs_; }
    std::size_t size() const { return tabs_.size(); }

    std::optional<std::size_t> active_index() const { return active_; }
    Tab* active();
    const Tab* active() const;
    Tab* find(std::uint64_t id);
    // The id the next opened tab gets; ids are never reused.
    std::uint64_t next_id() const { return next_id_; }

    // Appends a tab with the converter's default options and makes it active.
    std::uint64_t open(ToolKind tool, std::string title, core::IndentStyle indent, bool sort_keys);
    // Out-of-range indices are ignored.
    void activate(std::size_t index);
    // The tab after the active one, the first after the last.
    void activate_next();
    // Removes the tab; its place goes to the tab that followed it, or to the
    // new last tab, or to none when no tab is left.
    void remove(std::size_t index);
    // Some tab shows a job running.
    bool any_running() const;

private:
    std::vector<Tab> tabs_;
    std::optional<std::size_t> active_;
    std::uint64_t next_id_ = 1;
};

}  // namespace tl::app
