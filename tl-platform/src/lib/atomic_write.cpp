// Saving a file by replacing it: the target is resolved and opened once, an
// unnamed file in its folder takes the text, is named once it is complete
// and a rename puts it in place.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "fs.hpp"

namespace tl::platform::detail {

namespace fs = std::filesystem;

void UniqueFd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {

constexpr int kMaxLinks = 40;

// What a save replaces: the folder that holds the entry and the entry's name,
// and, when it exists, the entry itself opened without following it, with
// what that descriptor says about it.
struct SaveTarget {
    UniqueFd folder;  // O_PATH
    std::string name;
    UniqueFd file;  // O_PATH; invalid when nothing of that name exists yet
    struct stat meta {};
};

// A symbolic link is followed where the kernel's protected-symlinks rule
// would follow it: not when it sits in a sticky, world-writable folder (such
// as /tmp) and belongs neither to the user saving nor to the folder's owner,
// who could otherwise plant one and have the save write where they choose.
bool may_follow(const struct stat& link, int folder) {
    struct stat dir {};
    if (::fstat(folder, &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

Result<std::string, IoError> read_link(int link, std::size_t size_hint) {
    std::string target(size_hint + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(link, "", target.data(), target.size());
        if (n < 0) return fail(IoError::from_errno(errno));
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);  // the link changed since it was measured
    }
}

Result<SaveTarget, IoError> open_save_target(fs::path path) {
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        SaveTarget target;
        target.name = path.filename().string();
        if (target.name.empty() || target.name == "." || target.name == "..") return fail(IoError::from_errno(EISDIR));
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        target.folder = UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!target.folder.valid()) return fail(IoError::from_errno(errno));
        target.file = UniqueFd(::openat(target.folder.get(), target.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!target.file.valid()) {
            if (errno == ENOENT) return target;
            return fail(IoError::from_errno(errno));
        }
        if (::fstat(target.file.get(), &target.meta) != 0) return fail(IoError::from_errno(errno));
        if (!S_ISLNK(target.meta.st_mode)) return target;
        if (!may_follow(target.meta, target.folder.get())) return fail(IoError::from_errno(EACCES));
        auto link = read_link(target.file.get(), static_cast<std::size_t>(target.meta.st_size));
        if (!link) return fail(link.error());
        const fs::path next(*link);
        path = next.is_absolute() ? next : folder / next;
    }
    return fail(IoError::from_errno(ELOOP));
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A hidden name beside the target that nothing else uses yet is looked for
// by `attempt` (which links or creates under the name it is given and
// reports EEXIST when the name is taken).
template <class Attempt>
Result<std::string, IoError> with_fresh_name(const std::string& target, Attempt&& attempt) {
    for (int tries = 0; tries < 100; ++tries) {
        unsigned char random[8];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return fail(IoError::from_errno(errno));
        std::string name = "." + target + ".";
        for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
        const int error = attempt(name);
        if (error == 0) return name;
        if (error != EEXIST) return fail(IoError::from_errno(error));
    }
    return fail(IoError::from_errno(EEXIST));
}

// The new content's file before it has a name of its own: unnamed while it
// is written (O_TMPFILE), so a crash leaves nothing behind; where the file
// system refuses that, a hidden named file from the start.
struct Temporary {
    UniqueFd fd;
    std::string name;  // empty while unnamed
};

// Folders whose file system cannot make unnamed files answer one of these.
bool unnamed_refused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

Result<Temporary, IoError> create_temporary(int folder, const std::string& target, mode_t mode, TemporaryKind kind) {
    Temporary out;
    if (kind == TemporaryKind::Unnamed) {
        out.fd = UniqueFd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (out.fd.valid()) return out;
        if (!unnamed_refused(errno)) return fail(IoError::from_errno(errno));
    }
    auto named = with_fresh_name(target, [&](const std::string& name) {
        out.fd = UniqueFd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        return out.fd.valid() ? 0 : errno;
    });
    if (!named) return fail(named.error());
    out.name = std::move(*named);
    return out;
}

// Gives an unnamed file a hidden name in its folder. Through /proc, which
// any user may do with their own file; AT_EMPTY_PATH (which needs
// CAP_DAC_READ_SEARCH) where /proc is not mounted.
Result<std::string, IoError> link_unnamed(int fd, int folder, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return with_fresh_name(target, [&](const std::string& name) {
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != ENOENT) return errno;
        return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    });
}

}  // namespace

Result<void, IoError> atomic_write(const fs::path& requested, std::string_view bytes, TemporaryKind kind) {
    auto opened = open_save_target(requested);
    if (!opened) return fail(opened.error());
    const SaveTarget& target = *opened;
    const bool exists = target.file.valid();
    if (exists) {
        if (S_ISDIR(target.meta.st_mode)) return fail(IoError::from_errno(EISDIR));
        // A rename would put a plain file in the place of a device, FIFO or socket.
        if (!S_ISREG(target.meta.st_mode)) return fail(IoError::custom("not a regular file"));
        // Renaming over a file we may not write would get round its
        // permissions. Asked of the descriptor; by name where /proc is absent.
        const std::string self = "/proc/self/fd/" + std::to_string(target.file.get());
        int denied = ::access(self.c_str(), W_OK) == 0 ? 0 : errno;
        if (denied == ENOENT) denied = ::faccessat(target.folder.get(), target.name.c_str(), W_OK, 0) == 0 ? 0 : errno;
        if (denied != 0) return fail(IoError::from_errno(denied));
    }

    // A new file gets 0666 less the umask from the kernel; a replaced one its
    // old bits, never set-user-ID or set-group-ID: the text is new, and
    // neither the program nor the user meant it to run with another's rights.
    auto created = create_temporary(target.folder.get(), target.name, exists ? 0600 : 0666, kind);
    if (!created) return fail(created.error());
    UniqueFd tmp = std::move(created->fd);
    std::string temporary = std::move(created->name);
    // Whatever has a name by then is removed again when the save fails.
    const auto discard = [&](IoError error) {
        if (!temporary.empty()) ::unlinkat(target.folder.get(), temporary.c_str(), 0);
        return error;
    };
    if (exists) {
        // Keep the owner where we may (root saving another user's file); a
        // plain user cannot change it and keeps their own.
        if (::fchown(tmp.get(), target.meta.st_uid, target.meta.st_gid) != 0) { /* best effort */
        }
        const mode_t mode = target.meta.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
        if (::fchmod(tmp.get(), mode) != 0) return fail(discard(IoError::from_errno(errno)));
    }
    if (auto written = write_all(tmp.get(), bytes); !written) return fail(discard(written.error()));
    if (::fsync(tmp.get()) != 0) return fail(discard(IoError::from_errno(errno)));
    if (temporary.empty()) {
        // Named only now that the content is whole and on disk; a crash
        // between here and the rename is the only moment it can stay behind.
        auto linked = link_unnamed(tmp.get(), target.folder.get(), target.name);
        if (!linked) {
            // Without /proc and without the right to link by descriptor the
            // content cannot be named: it is written again under a name.
            const int error = linked.error().code;
            if (error == ENOENT || error == EPERM) return atomic_write(requested, bytes, TemporaryKind::Named);
            return fail(linked.error());
        }
        temporary = std::move(*linked);
    }
    if (::close(tmp.release()) != 0) return fail(discard(IoError::from_errno(errno)));
    if (::renameat(target.folder.get(), temporary.c_str(), target.folder.get(), target.name.c_str()) != 0)
        return fail(discard(IoError::from_errno(errno)));

    // Make the rename itself durable (a folder we may not read is left as is).
    UniqueFd folder(::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return {};
}

}  // namespace tl::platform::detail
