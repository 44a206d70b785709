// The texts of a tab (its input and its result) as the tab, its jobs, the
// clipboard and a save hold them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tl/base/shared_text.hpp"

namespace tl::app {

// A tab's input. Jobs, the search, the editor's undo and a save read the
// very buffer the tab holds instead of a copy: handing a 60 MiB text to a
// worker must not copy it on the interface thread. The buffer is only edited
// in place when nobody else holds it; an edit while a reader still holds it
// copies first (copy on write), so a reader never sees its text change.
using TabText = CowText;

// Plain UTF-8 without NUL: the only text the clipboard carries (other
// programs read it so).
bool clipboard_can_carry(std::string_view text);

// A tab's result (formatted, minified, converted): never edited, only
// replaced, so the result view, a copy on the clipboard and a save in
// progress all hold these very bytes instead of copies of 60 MB each.
// The clipboard takes plain UTF-8 without NUL only; the worker that made the
// text reads every byte of it anyway, so it checks that there, once, and a
// copy never scans the text on the interface thread.
class ResultText {
public:
    ResultText() : text_(make_shared_text({})) {}

    // Where the text is made (a worker): takes it and checks it for the
    // clipboard.
    static ResultText made(std::string text);

    const std::string& str() const { return *text_; }
    std::string_view view() const { return *text_; }
    bool empty() const { return text_->empty(); }
    std::size_t size() const { return text_->size(); }
    SharedText share() const { return text_; }
    // clipboard_can_carry, as found when the text was made.
    bool clipboard_safe() const { return clipboard_safe_; }

    void clear() { *this = ResultText(); }

private:
    SharedText text_;
    bool clipboard_safe_ = true;
};

}  // namespace tl::app
