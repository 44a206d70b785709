// File-system helpers shared by the services: bounded reading, atomic
// replacement, folder creation, path texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform::detail {

IoError io_error_from(const std::error_code& ec);

// A file descriptor that is closed with its owner (-1: none).
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd_, -1); }
    void reset();

private:
    int fd_ = -1;
};

// Creates the folder with all missing parents (0777 before the umask).
Result<void, IoError> create_dirs(const std::filesystem::path& dir);
// The same for the folder that holds `file`, when it has one.
Result<void, IoError> create_parent_dirs(const std::filesystem::path& file);

struct ReadFailure {
    IoError io;
    std::optional<std::uint64_t> too_large;  // set instead of io when over the limit
};

// Reads a regular file whole, never more than limit + 1 bytes. A file larger
// than the limit fails with too_large (the size); a folder fails with its
// system error; anything else that is not a regular file (FIFO, device,
// socket) fails with an own error without blocking.
Result<std::string, ReadFailure> read_file_bounded(const std::filesystem::path& path, std::uint64_t limit);
// The same for a file the caller opened for reading (with O_NONBLOCK, so
// that a FIFO never blocks).
Result<std::string, ReadFailure> read_open_file_bounded(int fd, std::uint64_t limit);

// Where atomic_write keeps the new content until it replaces the target.
enum class TemporaryKind : std::uint8_t {
    // An unnamed file in the target's folder (O_TMPFILE), named only once
    // the content is whole: a process that dies while writing leaves nothing
    // behind. Falls back to Named where the file system refuses it.
    Unnamed,
    // A hidden file ".NAME.XXXXXXXX" beside the target from the start.
    Named,
};

// Replaces the file with `bytes`: the new content is written into a
// temporary file in the same folder, flushed and renamed over the target. A
// symbolic link is followed to its final target, except where the kernel's
// protected-symlinks rule would refuse it (EACCES). The target is opened
// once, and its type, mode and owner are taken from that descriptor: an
// existing file keeps its permission bits without set-user-ID and
// set-group-ID (and, where allowed, its owner). A target that is not a
// regular file (a folder, FIFO, device or socket) is refused. The parent
// folder must exist, and the folder is flushed after the rename.
Result<void, IoError> atomic_write(const std::filesystem::path& path, std::string_view bytes,
                                   TemporaryKind kind = TemporaryKind::Unnamed);

// Writes the bytes in full, retrying interrupted writes.
Result<void, IoError> write_all(int fd, std::string_view bytes);
// The same, then closes `fd` in any case; the first error is the one reported.
Result<void, IoError> write_all_and_close(int fd, std::string_view bytes);

// The path as UTF-8 text, invalid bytes replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace tl::platform::detail
