/*
 * Formats the byte statistics line and copies a tree row's path to the clipboard, reporting the
 * outcome with a toast.
 */
#include "tl/app/views/result_actions.hpp"

#include <fmt/format.h>

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/byte_size.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "tl/app/views/tree_rows.hpp"

namespace tl::app {

// One decimal place: 12.345 gives "12.3".
std::string change_rate_text(double percent) { return fmt::format("{:.1f}", percent); }

std::string byte_summary_text(const AppState& app, const ByteStats& stats) {
    return app.texts.tr("status.bytesSummary", {{"source", format_byte_size(byte_count(stats.input_bytes))},
                                                {"result", format_byte_size(byte_count(stats.output_bytes))},
                                                {"rate", change_rate_text(stats.change_percent)}});
}

void copy_tree_row_path(AppState& app, const Tab& tab, std::size_t row) {
    // An out-of-range row does nothing: nothing is copied and no toast is shown.
    if (row >= tab.tree.rows.size()) return;
    std::string path = tree_row_path(tab.tree.rows, row);
    // A true result from copy_to_clipboard is taken as a failure and shows the error toast.
    if (app.copy_to_clipboard(path)) {
        app.push_toast(ToastKind::Error, app.texts.tr("desktop.messages.copyFailed"));
    } else {
        // The notice shows a path of a huge key cut; the clipboard has it whole.
        app.push_toast(ToastKind::Success,
                       app.texts.tr("desktop.messages.copyPath", {{"path", cut_chars_text(path, kMaxLabelChars)}}));
    }
}

}  // namespace tl::app
