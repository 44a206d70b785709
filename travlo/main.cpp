#include "tl/app/run.hpp"

int main(int argc, char** argv) { return tl::app::run(argc, argv); }
