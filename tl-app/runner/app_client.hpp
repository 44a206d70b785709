// The application object as the runner's client, with the platform's real
// dialogs and the window's clipboard.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "runner/runner.hpp"
#include "tl/app/app/app_state.hpp"

namespace tl::app::runner {

// Builds the application object (create_app), keeps the instance lock in it
// and opens the file arguments.
std::unique_ptr<FrameClient> make_app_client(Runner& runner, std::optional<platform::InstanceLock> lock,
                                             const std::vector<std::filesystem::path>& files);

}  // namespace tl::app::runner
