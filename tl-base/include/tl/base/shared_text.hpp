// A text edited in place by its owner and read by others at the same time
// without copies: readers hold the very buffer, read-only, and an edit while
// any of them still holds it copies first (copy on write).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tl {

// Read-only bytes that a reader (a job, an undo step, the clipboard) holds.
using SharedText = std::shared_ptr<const std::string>;

// Bytes to share, made so that a CowText may take them as its own: the
// string itself is not const, only the readers' view of it.
inline SharedText make_shared_text(std::string text) { return std::make_shared<std::string>(std::move(text)); }

class CowText {
public:
    CowText() : text_(std::make_shared<std::string>()) {}
    explicit CowText(std::string text) : text_(std::make_shared<std::string>(std::move(text))) {}

    // A new buffer holding `text` (readers of the old one keep it).
    CowText& operator=(std::string text) {
        text_ = std::make_shared<std::string>(std::move(text));
        return *this;
    }

    const std::string& str() const { return *text_; }
    operator std::string_view() const { return *text_; }
    std::string_view view() const { return *text_; }
    bool empty() const { return text_->empty(); }
    std::size_t size() const { return text_->size(); }

    // The bytes for an in-place edit: copied first while a reader holds
    // them. Ask only when an edit comes: asked every frame, a reader's share
    // costs a copy every frame.
    std::string& edit() {
        if (text_.use_count() > 1) {
            text_ = std::make_shared<std::string>(*text_);
        } else {
            // The last reader to let go released its reads before the count
            // fell; this pairs with that release before we write.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *text_;
    }

    // The same buffer, read-only, for a reader.
    SharedText share() const { return text_; }

    // Takes a reader's buffer as the whole text, without copying it. Readers
    // never write, and the next edit copies while any of them still holds
    // it, so the bytes they see never change. Once nobody else holds it,
    // it is edited in place: it must come from a CowText or from
    // make_shared_text, never be a string made const.
    void adopt(SharedText text) { text_ = std::const_pointer_cast<std::string>(std::move(text)); }

    // Drops the text and its memory.
    void clear() { text_ = std::make_shared<std::string>(); }

private:
    std::shared_ptr<std::string> text_;
};

}  // namespace tl
