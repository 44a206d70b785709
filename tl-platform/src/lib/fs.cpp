#include "fs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tl/base/memory.hpp"
#include "tl/base/unicode.hpp"

namespace tl::platform::detail {

namespace fs = std::filesystem;

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The process's umask, read without changing it (changing it would race with
// other threads creating files).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

// Follows a chain of symbolic links to the path that will really be replaced.
Result<fs::path, IoError> final_target(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return fail(IoError::from_errno(errno));
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        fs::path link = fs::read_symlink(path, ec);
        if (ec) return fail(io_error_from(ec));
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return fail(IoError::from_errno(ELOOP));
}

// Grows `data` to `size` bytes, keeping its content. A buffer of tens of
// megabytes is read into whole, so its pages are prepared at once.
void size_buffer(std::string& data, std::size_t size) {
    constexpr std::size_t kLargeBuffer = std::size_t{4} << 20;
    if (size >= kLargeBuffer && size > data.capacity()) {
        data.reserve(size);
        memory::prepare_for_writing(data.data(), size);
    }
    data.resize(size);
}

// Every invalid sequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (auto problem = unicode::find_utf8_problem(bytes)) {
        out.append(bytes.substr(0, problem->valid_up_to));
        out += "\xEF\xBF\xBD";
        const std::size_t skip = problem->error_length ? problem->error_length : bytes.size() - problem->valid_up_to;
        bytes.remove_prefix(problem->valid_up_to + skip);
    }
    out.append(bytes);
    return out;
}

}  // namespace

Result<void, IoError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(IoError::from_errno(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Result<void, IoError> write_all_and_close(int fd, std::string_view bytes) {
    auto written = write_all(fd, bytes);
    const int close_error = ::close(fd) != 0 ? errno : 0;
    if (!written) return written;
    if (close_error != 0) return fail(IoError::from_errno(close_error));
    return {};
}

IoError io_error_from(const std::error_code& ec) {
    if (ec.category() == std::system_category() || ec.category() == std::generic_category())
        return IoError::from_errno(ec.value());
    return IoError::custom(ec.message());
}

Result<void, IoError> create_dirs(const fs::path& dir) {
    if (dir.empty()) return {};
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail(io_error_from(ec));
    return {};
}

Result<void, IoError> create_parent_dirs(const fs::path& file) {
    return create_dirs(file.parent_path());
}

Result<std::string, ReadFailure> read_file_bounded(const fs::path& path, std::uint64_t limit) {
    // The size decides before any opening: a file above the limit is too
    // large even when it could not be opened.
    struct stat meta{};
    if (::stat(path.c_str(), &meta) != 0) return fail(ReadFailure{IoError::from_errno(errno), {}});
    if (S_ISREG(meta.st_mode) && static_cast<std::uint64_t>(meta.st_size) > limit)
        return fail(ReadFailure{{}, static_cast<std::uint64_t>(meta.st_size)});

    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging.
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) return fail(ReadFailure{IoError::from_errno(errno), {}});
    struct stat st{};
    if (::fstat(file.fd, &st) != 0) return fail(ReadFailure{IoError::from_errno(errno), {}});
    if (S_ISDIR(st.st_mode)) return fail(ReadFailure{IoError::from_errno(EISDIR), {}});
    if (!S_ISREG(st.st_mode)) return fail(ReadFailure{IoError::custom("not a regular file"), {}});
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > limit) return fail(ReadFailure{{}, size});

    // One byte more than the size shows at once whether the file grew; the
    // size may change while reading, so at most one byte past the limit is read.
    std::string data;
    size_buffer(data, static_cast<std::size_t>(size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > limit) break;
            size_buffer(data, static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, data.size() * 2 + 4096)));
        }
        // Straight into the final buffer, as much as is left in one call.
        const ssize_t n = ::read(file.fd, data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadFailure{IoError::from_errno(errno), {}});
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > limit) return fail(ReadFailure{{}, static_cast<std::uint64_t>(used)});
    data.resize(used);
    return data;
}

Result<void, IoError> atomic_write(const fs::path& requested, std::string_view bytes) {
    auto resolved = final_target(requested);
    if (!resolved) return fail(resolved.error());
    const fs::path target = *resolved;

    struct stat existing{};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return fail(IoError::from_errno(errno));
    if (exists && S_ISDIR(existing.st_mode)) return fail(IoError::from_errno(EISDIR));
    // A rename would put a plain file in the place of a device, FIFO or socket.
    if (exists && !S_ISREG(existing.st_mode)) return fail(IoError::custom("not a regular file"));
    // Renaming over a file we may not write would get round its permissions.
    if (exists && ::access(target.c_str(), W_OK) != 0) return fail(IoError::from_errno(errno));

    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string leaf = ".";
    leaf += target.filename().string();
    leaf += ".XXXXXX";
    std::string name = (dir / leaf).string();
    Fd tmp{::mkostemp(name.data(), O_CLOEXEC)};
    if (tmp.fd < 0) return fail(IoError::from_errno(errno));
    const auto discard = [&](int error) {
        ::unlink(name.c_str());
        return IoError::from_errno(error);
    };

    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~current_umask());
    if (exists) {
        // Keep the owner where we may (root saving another user's file); a
        // plain user cannot change it and keeps their own.
        if (::fchown(tmp.fd, existing.st_uid, existing.st_gid) != 0) { /* best effort */ }
    }
    if (::fchmod(tmp.fd, mode) != 0) return fail(discard(errno));
    if (auto written = write_all(tmp.fd, bytes); !written) {
        ::unlink(name.c_str());
        return fail(written.error());
    }
    if (::fsync(tmp.fd) != 0) return fail(discard(errno));
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) return fail(discard(errno));
    if (::rename(name.c_str(), target.c_str()) != 0) return fail(discard(errno));

    // Make the rename itself durable.
    Fd dir_fd{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir_fd.fd >= 0) ::fsync(dir_fd.fd);
    return {};
}

std::string path_text(const fs::path& path) { return utf8_lossy(path.native()); }

}  // namespace tl::platform::detail
