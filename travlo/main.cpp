#include <csignal>

#include "tl/app/run.hpp"

int main(int argc, char** argv) {
    // Under a file-size limit (ulimit -f) a write past it would end the
    // process with SIGXFSZ: every tab lost, a cut-off file left behind. With
    // the signal ignored such a write fails with EFBIG like any other failed
    // write, in the program and in the libraries it loads (the GL driver
    // grows its shader cache before the first frame), and each writer
    // reports it and cleans up after itself.
    std::signal(SIGXFSZ, SIG_IGN);
    return tl::app::run(argc, argv);
}
