// One running instance per user: a lock named in the Linux abstract socket
// namespace, and the hand-over file through which later launches pass their
// file arguments to the running instance.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform {

// Longest identifier the abstract socket address can hold.
inline constexpr std::size_t kMaxInstanceIdentifier = 107;

// The identifier of this user's instance: a reverse-domain name followed by
// the real user id, so that another user's instance never counts as ours.
std::string instance_identifier();

// The identifier for instances that share these user directories: the one
// above followed by a short digest of the data directory. The hand-over file
// lives in that directory, so a launch only defers to an instance that will
// actually read the files it hands over.
std::string instance_identifier(const UserDirs& dirs);

// The held lock: a Unix stream socket bound to the identifier (never listened
// on). Dropping it frees the name; so does the kernel when the process ends.
class InstanceLock {
public:
    explicit InstanceLock(int fd) : fd_(fd) {}
    InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// The lock when this is the first instance; nothing when another instance
// holds it; SingleInstance "new abstract addr error" when no lock can be made
// (including an identifier longer than 107 bytes).
Result<std::optional<InstanceLock>, PlatformError> acquire_instance_lock(std::string_view identifier);

// Adds the paths to the hand-over file (pending-open.json in the state
// folder). The file is replaced atomically under a unique temporary name, and
// a list that the running instance has not taken yet is kept in front of the
// new paths. An empty list writes nothing.
Result<void, PlatformError> forward_open_requests(const UserDirs& dirs, std::span<const std::filesystem::path> paths);

// What a running instance last warned about while taking hand-overs. The
// instance looks at every frame, and a failure that stays (a file where the
// state folder should be, a hand-over file that cannot be removed) is logged
// when it appears, not at every look.
struct HandoverWarnings {
    std::string last;  // the message and error of the last warning; empty after a clean look
};

// The paths later launches left, in order; the file is removed. Never fails:
// problems are logged (tl_platform::single_instance) and give an empty list,
// as does a file that cannot be removed (it would otherwise open again at
// every call). A warning equal to `warned.last` is not logged again.
std::vector<std::string> take_open_requests(const UserDirs& dirs, HandoverWarnings& warned);
// The same for a single look: every problem is logged.
std::vector<std::string> take_open_requests(const UserDirs& dirs);

}  // namespace tl::platform
