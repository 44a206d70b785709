// A second process for the platform tests.
//   lock IDENTIFIER [PATH...]  take the lock ("first", then hold it until
//                              standard input closes) or hand the paths over
//                              ("taken" and "forwarded" or the error)
//   take X                     take the hand-over paths (one per line)
//   purge RUNNER               purge the user data ("ok" or the error)
//   write PATH TEXT            save TEXT as a text file ("ok" or the error)
//   save PATH MIB              save MIB mebibytes as a text file, again and
//                              again until killed ("saved" after each)
//   read PATH                  read a text file ("ok" or the error)
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tl/platform/dirs.hpp"
#include "tl/platform/single_instance.hpp"
#include "tl/platform/text_file.hpp"

using namespace tl::platform;

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    if (mode == "lock") {
        auto lock = acquire_instance_lock(argv[2]);
        if (!lock) {
            std::printf("error: %s\n", lock.error().display_text().c_str());
            return 0;
        }
        if (lock->has_value()) {
            std::printf("first\n");
            char c;
            while (::read(STDIN_FILENO, &c, 1) > 0) {
            }
            return 0;
        }
        std::printf("taken\n");
        std::vector<std::filesystem::path> paths(argv + 3, argv + argc);
        auto forwarded = forward_open_requests(user_dirs_from_env(), paths);
        std::printf("%s\n", forwarded ? "forwarded" : ("error: " + forwarded.error().display_text()).c_str());
        return 0;
    }
    if (mode == "take") {
        for (const auto& path : take_open_requests(user_dirs_from_env())) std::printf("path %s\n", path.c_str());
        return 0;
    }
    if (mode == "purge") {
        auto purged = purge_user_data(user_dirs_from_env(), argv[2]);
        std::printf("%s\n", purged ? "ok" : purged.error().display_text().c_str());
        return 0;
    }
    if (mode == "save" && argc == 4) {
        const std::string text(std::stoul(argv[3]) << 20, 'x');
        for (;;) {
            auto written = write_text_file(argv[2], text);
            std::printf("%s\n", written ? "saved" : written.error().display_text().c_str());
        }
    }
    if (mode == "read") {
        auto read = read_text_file(argv[2]);
        std::printf("%s\n", read ? "ok" : read.error().display_text().c_str());
        return 0;
    }
    if (mode == "write" && argc == 4) {
        auto written = write_text_file(argv[2], argv[3]);
        std::printf("%s\n", written ? "ok" : written.error().display_text().c_str());
        return 0;
    }
    return 2;
}
