#include "commands.hpp"

namespace tl::bench {

std::span<const Command> convert_commands() { return {}; }

}  // namespace tl::bench
