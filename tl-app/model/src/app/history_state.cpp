#include "tl/app/history_state.hpp"

namespace tl::app {

std::optional<PlatformError> HistoryState::open_store(const UserDirs& dirs) {
    if (store_ || open_attempted_) return std::nullopt;
    open_attempted_ = true;
    auto store = HistoryStore::open_default(dirs);
    if (!store) return store.error();
    store_ = std::make_unique<HistoryStore>(std::move(*store));
    return std::nullopt;
}

}  // namespace tl::app
