#include "fs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tl/base/memory.hpp"
#include "tl/base/unicode.hpp"

namespace tl::platform::detail {

namespace fs = std::filesystem;

namespace {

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

Result<void, IoError> create_parent_dirs(const fs::path& file) { return create_dirs(file.parent_path()); }

Result<std::string, ReadFailure> read_file_bounded(const fs::path& path, std::uint64_t limit) {
    // The size decides before any opening: a file above the limit is too
    // large even when it could not be opened.
    struct stat meta {};
    if (::stat(path.c_str(), &meta) != 0) return fail(ReadFailure{IoError::from_errno(errno), {}});
    if (S_ISREG(meta.st_mode) && static_cast<std::uint64_t>(meta.st_size) > limit)
        return fail(ReadFailure{{}, static_cast<std::uint64_t>(meta.st_size)});

    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) return fail(ReadFailure{IoError::from_errno(errno), {}});
    return read_open_file_bounded(file.get(), limit);
}

Result<std::string, ReadFailure> read_open_file_bounded(int fd, std::uint64_t limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(ReadFailure{IoError::from_errno(errno), {}});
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
        const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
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

std::string path_text(const fs::path& path) { return utf8_lossy(path.native()); }

}  // namespace tl::platform::detail
