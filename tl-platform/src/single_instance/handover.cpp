#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../config/record_decoder.hpp"
#include "../lib/fs.hpp"
#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/reader.hpp"
#include "tl/core/writer.hpp"
#include "tl/platform/single_instance.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTarget = "tl_platform::single_instance";

// Serialises the launches that add to the file and the instance that takes
// it: an exclusive flock on the state folder itself, so no extra file exists.
class FolderLock {
public:
    explicit FolderLock(const fs::path& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// The strings of a hand-over text, or the reason it is not a list of strings.
Result<std::vector<std::string>, std::string> parse_list(std::string text) {
    if (auto bad = unicode::find_utf8_problem(text)) return fail(bad->message());
    auto outcome = core::read_json(std::move(text), core::ReaderOptions{.max_depth = 128});
    if (!outcome) return fail(outcome.error().display_text());
    std::vector<std::string> paths;
    std::string error;
    if (!detail::decode_string_list(outcome->document.root(), paths, error)) return fail(error);
    return paths;
}

std::string compact_list(const std::vector<std::string>& paths) {
    std::string out;
    out.reserve(128);
    out += "[";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) out += ",";
        core::append_json_string(out, paths[i]);
    }
    out += "]";
    return out;
}

}  // namespace

Result<void, PlatformError> forward_open_requests(const UserDirs& dirs, std::span<const fs::path> paths) {
    if (paths.empty()) return {};
    if (!dirs.persistent) return fail(PlatformError::io(IoError::custom("no private per-user directory is available")));
    const fs::path folder = state_dir(dirs);
    const fs::path target = handover_file(dirs);
    if (auto made = detail::create_dirs(folder); !made) return fail(PlatformError::io(made.error()));

    FolderLock lock(folder);
    if (!lock.held()) return fail(PlatformError::io(IoError::from_errno(errno)));

    // Keep what earlier launches left and the running instance has not taken.
    std::vector<std::string> list;
    if (auto earlier = detail::read_file_bounded(target, kMaxTextFileBytes)) {
        if (auto parsed = parse_list(std::move(*earlier))) list = std::move(*parsed);
    }
    for (const auto& path : paths) list.push_back(detail::path_text(path));
    const std::string text = compact_list(list);

    // A unique temporary name, so that launches never write into one file.
    std::string temp = (folder / "pending-open.json.XXXXXX.tmp").string();
    const int fd = ::mkostemps(temp.data(), 4, O_CLOEXEC);
    if (fd < 0) return fail(PlatformError::io(IoError::from_errno(errno)));
    auto written = detail::write_all_and_close(fd, text);
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) written = fail(IoError::from_errno(errno));
    if (!written) {
        ::unlink(temp.c_str());
        return fail(PlatformError::io(written.error()));
    }
    return {};
}

std::vector<std::string> take_open_requests(const UserDirs& dirs, HandoverWarnings& warned) {
    if (!dirs.persistent) return {};
    const fs::path target = handover_file(dirs);
    // The usual case at every frame: no file, no lock taken.
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 && errno == ENOENT) {
        warned.last.clear();
        return {};
    }

    const std::string path_text = detail::path_text(target);
    const auto warn = [&](const char* message, const std::string& error) {
        std::string seen = std::string(message) + "\n" + error;
        if (seen == warned.last) return;
        TL_LOG(Warn, kTarget, message, {{"path", path_text}, {"error", error}});
        warned.last = std::move(seen);
    };
    std::string text;
    {
        FolderLock lock(state_dir(dirs));
        auto bytes = detail::read_file_bounded(target, kMaxTextFileBytes);
        if (!bytes) {
            const auto& failure = bytes.error();
            if (!failure.too_large && failure.io.is_not_found()) {
                warned.last.clear();
                return {};
            }
            warn("二次启动参数读取失败", failure.too_large
                                             ? PlatformError::file_too_large(*failure.too_large).display_text()
                                             : failure.io.text());
            return {};
        }
        text = std::move(*bytes);
        // Bytes that are not UTF-8 make the file unreadable as text: it stays.
        if (auto bad = unicode::find_utf8_problem(text)) {
            warn("二次启动参数读取失败", bad->message());
            return {};
        }
        if (::unlink(target.c_str()) != 0) {
            // The file would be read again at every frame: open nothing.
            warn("二次启动参数清理失败", IoError::from_errno(errno).text());
            return {};
        }
    }
    warned.last.clear();
    auto paths = parse_list(std::move(text));
    if (!paths) {
        warn("二次启动参数解析失败", paths.error());
        return {};
    }
    return std::move(*paths);
}

std::vector<std::string> take_open_requests(const UserDirs& dirs) {
    HandoverWarnings warned;
    return take_open_requests(dirs, warned);
}

}  // namespace tl::platform
