/*
 * Names and holds a per-user single-instance lock. The identifier joins the user id with, in the
 * second overload, a hash of the data directory, so each user and each data folder gets its own
 * name. acquire_instance_lock binds a Unix stream socket to that name in the abstract namespace,
 * where only one socket can hold an address; EADDRINUSE means another instance holds it and yields
 * an empty optional. The returned InstanceLock owns the socket, and the name stays taken while its
 * descriptor is open.
 */
#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "tl/platform/single_instance.hpp"

namespace tl::platform {

namespace {
constexpr const char* kLockError = "new abstract addr error";
}

std::string instance_identifier() { return fmt::format("com.morvane.travlo.uid{}", ::getuid()); }

std::string instance_identifier(const UserDirs& dirs) {
    // FNV-1a over the path bytes: stable across runs and builds.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : dirs.data_dir.native()) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return fmt::format("{}.d{:016x}", instance_identifier(), hash);
}

// Closes its own descriptor first and leaves other at -1, so neither destructor closes the moved
// socket; the self check keeps it from closing the one it keeps.
InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

Result<std::optional<InstanceLock>, PlatformError> acquire_instance_lock(std::string_view identifier) {
    if (identifier.size() > kMaxInstanceIdentifier) return fail(PlatformError::single_instance(kLockError));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(PlatformError::single_instance(kLockError));
    // Owning the descriptor at once closes the socket on every early return.
    InstanceLock lock(fd);

    // Abstract address: a NUL, then the name without a terminator.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, identifier.data(), identifier.size());
    // Family field, leading NUL and name bytes: a 10-byte identifier gives the offset of sun_path
    // plus 11.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + identifier.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // Another process holds the name: success, with no lock.
        if (errno == EADDRINUSE) return std::optional<InstanceLock>();
        return fail(PlatformError::single_instance(kLockError));
    }
    return std::optional<InstanceLock>(std::move(lock));
}

}  // namespace tl::platform
