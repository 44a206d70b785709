/*
 * Provides helpers for the platform tests: a temporary folder that deletes itself, whole-file
 * reads and writes, and child processes connected through pipes. start_process builds the child's
 * environment from the parent's plus the overrides and starts the program with piped stdin and
 * stdout. It returns a Child, whose finish reads the remaining output and waits for the process to
 * end. run_process does both in one call, and run_unprivileged calls it after changing ownership
 * and modes. Tool lookup reports through gtest failures.
 */
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tl/base/log.hpp"

extern char** environ;

namespace tl::platform::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and not empty; mkdtemp replaces the six X's inside
    // templ's own buffer.
    std::string templ = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tl-platform-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything removable again (tests take permissions away).
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Symlinks are skipped so chmod cannot follow them out of the tree. Every call takes an
        // error code, so a failure ends the loop quietly and the destructor never throws.
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path_, ec);
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Parent folders are created first; an existing file is truncated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Child::read_line() {
    std::string line;
    char c;
    // Reading one byte at a time takes nothing past the newline out of the pipe, so later reads
    // still see it. At end of input the partial line comes back, or an empty string.
    while (::read(stdout_fd, &c, 1) == 1) {
        if (c == '\n') break;
        line.push_back(c);
    }
    return line;
}

ProcessResult Child::finish() {
    ProcessResult result;
    // Closing stdin first lets a child that reads until end of input exit; otherwise the read loop
    // below could block forever.
    if (stdin_fd >= 0) ::close(stdin_fd);
    stdin_fd = -1;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(stdout_fd, buffer, sizeof buffer);
        // An interrupted read is retried; end of input or any other error stops the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(stdout_fd);
    stdout_fd = -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A process ended by a signal gives -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Child start_process(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    for (const auto& entry : env) {
        const auto eq = entry.find('=');
        // Without '=', eq is npos and the whole entry is the name, so it is only removed.
        // "PATH=/x" first drops every "PATH=" entry, then is appended. Matching name plus '='
        // keeps "PATHX=" untouched.
        const std::string name = entry.substr(0, eq);
        std::erase_if(environment,
                      [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (eq != std::string::npos) environment.push_back(entry);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    int in[2], out[2];
    // With O_CLOEXEC the parent's pipe ends do not leak into the child; the dup2 copies onto fds 0
    // and 1 do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    Child child;
    // PATH of the new environment decides which program runs.
    std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // posix_spawnp searches the caller's PATH, not envp, so the new PATH is set for the call and
    // restored right after. Without a PATH entry the parent's own PATH is used.
    for (const auto& e : environment)
        if (e.rfind("PATH=", 0) == 0) ::setenv("PATH", e.c_str() + 5, 1);
    const int rc = ::posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
    ::setenv("PATH", saved_path.c_str(), 1);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // On failure both remaining pipe ends are closed before throwing.
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    child.stdin_fd = in[1];
    child.stdout_fd = out[0];
    return child;
}

ProcessResult run_process(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    return start_process(argv, env).finish();
}

ProcessResult run_unprivileged(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                               const fs::path& tree, const fs::path& locked) {
    const bool root = ::geteuid() == 0;
    std::vector<std::string> command = argv;
    if (root) {
        const std::string setpriv = require_tool("setpriv");
        // The build tree may be out of the other user's reach: run a copy.
        const fs::path copy = tree / ".unprivileged-program";
        // The copy is placed inside tree so the ownership loop below also hands it over.
        fs::copy_file(command[0], copy, fs::copy_options::overwrite_existing);
        command[0] = copy.string();
        // {"/b/prog","x"} becomes
        // {setpriv,"--reuid=nobody","--regid=nogroup","--clear-groups","--","<tree>/.unprivileged-program","x"}.
        command.insert(command.begin(), {setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
        const auto give = [](const fs::path& p) {
            // lchown changes a symlink itself, not its target.
            if (::lchown(p.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << p;
        };
        ::chmod(tree.c_str(), 0755);
        give(tree);
        for (const auto& entry : fs::recursive_directory_iterator(tree)) give(entry.path());
        // Because locked is root-owned with mode 0755, the other user cannot add or delete
        // entries; mode 0755 is restored after the run so TempDir can clean up.
        if (::chown(locked.c_str(), 0, 0) != 0) ADD_FAILURE() << "chown " << locked;
        ::chmod(locked.c_str(), 0755);
    } else {
        ::chmod(locked.c_str(), 0555);
    }
    auto result = run_process(command, env);
    ::chmod(locked.c_str(), 0755);
    return result;
}

std::string helper_path() {
    const char* path = std::getenv("TL_PLATFORM_HELPER");
    if (path == nullptr) throw std::runtime_error("TL_PLATFORM_HELPER is not set (run the tests through ctest)");
    return path;
}

std::string require_tool(const std::string& name) {
    // Only these fixed folders are searched, not PATH; the first executable match wins.
    for (const char* dir : {"/usr/bin", "/bin", "/usr/sbin", "/sbin", "/usr/local/bin"}) {
        const std::string candidate = std::string(dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    ADD_FAILURE() << "the test needs " << name << " (scripts/install-deps.sh installs it)";
    // Returns an empty string after a non-fatal failure, so the caller keeps running.
    return {};
}

void log_everything() {
    tl::log::Config config;
    config.filter = *tl::log::parse_filter("debug");
    config.color = false;
    tl::log::init(config);
}

}  // namespace tl::platform::test
