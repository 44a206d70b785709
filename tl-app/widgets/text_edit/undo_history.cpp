/*
 * Keeps one widget's undo and redo stacks. record takes each new edit, folds it into the newest
 * undo step through merge when it can, and otherwise pushes it, then trims the oldest steps to the
 * byte budget and step count. undo and redo move a step between the two deques and return it for
 * the caller to apply to the text. The sealed flag is set by seal, clear, undo and redo and
 * cleared by record; while it is set, the next edit cannot merge.
 */
#include "widgets/text_edit/undo_history.hpp"

#include "widgets/text_chars.hpp"
#include "widgets/text_layout.hpp"

namespace tl::app::widgets {

namespace {

CharClass first_class(std::string_view text) {
    std::size_t pos = 0;
    return char_class(decode(text, pos));
}

// Steps back one boundary from the end, so a multi-byte last character is decoded whole.
CharClass last_class(std::string_view text) {
    std::size_t pos = prev_boundary(text, text.size());
    return char_class(decode(text, pos));
}

}  // namespace

bool UndoHistory::merge(const EditStep& step) {
    if (sealed_ || undo_.empty() || step.whole || undo_.back().whole) return false;
    EditStep& last = undo_.back();
    if (step.kind != last.kind) return false;
    switch (step.kind) {
        case EditKind::Typing: {
            // Only an insertion that continues where the last one ended can merge. The class rule
            // lets a word take the blanks typed after it: "ab" then " " merge, but "x" after that
            // blank starts a new step.
            if (!step.removed.empty() || step.pos != last.pos + last.inserted.size()) return false;
            // A word and the blanks after it are one step; the next word
            // starts a new one.
            const CharClass next = first_class(step.inserted);
            const CharClass prev = last_class(last.inserted);
            if (next == CharClass::LineBreak || prev == CharClass::LineBreak) return false;
            if (next != prev && next != CharClass::Blank) return false;
            last.inserted += step.inserted;
            break;
        }
        case EditKind::Backspace:
            // Each Backspace must end where the previous one began. Its bytes go in front and pos
            // moves back, so the step covers the whole run removed from right to left.
            if (!step.inserted.empty() || !last.inserted.empty() || step.pos + step.removed.size() != last.pos) {
                return false;
            }
            if (last_class(step.removed) != first_class(last.removed) &&
                first_class(last.removed) != CharClass::Blank) {
                return false;
            }
            last.removed.insert(0, step.removed);
            last.pos = step.pos;
            break;
        case EditKind::Delete:
            if (!step.inserted.empty() || !last.inserted.empty() || step.pos != last.pos) return false;
            if (first_class(step.removed) != last_class(last.removed) &&
                first_class(step.removed) != CharClass::Blank) {
                return false;
            }
            last.removed += step.removed;
            break;
        case EditKind::Other: return false;
    }
    // The 64-byte overhead of the step is already counted, so only the new bytes are added.
    last.caret_after = step.caret_after;
    last.anchor_after = step.anchor_after;
    bytes_ += step.removed.size() + step.inserted.size();
    return true;
}

void UndoHistory::record(EditStep step) {
    // A new edit makes the redo steps unreachable, so their cost leaves the budget before they are
    // dropped.
    for (const EditStep& old : redo_) bytes_ -= cost(old);
    redo_.clear();
    const bool merged = merge(step);
    sealed_ = false;
    if (!merged) {
        if (cost(step) > kByteBudget) {
            // Too large to keep: the history cannot go back past this edit.
            clear();
            return;
        }
        bytes_ += cost(step);
        undo_.push_back(std::move(step));
    }
    // The newest step is never popped, so the edit just recorded can still be undone even when it
    // alone exceeds the count.
    while (undo_.size() > 1 && (bytes_ > kByteBudget || undo_.size() > kMaxSteps)) {
        bytes_ -= cost(undo_.front());
        undo_.pop_front();
    }
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    sealed_ = true;
}

EditStep* UndoHistory::undo() {
    if (undo_.empty()) return nullptr;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    sealed_ = true;
    return &redo_.back();
}

EditStep* UndoHistory::redo() {
    if (redo_.empty()) return nullptr;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    sealed_ = true;
    return &undo_.back();
}

}  // namespace tl::app::widgets
