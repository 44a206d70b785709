// Undo and redo of the text widget: each step records the bytes an edit
// removed and inserted at one offset (or, for an edit that replaced the
// whole text, such as a replace-all or a paste over everything, the other
// whole text, shared rather than copied), with the caret and selection
// before and after. Typing coalesces into words and runs of Backspace or
// Delete into one step; the history keeps at most a byte budget and a step
// count, dropping its oldest steps first.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "tl/base/shared_text.hpp"

namespace tl::app::widgets {

enum class EditKind : unsigned char { Typing, Backspace, Delete, Other };

struct EditStep {
    std::size_t pos = 0;
    std::string removed;
    std::string inserted;
    std::size_t caret_before = 0;
    std::size_t anchor_before = 0;
    std::size_t caret_after = 0;
    std::size_t anchor_after = 0;
    EditKind kind = EditKind::Other;
    // A whole-text step: the text that is not the widget's now (the earlier
    // one while the step can be undone, the later one while it can be
    // redone), and the larger of the two sizes, which the step is counted
    // as whichever it holds.
    SharedText whole;
    std::size_t whole_bytes = 0;
};

class UndoHistory {
public:
    static constexpr std::size_t kByteBudget = 8u << 20;
    static constexpr std::size_t kMaxSteps = 5000;

    // Records an edit, merging it into the last step when both belong to
    // one word of typing or one run of deleting; clears the redo steps.
    void record(EditStep step);
    // The next edit starts a step of its own (the caret was moved).
    void seal() { sealed_ = true; }
    void clear();

    // The step to revert, moved to the redo side; null when there is none.
    // A whole-text step is given the text it is reverted from in exchange
    // for the one it held.
    EditStep* undo();
    // The step to apply again, moved back to the undo side.
    EditStep* redo();

    std::size_t undo_size() const { return undo_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    bool merge(const EditStep& step);
    static std::size_t cost(const EditStep& step) {
        return step.removed.size() + step.inserted.size() + step.whole_bytes + 64;
    }

    std::deque<EditStep> undo_;
    std::deque<EditStep> redo_;
    std::size_t bytes_ = 0;
    bool sealed_ = true;
};

}  // namespace tl::app::widgets
