/*
 * Flattens a parsed JSON document into the tree view's visible rows, driven by a PathSet of
 * expanded paths. Each row stores its own step and its parent row's index, so a full path is
 * rebuilt by walking parents, and the expanded set uses those same steps as node chains.
 * refresh_tree_rows rebuilds only when the tree is dirty or the document or generation changed;
 * expand-all, collapse-all and toggle edit the set and mark the tree dirty. The number of rows is
 * capped at kMaxTreeRows.
 */
#include "tl/app/views/tree_rows.hpp"

#include <charconv>

#include "tl/app/state/tab.hpp"
#include "tl/app/views/value_preview.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

using core::JsonValue;

namespace {

// Only ASCII letters, digits and underscores count, with no digit first; other keys get the
// bracketed form.
bool is_identifier(std::string_view key) {
    if (key.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(key[0])) return false;
    for (char c : key.substr(1)) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// The step and label of child `index` of a container.
struct ChildName {
    const JsonValue* value;
    std::string step;
    std::string label;
};

// An element's step, such as "[3]", is also its label, while a member shows its raw key and uses
// ".key" or a bracketed step.
ChildName child_name(const JsonValue& parent, std::size_t index) {
    if (parent.is_array()) {
        std::string step = element_step(index);
        return {&parent.items()[index], step, step};
    }
    const core::JsonMember& member = parent.members()[index];
    return {&member.value, member_step(member.key), std::string(member.key)};
}

TreeRow make_row(const PathSet& expanded, const JsonValue& value, PathSet::Node path, std::string step,
                 std::string label, std::size_t parent_row, std::size_t depth) {
    TreeRow row;
    row.label = std::move(label);
    row.step = std::move(step);
    row.summary = tree_summary(value);
    row.parent = parent_row;
    row.depth = depth;
    row.expandable = value.is_container();
    // A non-container is never expanded, even if its path is in the set.
    row.expanded = row.expandable && expanded.contains(path);
    return row;
}

}  // namespace

// "name" gives ".name", while "a b" or "1x" give a bracketed JSON string such as ["a b"].
void append_member_step(std::string& out, std::string_view key) {
    if (is_identifier(key)) {
        out.push_back('.');
        out.append(key);
    } else {
        out.push_back('[');
        core::append_json_string(out, key);
        out.push_back(']');
    }
}

std::string member_step(std::string_view key) {
    std::string step;
    append_member_step(step, key);
    return step;
}

void append_element_step(std::string& out, std::size_t index) {
    char digits[24];
    // 24 characters hold the 20 digits of any 64-bit index.
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    out.push_back('[');
    out.append(digits, end);
    out.push_back(']');
}

std::string element_step(std::size_t index) {
    std::string step;
    append_element_step(step, index);
    return step;
}

// The key is always added as a member step.
std::string child_path(std::string_view parent_path, std::string_view key) {
    std::string path(parent_path);
    path.append(member_step(key));
    return path;
}

// Walks the document depth-first with an explicit stack, so deep documents do not deepen the call
// stack, and appends rows in pre-order. Each frame holds the depth and the parent row for its
// children, and next, the index of the child to list next.
void flatten_tree_rows(std::vector<TreeRow>& rows, const PathSet& expanded, const JsonValue& value, PathSet::Node path,
                       std::size_t parent_row, std::size_t depth) {
    struct Frame {
        const JsonValue* value;
        std::size_t next;
        PathSet::Node path;
        std::size_t row;
        std::size_t depth;
    };
    std::vector<Frame> stack;
    if (value.is_container()) stack.push_back({&value, 0, path, parent_row, depth});
    // At the cap the walk stops and the remaining subtrees are left out.
    while (!stack.empty() && rows.size() < kMaxTreeRows) {
        // top is used only before the push below, which may reallocate the stack.
        Frame& top = stack.back();
        if (top.next == top.value->size()) {
            stack.pop_back();
            continue;
        }
        ChildName child = child_name(*top.value, top.next++);
        // find never adds nodes; a child whose path was never interned gets kNone, and so do all
        // its descendants.
        const PathSet::Node child_path = expanded.find(top.path, child.step);
        // A frame's depth is already that of its children.
        const std::size_t child_depth = top.depth;
        rows.push_back(make_row(expanded, *child.value, child_path, std::move(child.step), std::move(child.label),
                                top.row, child_depth));
        // Its children come next, before its siblings.
        if (rows.back().expanded) stack.push_back({child.value, 0, child_path, rows.size() - 1, child_depth + 1});
    }
}

void push_tree_row(std::vector<TreeRow>& rows, const PathSet& expanded, const JsonValue& value, PathSet::Node path,
                   std::string step, std::string label, std::size_t parent_row, std::size_t depth) {
    // At the cap nothing is added.
    if (rows.size() >= kMaxTreeRows) return;
    rows.push_back(make_row(expanded, value, path, std::move(step), std::move(label), parent_row, depth));
    // The new row's children follow it at depth + 1, with the new row as their parent.
    if (rows.back().expanded) flatten_tree_rows(rows, expanded, value, path, rows.size() - 1, depth + 1);
}

// Marks the path of value and of every container below it as expanded.
void collect_expandable_paths(PathSet& expanded, const JsonValue& value, PathSet::Node path) {
    if (!value.is_container()) return;
    std::vector<const JsonValue*> pending{&value};
    // A first walk measures what the set will hold, so it allocates once.
    std::size_t paths = 0;
    std::size_t step_bytes = 0;
    while (!pending.empty()) {
        const JsonValue* v = pending.back();
        pending.pop_back();
        const std::size_t count = v->size();
        for (std::size_t i = 0; i < count; ++i) {
            const JsonValue* child = v->is_array() ? &v->items()[i] : &v->members()[i].value;
            if (!child->is_container()) continue;
            ++paths;
            // 22 covers brackets around the longest 64-bit index; a member adds its key plus 4 for
            // the brackets and quotes.
            step_bytes += v->is_array() ? 22 : v->members()[i].key.size() + 4;
            pending.push_back(child);
        }
    }
    // Reserving here keeps the table at least twice the entry count, so add never rehashes during
    // the walk below.
    expanded.reserve(paths, step_bytes);

    struct Frame {
        const JsonValue* value;
        PathSet::Node path;
    };
    std::vector<Frame> stack{{&value, path}};
    // The starting path is marked too.
    expanded.insert(path);
    // One step buffer is reused for every child.
    std::string step;
    while (!stack.empty()) {
        const Frame top = stack.back();
        stack.pop_back();
        const std::size_t count = top.value->size();
        for (std::size_t i = 0; i < count; ++i) {
            const bool array = top.value->is_array();
            const JsonValue* child = array ? &top.value->items()[i] : &top.value->members()[i].value;
            if (!child->is_container()) continue;
            step.clear();
            if (array) {
                append_element_step(step, i);
            } else {
                append_member_step(step, top.value->members()[i].key);
            }
            // add returns the existing node when this path is already interned.
            const PathSet::Node node = expanded.add(top.path, step);
            expanded.insert(node);
            stack.push_back({child, node});
        }
    }
}

// Walks parent links until the index falls outside rows, then joins the steps from the outermost:
// a row "[0]" under ".items" gives "$.items[0]". bytes starts at 1 for the '$'.
std::string tree_row_path(const std::vector<TreeRow>& rows, std::size_t index) {
    std::vector<const std::string*> steps;
    std::size_t bytes = 1;
    for (std::size_t at = index; at < rows.size(); at = rows[at].parent) {
        steps.push_back(&rows[at].step);
        bytes += rows[at].step.size();
    }
    std::string path;
    path.reserve(bytes);
    path.push_back('$');
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path.append(**it);
    return path;
}

bool refresh_tree_rows(Tab& tab) {
    TreeViewState& tree = tab.tree;
    const void* document = tab.document.get();
    // A clean tree built for the same generation and the same document object is kept.
    if (!tree.dirty && tree.built_for == tab.generation && tree.built_from == document) return false;
    tree.rows.clear();
    if (tab.document) {
        // The root is always expanded, so the top-level children are always listed.
        tree.expanded.insert(PathSet::kRoot);
        flatten_tree_rows(tree.rows, tree.expanded, tab.document->root(), PathSet::kRoot, kNoParentRow, 0);
    }
    tree.built_for = tab.generation;
    tree.built_from = document;
    tree.dirty = false;
    return true;
}

void expand_all_tree_rows(Tab& tab) {
    if (!tab.document) return;
    // Clearing first leaves the set with only this document's container paths.
    tab.tree.expanded.clear();
    collect_expandable_paths(tab.tree.expanded, tab.document->root(), PathSet::kRoot);
    tab.tree.dirty = true;
}

void collapse_all_tree_rows(Tab& tab) {
    // The root is cleared too; refresh_tree_rows marks it again.
    tab.tree.expanded.clear();
    tab.tree.dirty = true;
}

void toggle_tree_row(Tab& tab, std::size_t index) {
    TreeViewState& tree = tab.tree;
    // Out-of-range rows and leaves are ignored.
    if (index >= tree.rows.size() || !tree.rows[index].expandable) return;
    std::vector<std::size_t> chain;
    // Collects the row and its ancestors, innermost first.
    for (std::size_t at = index; at < tree.rows.size(); at = tree.rows[at].parent) chain.push_back(at);
    PathSet::Node node = PathSet::kRoot;
    // add, not find, so a path that was never interned gets its nodes; steps go in from the
    // outermost.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) node = tree.expanded.add(node, tree.rows[*it].step);
    if (tree.expanded.contains(node)) {
        tree.expanded.erase(node);
    } else {
        tree.expanded.insert(node);
    }
    tree.dirty = true;
}

}  // namespace tl::app
