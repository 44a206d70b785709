// Shared pieces of the platform tests: temporary folders, files, child
// processes and captured log lines.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tl::platform::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

struct ProcessResult {
    int exit_code = -1;  // -1 when killed by a signal
    std::string output;  // standard output
};

// Starts a program (searched on PATH) with extra environment entries
// ("NAME=value"; "NAME" alone removes it).
struct Child {
    pid_t pid = -1;
    int stdin_fd = -1;
    int stdout_fd = -1;
    // Reads one line of output (without the LF).
    std::string read_line();
    // Closes standard input and waits for the end.
    ProcessResult finish();
};
Child start_process(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
ProcessResult run_process(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Runs a program as a user without privileges: as root through setpriv as
// nobody, otherwise as the current user. `locked` is a folder whose entries
// that user must not be able to delete: it is handed to root (mode 0755) or
// made read-only (0555); everything else below `tree` is opened to that user.
ProcessResult run_unprivileged(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                               const std::filesystem::path& tree, const std::filesystem::path& locked);

// The test helper program built beside the tests.
std::string helper_path();
// Fails the test loudly when a tool the test needs is missing.
std::string require_tool(const std::string& name);

// Turns on every log level without colour; pair with CaptureStdout.
void log_everything();

}  // namespace tl::platform::test
