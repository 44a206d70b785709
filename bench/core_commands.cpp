#include "commands.hpp"

namespace tl::bench {

std::span<const Command> core_commands() { return {}; }

}  // namespace tl::bench
