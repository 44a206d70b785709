/*
 * Plain-text copies and pastes go through the program's X11Selection. A copy is checked, stored
 * once as shared text and handed to the selection to own. A paste is asked for with request_paste
 * and collected later with take_paste, which gives nothing until the selection's read has an
 * outcome. Without a selection, a requested paste yields one empty PastedText.
 */
#include "runner/window_clipboard.hpp"

#include <imgui.h>

#include "tl/base/memory.hpp"

namespace tl::app::runner {

namespace {

constexpr const char* kNotSupported = "The selected clipboard is not supported with the current system configuration.";
constexpr const char* kOccupied = "The native clipboard is not accessible due to being held by another party.";

}  // namespace

// NoAnswer breaks out of the switch, so it gets the generic timeout message that follows.
platform::PlatformError clipboard_error(SelectionFailure failure) {
    using platform::PlatformError;
    switch (failure) {
        case SelectionFailure::NoConnection: return PlatformError::clipboard(kNotSupported);
        case SelectionFailure::Occupied: return PlatformError::clipboard(kOccupied);
        case SelectionFailure::NoAnswer: break;
    }
    return PlatformError::clipboard(
        "Unknown error while interacting with the clipboard: the display server did not answer in time");
}

std::optional<std::string> WindowClipboard::copy_text(std::string_view text) {
    // The content check comes before the connection check, so text that cannot be carried reports
    // the conversion error even when there is no display.
    if (!clipboard_can_carry(text)) return platform::PlatformError::clipboard_conversion().display_text();
    if (selection_ == nullptr) return clipboard_error(SelectionFailure::NoConnection).display_text();
    // The one copy every requestor is served from, in huge pages where the
    // system has them: taken 4 KiB at a time, the room for 60 MB costs
    // several times the copy.
    std::string copy;
    memory::reserve_large(copy, text.size());
    copy.append(text);
    if (const auto failure = selection_->own(make_shared_text(std::move(copy))))
        return clipboard_error(*failure).display_text();
    return std::nullopt;
}

std::optional<std::string> WindowClipboard::copy_shared(SharedText text) {
    if (selection_ == nullptr) return clipboard_error(SelectionFailure::NoConnection).display_text();
    if (const auto failure = selection_->own(std::move(text))) return clipboard_error(*failure).display_text();
    return std::nullopt;
}

void WindowClipboard::request_paste() {
    if (selection_ != nullptr) {
        selection_->request_read();
    } else {
        // The flag makes the next take_paste return one empty PastedText. std::exchange clears it
        // there, so a later take returns nullopt.
        no_clipboard_answer_ = true;
    }
}

std::optional<widgets::PastedText> WindowClipboard::take_paste() {
    if (selection_ == nullptr) {
        if (!std::exchange(no_clipboard_answer_, false)) return std::nullopt;
        return widgets::PastedText{};
    }
    std::optional<ReadOutcome> outcome = selection_->take_read();
    if (!outcome) return std::nullopt;
    return widgets::PastedText{std::move(outcome->text), std::move(outcome->shared), outcome->too_large};
}

void WindowClipboard::cancel_paste() {
    no_clipboard_answer_ = false;
    if (selection_ != nullptr) selection_->cancel_read();
}

void WindowClipboard::route_toolkit_clipboard() {
    ImGuiIO& io = ImGui::GetIO();
    io.ClipboardUserData = this;
    io.SetClipboardTextFn = [](void* self, const char* text) {
        // The result of copy_text is dropped here, so the toolkit's copies never see a failure
        // message.
        static_cast<WindowClipboard*>(self)->copy_text(text != nullptr ? text : "");
    };
    io.GetClipboardTextFn = [](void* data) -> const char* {
        auto* self = static_cast<WindowClipboard*>(data);
        // The shared pointer is kept in the member so the returned c_str stays valid until the
        // next call. When owned_text gives none, the toolkit reads "".
        self->toolkit_text_ = self->selection_ != nullptr ? self->selection_->owned_text() : nullptr;
        return self->toolkit_text_ ? self->toolkit_text_->c_str() : "";
    };
}

}  // namespace tl::app::runner
