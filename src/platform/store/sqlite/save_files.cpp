/*
 * Each step here reports failure by a return value and, where the player needs one, a reason in
 * words. The store's open takes the Lock first, then asks writable(), clears leftovers and has
 * check_header() judge the bytes, which decides whether move_aside() is used. New content reaches
 * its final name by one path: a unique_temp() name in the same folder, a sync of the file, then
 * durable_rename(). The order matters, since a rename made before the sync could leave the final
 * name on content that never reached the disk.
 */
#include "platform/store/sqlite/save_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

namespace tatami::save_files {

fs::path with(const fs::path& p, const std::string& suffix) {
    fs::path q = p;
    q += suffix;
    return q;
}

fs::path dir_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

Lock::Lock(const fs::path& save) {
    const fs::path p = with(save, ".lock");
    fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // flock needs no write access; when there is no lock file to read either, the reason is
        // the first one (a read-only folder), not the missing file.
        const int made = errno;
        fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0 && errno == ENOENT) errno = made;
    }
    if (fd_ < 0) {
        why_ = std::strerror(errno);
        return;
    }
    // LOCK_NB makes a held lock fail at once instead of blocking the start. EWOULDBLOCK means
    // another holder, so Busy; other errors leave the state Unavailable with the reason taken
    // before close() can change errno.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            state_ = State::Busy;
        } else {
            why_ = std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
}

Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

fs::path unique_temp(const fs::path& p, const std::string& tag) {
    // One generator per thread, because the backup thread makes temporary names as well as the
    // game thread.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return with(p, tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(rng() & 0xffffffffu));
}

void remove_leftovers(const fs::path& save) {
    const std::string name = save.filename().string();
    // Matching by prefix also catches log files: `save.db.new-41-7-wal` starts with
    // `save.db.new-`.
    const std::string prefixes[] = {name + ".new-", name + ".restore-", name + ".backup.new-"};
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir_of(save), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string n = it->path().filename().string();
        for (const std::string& p : prefixes)
            if (n.rfind(p, 0) == 0) {
                // A separate error code, so that one file that cannot be removed does not end the
                // loop, which stops on `ec`.
                std::error_code rm;
                fs::remove(it->path(), rm);
            }
    }
}

bool sync_path(const fs::path& p, bool dir) {
    int fd = ::open(p.c_str(), (dir ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// False can also mean that the rename took place but the folder's sync failed, so `to` may already
// hold the new content.
bool durable_rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec && sync_path(dir_of(to), true);
}

bool durable_copy(const fs::path& from, const fs::path& to) {
    fs::path tmp = unique_temp(to, ".restore");
    std::error_code ec;
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec || !sync_path(tmp, false) || !durable_rename(tmp, to)) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

namespace {
std::string stamp() {
    std::time_t t = std::time(nullptr);
    char b[32];
    std::strftime(b, sizeof b, "%Y%m%d-%H%M%S", std::gmtime(&t));
    return b;
}
}  // namespace

fs::path move_aside(const fs::path& file) {
    fs::path base = with(file, ".damaged-" + stamp());
    fs::path target = base;
    std::error_code ec;
    // The `-wal` name is tested too, because logs may have been moved aside without a save,
    // leaving `target` itself free. Taken names go on to `-1`, `-2` and so forth.
    for (int i = 1; fs::exists(target, ec) || fs::exists(with(target, "-wal"), ec); ++i)
        target = with(base, "-" + std::to_string(i));
    // An error here is passed over: with only stray logs there is no save to rename, and the logs
    // must still move.
    fs::rename(file, target, ec);
    for (const char* suffix : kCompanions) {
        fs::path from = with(file, suffix);
        if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, with(target, suffix), ec);
    }
    sync_path(dir_of(file), true);
    return target;
}

void remove_with_companions(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanions) fs::remove(with(file, suffix), ec);
}

Kind kind_of(const fs::path& p, std::string* what) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    if (S_ISREG(st.st_mode)) return Kind::Regular;
    if (what)
        *what = S_ISLNK(st.st_mode)    ? "a symbolic link"
                : S_ISDIR(st.st_mode)  ? "a folder"
                : S_ISFIFO(st.st_mode) ? "a pipe"
                                       : "not a regular file";
    return Kind::Other;
}

bool writable(const fs::path& save, std::string& why) {
    const fs::path dir = dir_of(save);
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        why = "its folder " + dir.string() + (errno == EROFS ? " is read-only" : " cannot be written") +
              " (" + std::strerror(errno) + ")";
        return false;
    }
    // A save that does not exist yet passes; the folder check above covers creating it.
    if (::access(save.c_str(), F_OK) == 0 && ::access(save.c_str(), W_OK) != 0) {
        why = std::string("the file cannot be written (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

Header check_header(const fs::path& file, std::string& why) {
    // Non-blocking, so that a pipe in the save's place cannot hang the start; it is then no regular file.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::string("it cannot be read (") + std::strerror(errno) + ")";
        return Header::Unreadable;
    }
    struct stat st {};
    unsigned char h[100] = {};
    ssize_t got = -1;
    int read_errno = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        got = ::pread(fd, h, sizeof h, 0);
        read_errno = errno;
    }
    ::close(fd);
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return Header::Unreadable;
    }
    // The choice of result matters: open_checked() turns Damaged into a save that gets moved
    // aside, while Unreadable leaves it where it is.
    if (got < 0) {
        why = std::string("it cannot be read (") + std::strerror(read_errno) + ")";
        return Header::Unreadable;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size == 0) {
        why = "it is empty";
        return Header::Damaged;
    }
    // The 16 bytes compared are the 15 visible characters and the string's closing zero byte.
    if (size < sizeof h || std::memcmp(h, "SQLite format 3", 16) != 0) {
        why = "it is not a database";
        return Header::Damaged;
    }
    // Saves are always kept in WAL mode; a file in another mode would be rewritten by the switch.
    if (h[18] != 2 || h[19] != 2) {
        why = "its header is damaged";
        return Header::Damaged;
    }
    // The page size is stored high byte first: 0x10 0x00 gives 4096. 65536 does not fit in two
    // bytes, so it is stored as 1.
    unsigned page = (h[16] << 8) | h[17];
    if (page == 1) page = 65536;
    // A page size must be a power of two, and the file a whole number of pages: with 4096, 12288
    // bytes pass, while 12000 leave 3808 over and count as cut short.
    if (page < 512 || (page & (page - 1)) != 0 || size % page != 0) {
        why = "it is cut short";
        return Header::Damaged;
    }
    return Header::Ok;
}

}  // namespace tatami::save_files
