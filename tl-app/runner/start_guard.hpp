// A failed start promises "Error: " and a description on standard error. The
// window system may end the process itself while the window is being made
// and its first frame drawn: Xlib's default handler of an X error (a size
// the server refuses, say) writes its own report and calls exit(1). While a
// StartGuard lives, such an exit still writes the "Error: " line.
#pragma once

namespace tl::app::runner {

class StartGuard {
public:
    StartGuard();
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;
};

}  // namespace tl::app::runner
