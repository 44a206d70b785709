// The tree view's rows of one tab's document.
#pragma once

namespace tl::app {

struct TreeViewState {
    // Rows are rebuilt from the document when this is set.
    bool dirty = true;
};

}  // namespace tl::app
