/*
 * Initialises logging from the environment and returns zero, ignoring arguments.
 */
#include "tl/app/run.hpp"

#include "tl/base/log.hpp"

namespace tl::app {

int run(int, char**) {
    log::init_from_env();
    return 0;
}

}  // namespace tl::app
