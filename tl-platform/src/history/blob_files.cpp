#include "blob_files.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <limits>

#include "../lib/fs.hpp"
#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"
#include "tl/platform/history.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::platform {

namespace fs = std::filesystem;

namespace detail {

namespace {

bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t since_epoch_nanos() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return nanos < 0 ? 0 : nanos;
}

}  // namespace

std::string blob_tool_part(std::string_view tool) {
    std::string out;
    for (char c : tool) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a multi-byte character
        out.push_back(is_ascii_alnum(c) ? c : '_');
    }
    return out;
}

bool is_blob_file_name(std::string_view name) {
    if (!name.ends_with(".txt")) return false;
    name.remove_suffix(4);
    const std::size_t stamp = name.rfind('-');
    if (stamp == std::string_view::npos || !is_digits(name.substr(stamp + 1))) return false;
    name = name.substr(0, stamp);
    const std::size_t pid = name.rfind('-');
    if (pid == std::string_view::npos || !is_digits(name.substr(pid + 1))) return false;
    const std::string_view tool = name.substr(0, pid);
    return std::all_of(tool.begin(), tool.end(), [](char c) { return is_ascii_alnum(c) || c == '_'; });
}

std::vector<std::string> list_blob_files(const fs::path& blob_dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(blob_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (is_blob_file_name(name) && it->is_regular_file(ec) && !it->is_symlink(ec)) names.push_back(name);
    }
    return names;
}

bool blob_writer_may_run(std::string_view name) {
    name.remove_suffix(4);  // ".txt"
    name = name.substr(0, name.rfind('-'));
    const std::string_view digits = name.substr(name.rfind('-') + 1);
    std::int64_t pid = 0;
    for (char c : digits) {
        pid = pid * 10 + (c - '0');
        if (pid > std::numeric_limits<pid_t>::max()) return false;
    }
    // This process writes its files only after the look-up that asks.
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

Result<fs::path, IoError> write_blob(const fs::path& dir, std::string_view tool, std::string_view content) {
    if (auto made = create_dirs(dir); !made) return fail(made.error());
    const std::string tool_part = blob_tool_part(tool);
    std::int64_t stamp = since_epoch_nanos();
    for (int attempt = 0; attempt < 100; ++attempt, ++stamp) {
        fs::path path = dir / fmt::format("{}-{}-{}.txt", tool_part, ::getpid(), stamp);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(IoError::from_errno(errno));
        }
        if (auto written = write_all_and_close(fd, content); !written) {
            ::unlink(path.c_str());
            return fail(std::move(written).error());
        }
        return path;
    }
    return fail(IoError::from_errno(EEXIST));
}

}  // namespace detail

namespace detail {

namespace {

// One of the store's own files: its folder, opened without following
// anything past it, and its name in there.
struct BlobEntry {
    UniqueFd folder;  // O_PATH
    std::string name;
};

// The database is only a file on disk: a row may name any path. Only a
// file the store itself would have written there is touched, through its
// folder, so no ".." and no link leads out of it: a path directly inside
// `blob_dir` whose name has the store's pattern, naming a regular file (a
// link, even to a file in the folder, is not one).
Result<BlobEntry, IoError> find_blob(const fs::path& blob_dir, const fs::path& path) {
    const fs::path name = path.filename();
    if (blob_dir.empty() || blob_dir / name != path || !is_blob_file_name(name.native()))
        return fail(IoError::custom("not a file of the history text folder"));
    BlobEntry entry{UniqueFd(::open(blob_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), name.native()};
    if (!entry.folder.valid()) return fail(IoError::from_errno(errno));
    struct stat st {};
    if (::fstatat(entry.folder.get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(IoError::from_errno(errno));
    if (!S_ISREG(st.st_mode)) return fail(IoError::custom("not a regular file"));
    return entry;
}

}  // namespace

Result<std::string, PlatformError> read_blob(const fs::path& blob_dir, const fs::path& path) {
    auto entry = find_blob(blob_dir, path);
    if (!entry) return fail(PlatformError::io(entry.error()));
    // O_NOFOLLOW and the descriptor's own type: a link or a FIFO put in the
    // file's place since it was looked at is refused, and never blocks.
    UniqueFd file(
        ::openat(entry->folder.get(), entry->name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        return fail(
            PlatformError::io(errno == ELOOP ? IoError::custom("not a regular file") : IoError::from_errno(errno)));
    }
    auto bytes = read_open_file_bounded(file.get(), kMaxTextFileBytes);
    if (!bytes) {
        if (bytes.error().too_large) return fail(PlatformError::file_too_large(*bytes.error().too_large));
        return fail(PlatformError::io(bytes.error().io));
    }
    if (auto bad = unicode::find_utf8_problem(*bytes)) return fail(PlatformError::io(IoError::custom(bad->message())));
    return std::move(*bytes);
}

}  // namespace detail

void remove_blob_file(const fs::path& blob_dir, const fs::path& path) {
    auto entry = detail::find_blob(blob_dir, path);
    IoError error;
    if (!entry) {
        error = entry.error();
    } else if (::unlinkat(entry->folder.get(), entry->name.c_str(), 0) != 0) {
        error = IoError::from_errno(errno);
    } else {
        return;
    }
    TL_LOG(Warn, "tl_platform::history", "历史记录大文本删除失败",
           {{"path", detail::path_text(path)}, {"error", error.text()}});
}

}  // namespace tl::platform
