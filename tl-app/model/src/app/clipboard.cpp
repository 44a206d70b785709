/*
 * Copies plain text to the clipboard, returning its error text or none.
 */
#include "tl/app/app_state.hpp"

namespace tl::app {

std::optional<std::string> AppState::copy_to_clipboard(std::string_view text) {
    return services_.clipboard->copy_text(text);
}

}  // namespace tl::app
