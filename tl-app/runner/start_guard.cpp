#include "runner/start_guard.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tl::app::runner {

namespace {

// Read by the exit handler, which has no other way to learn of a start.
std::atomic<bool> g_starting{false};

void report_start_failure() {
    if (g_starting.load()) {
        std::fputs("Error: the window system ended the program while the window was being created\n", stderr);
    }
}

}  // namespace

StartGuard::StartGuard() {
    static const bool registered = std::atexit(report_start_failure) == 0;
    (void)registered;
    g_starting.store(true);
}

StartGuard::~StartGuard() { g_starting.store(false); }

}  // namespace tl::app::runner
