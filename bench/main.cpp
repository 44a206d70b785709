// travlo-bench OPERATION FILE... [--repeat N]
// Prints the result text to standard output, or the error's display text to
// standard error with exit status 1.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: travlo-bench OPERATION FILE... [--repeat N]\n", stderr);
        return 2;
    }
    std::fprintf(stderr, "unknown operation: %s\n", argv[1]);
    return 2;
}
