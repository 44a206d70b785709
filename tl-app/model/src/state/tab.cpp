#include "tl/app/tab.hpp"

namespace tl::app {

namespace {

// Replaces invalid UTF-8 sequences by U+FFFD.
std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    auto cont = [&](std::size_t at) {
        return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
    };
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 0;
        if (c < 0x80) {
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = cont(i + 1) ? 2 : 0;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (cont(i + 1) && cont(i + 2)) {
                auto c1 = static_cast<unsigned char>(bytes[i + 1]);
                bool ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 > 0x9F);
                len = ok ? 3 : 0;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (cont(i + 1) && cont(i + 2) && cont(i + 3)) {
                auto c1 = static_cast<unsigned char>(bytes[i + 1]);
                bool ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 > 0x8F);
                len = ok ? 4 : 0;
            }
        }
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            // A truncated sequence is replaced once, with its continuation bytes.
            while (i < bytes.size() && cont(i) && c >= 0xC2 && c <= 0xF4) ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace

std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

std::string display_file_name(const std::filesystem::path& path) {
    std::filesystem::path name = path.filename();
    const auto& text = name.native();
    if (text.empty() || text == "." || text == "..") return path_text(path);
    return lossy_utf8(text);
}

void schedule_validation(Tab& tab, Instant now) {
    ++tab.generation;
    tab.changed = true;
    tab.parse_error.reset();
    if (!tab.input.empty()) {
        tab.status = JobStatus::scheduled();
        tab.validation_deadline = now + kValidationDelay;
    } else {
        tab.status = JobStatus::idle();
        tab.validation_deadline.reset();
    }
}

void set_tab_text(Tab& tab, std::string text, Instant now) {
    reset_diff_results(tab.diff);
    reset_jsonpath_results(tab.jsonpath);
    tab.output.clear();
    ++tab.output_version;
    tab.document.reset();
    tab.parse_error.reset();
    tab.byte_stats.reset();
    tab.tree.dirty = true;
    ++tab.text_epoch;
    if (text.size() <= kMaxStoredTextBytes) {
        tab.size_mode = text.size() > kLargeTextBytes ? TextSizeMode::Large : TextSizeMode::Normal;
        tab.oversized_size.reset();
        tab.input = TabText(std::move(text));
        schedule_validation(tab, now);
    } else {
        tab.oversized_size = text.size();
        tab.size_mode = TextSizeMode::Oversized;
        tab.input.clear();
        tab.status = JobStatus::idle();
        tab.validation_deadline.reset();
        ++tab.generation;
        std::string().swap(text);
    }
}

}  // namespace tl::app
