#pragma once
// A failing disk for the save tests: a SQLite VFS named "fault" that wraps the default one and
// fails the n-th write or sync, once or for good. Every file SQLite opens through it counts. It
// also plays a small disk: with `space` set, a write that would make the files of the written
// file's folder hold more than `space` bytes fails with SQLITE_FULL, as a full disk does; with
// `full` set, every write fails so (another program took the last byte, on a file system that
// needs new room even to overwrite).
#include <sqlite3.h>

#include <cstring>
#include <filesystem>

namespace tatami::test {

struct Faults {
    enum class Kind { Write, Sync };
    Kind kind = Kind::Write;
    long at = 0;           // the n-th call of that kind fails (1-based); 0: none fails
    bool forever = false;  // and every one after it
    long writes = 0, syncs = 0, failed = 0;
    std::uintmax_t space = 0;  // bytes the folder may hold; 0: no limit
    bool full = false;
    long full_refusals = 0;
    void reset(Kind k, long n, bool always) { *this = Faults{k, n, always}; }
    void off() { *this = Faults{}; }
    bool hit(Kind k) {
        long& n = k == Kind::Write ? writes : syncs;
        ++n;
        bool fail = kind == k && at > 0 && (n == at || (forever && n > at));
        failed += fail ? 1 : 0;
        return fail;
    }
};

inline Faults& faults() {
    static Faults f;
    return f;
}

namespace fault_detail {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
    const char* name;    // SQLite keeps it for as long as the file is open
};

// Bytes held by the regular files of `dir`.
inline std::uintmax_t used(const std::filesystem::path& dir) {
    std::uintmax_t n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec)) n += e.file_size(ec);
    return n;
}

// Whether the small disk has room for a write of `n` bytes at `off` into `f`.
inline bool room(sqlite3_file* f, int n, sqlite3_int64 off) {
    Faults& fs = faults();
    const char* name = reinterpret_cast<File*>(f)->name;
    if (fs.full) return false;
    if (!fs.space || !name) return true;
    sqlite3_int64 size = 0;
    reinterpret_cast<File*>(f)->real->pMethods->xFileSize(reinterpret_cast<File*>(f)->real, &size);
    const sqlite3_int64 grow = off + n - size;
    if (grow <= 0) return true;
    return used(std::filesystem::path(name).parent_path()) + static_cast<std::uintmax_t>(grow) <= fs.space;
}

inline sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int close(sqlite3_file* f) {
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
inline int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (faults().hit(Faults::Kind::Write)) return SQLITE_IOERR_WRITE;
    if (!room(f, n, o)) {
        ++faults().full_refusals;
        return SQLITE_FULL;
    }
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 n) {
    return real(f)->pMethods->xTruncate(real(f), n);
}
inline int sync(sqlite3_file* f, int flags) {
    if (faults().hit(Faults::Kind::Sync)) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
inline int size(sqlite3_file* f, sqlite3_int64* n) {
    return real(f)->pMethods->xFileSize(real(f), n);
}
inline int lock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
inline int unlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
inline int reserved(sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
inline int control(sqlite3_file* f, int op, void* a) {
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
inline int sector(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
inline int device(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
inline int shm_map(sqlite3_file* f, int p, int s, int e, void volatile** m) {
    return real(f)->pMethods->xShmMap(real(f), p, s, e, m);
}
inline int shm_lock(sqlite3_file* f, int o, int n, int fl) {
    return real(f)->pMethods->xShmLock(real(f), o, n, fl);
}
inline void shm_barrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
inline int shm_unmap(sqlite3_file* f, int d) {
    return real(f)->pMethods->xShmUnmap(real(f), d);
}
inline int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return real(f)->pMethods->xFetch(real(f), o, n, p);
}
inline int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

inline const sqlite3_io_methods kMethods = {
    3,       close,  read,   write,   truncate, sync,        size,      lock,  unlock, reserved,
    control, sector, device, shm_map, shm_lock, shm_barrier, shm_unmap, fetch, unfetch};

inline sqlite3_vfs*& base() {
    static sqlite3_vfs* b = nullptr;
    return b;
}

inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    File* w = reinterpret_cast<File*>(f);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->name = name;
    std::memset(w->real, 0, static_cast<std::size_t>(base()->szOsFile));
    int rc = base()->xOpen(base(), name, w->real, flags, out);
    w->base.pMethods = w->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace fault_detail

// Registers the "fault" VFS once (not as the default).
inline void install_fault_vfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* b = sqlite3_vfs_find(nullptr);
        fault_detail::base() = b;
        sqlite3_vfs v = *b;
        v.zName = "fault";
        v.szOsFile = static_cast<int>(sizeof(fault_detail::File)) + b->szOsFile;
        v.xOpen = fault_detail::open;
        v.pNext = nullptr;
        return v;
    }();
    static bool done = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)done;
}

}  // namespace tatami::test
