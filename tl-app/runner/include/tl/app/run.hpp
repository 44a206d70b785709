// The program's entry: start-up, the window and the event loop.
#pragma once

namespace tl::app {

// Runs the program with its command line; returns the process exit status.
int run(int argc, char** argv);

}  // namespace tl::app
