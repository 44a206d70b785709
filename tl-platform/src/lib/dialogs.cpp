/*
 * Shows open and save file dialogs, asking the desktop portal first. Zenity is used only when the
 * portal is unavailable, and never after the user cancelled. Also holds the shared filter list and
 * the conversion of file URIs into paths.
 */
#include "tl/platform/dialogs.hpp"

#include "dialog_backends.hpp"
#include "tl/base/ascii.hpp"

namespace tl::platform {

namespace detail {

const std::vector<DialogFilter>& dialog_filters() {
    // Built once on the first call and shared by reference afterwards.
    static const std::vector<DialogFilter> filters{
        {"JSON", {"*.json", "*.json5", "*.jsonc", "*.txt"}},
        {"All files", {"*"}},
    };
    return filters;
}

std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    // Skip the host ("file://localhost/..." or the usual empty one).
    const auto slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    uri.remove_prefix(slash);
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // The bound check makes sure both hex digits exist, so a trailing "%2" or a "%zz" is kept
        // literally. E.g. "%20" gives 2*16+0 = 32, a space.
        if (uri[i] == '%' && i + 2 < uri.size() && ascii::hex_value(uri[i + 1]) >= 0 &&
            ascii::hex_value(uri[i + 2]) >= 0) {
            path.push_back(static_cast<char>(ascii::hex_value(uri[i + 1]) * 16 + ascii::hex_value(uri[i + 2])));
            // Skips the two hex digits just consumed.
            i += 2;
        } else {
            path.push_back(uri[i]);
        }
    }
    return std::filesystem::path(path);
}

}  // namespace detail

namespace {

std::optional<std::filesystem::path> show(const detail::DialogRequest& request) {
    const auto answer = detail::portal_file_dialog(request);
    switch (answer.outcome) {
        case detail::PortalOutcome::Chosen: return answer.path;
        // A cancel ends here without falling back, so the user is not shown a second dialog.
        case detail::PortalOutcome::Cancelled: return std::nullopt;
        case detail::PortalOutcome::Unavailable: break;
    }
    return detail::zenity_file_dialog(request);
}

}  // namespace

std::optional<std::filesystem::path> pick_open_file(std::string_view title) {
    // An open request carries no default name.
    return show(detail::DialogRequest{false, std::string(title), {}});
}

std::optional<std::filesystem::path> pick_save_file(std::string_view title, std::string_view default_name) {
    return show(detail::DialogRequest{true, std::string(title), std::string(default_name)});
}

}  // namespace tl::platform
