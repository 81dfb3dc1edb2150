/*
 * Wraps SQLite's default VFS so that a test can make storage fail on demand. faultyVfs() copies
 * the default, swaps in the functions here and registers the result; from then on xOpen puts a
 * wrapper in front of the real file handle, and SQLite's file calls go through it. Writes,
 * truncates, deletes and file creation look at storageFaults() first, while the other calls go
 * straight to the real VFS. A fault set or cleared during a connection therefore acts from the
 * next such call.
 */
#include "tests/support/faulty_vfs.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace curbside::test {

namespace {
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
// Thread-local like errno itself, so an injected failure on one thread does not change the error
// another thread reads.
thread_local int g_lastErrno = 0;

// SQLite allocates this block and knows it as a sqlite3_file, so base must stay the first member
// for the casts between the two types to hold.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real; // allocated right after this struct
};

// Valid once xOpen has set the pointer, which it does before anything else can use the file.
sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<FaultyFile*>(f)->real;
}

// Picks the result code SQLite would see from a real failure: ENOSPC gives SQLITE_FULL, while
// another error such as EROFS gives SQLITE_IOERR_WRITE. Call it only while a fault is set.
int failure() {
    g_lastErrno = storageFaults().failWritesWith;
    errno = g_lastErrno; // as a failed write(2) leaves it
    return g_lastErrno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

// Closes the real file but frees nothing, since both handles live in the block that SQLite owns.
int xClose(sqlite3_file* f) {
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), p, n, o);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (storageFaults().failWritesWith) return failure();
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (storageFaults().failWritesWith) return failure();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), o, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}

// Both handles share one allocation: the real one starts at ff + 1, directly behind the wrapper,
// in the extra room that szOsFile asks for.
int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultyFile*>(f);
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    // SQLite calls xClose only on a file whose pMethods is set, so this stays null until the real
    // open has succeeded.
    ff->base.pMethods = nullptr;
    // A fault blocks creation, not opening: a database that already exists still opens and then
    // fails at its first write, as on a full disk.
    if (storageFaults().failWritesWith && (flags & SQLITE_OPEN_CREATE)) {
        int exists = 0;
        // SQLite passes a null name for a temporary file; exists then stays 0 and the open is
        // refused as a new file.
        if (name) g_real->xAccess(g_real, name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) {
            g_lastErrno = storageFaults().failWritesWith;
            return SQLITE_CANTOPEN;
        }
    }
    int rc = g_real->xOpen(g_real, name, ff->real, flags, outFlags);
    if (rc == SQLITE_OK) ff->base.pMethods = &g_methods;
    return rc;
}
// In SQLite's default journal mode a commit ends by deleting the journal, so a fault set late in a
// transaction can still make the commit fail here.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (storageFaults().failWritesWith) return failure();
    return g_real->xDelete(g_real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* n, int flags, int* out) {
    return g_real->xAccess(g_real, n, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* n, int sz, char* out) {
    return g_real->xFullPathname(g_real, n, sz, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return g_real->xSleep(g_real, us);
}
int xCurrentTime(sqlite3_vfs*, double* t) {
    return g_real->xCurrentTime(g_real, t);
}
int xGetLastError(sqlite3_vfs*, int, char*) {
    // The injected error only while a fault is on; a real one (a folder for a file) otherwise.
    return storageFaults().failWritesWith ? g_lastErrno : errno;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return g_real->xCurrentTimeInt64(g_real, t);
}
} // namespace

// One object serves the whole process, so a fault reaches every connection opened through this
// VFS, whichever thread uses it.
StorageFaults& storageFaults() {
    static StorageFaults f;
    return f;
}

const char* faultyVfs() {
    if (!g_real) {
        // A null name finds the default VFS. The functions above pass g_real on, not the VFS they
        // were called with, so the real one works on its own object.
        g_real = sqlite3_vfs_find(nullptr);
        // Copying first carries over the fields not replaced below, such as the longest path name
        // the real VFS accepts.
        g_vfs = *g_real;
        g_vfs.zName = "curbside_faulty";
        // Must cover both handles, or the real VFS would write past the block. With 8-byte
        // pointers the wrapper takes 16 bytes, so a real size of 120 would give 136.
        g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
        g_vfs.pNext = nullptr;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        g_vfs.xSetSystemCall = nullptr;
        g_vfs.xGetSystemCall = nullptr;
        g_vfs.xNextSystemCall = nullptr;
        g_vfs.xDlOpen = nullptr;
        g_vfs.xDlError = nullptr;
        g_vfs.xDlSym = nullptr;
        g_vfs.xDlClose = nullptr;
        // Leaves xFetch and xUnfetch null, which is allowed because SQLite looks for them only
        // from version 3 on. Version 2 adds the xShm functions that write-ahead logging needs.
        std::memset(&g_methods, 0, sizeof g_methods);
        g_methods.iVersion = 2; // no memory-mapped pages: every write goes through xWrite
        g_methods.xClose = xClose;
        g_methods.xRead = xRead;
        g_methods.xWrite = xWrite;
        g_methods.xTruncate = xTruncate;
        g_methods.xSync = xSync;
        g_methods.xFileSize = xFileSize;
        g_methods.xLock = xLock;
        g_methods.xUnlock = xUnlock;
        g_methods.xCheckReservedLock = xCheckReservedLock;
        g_methods.xFileControl = xFileControl;
        g_methods.xSectorSize = xSectorSize;
        g_methods.xDeviceCharacteristics = xDeviceCharacteristics;
        g_methods.xShmMap = xShmMap;
        g_methods.xShmLock = xShmLock;
        g_methods.xShmBarrier = xShmBarrier;
        g_methods.xShmUnmap = xShmUnmap;
        g_vfs.iVersion = 2; // no system-call overrides
        // SQLite keeps this pointer, not a copy, so g_vfs and g_methods must live as long as the
        // process.
        sqlite3_vfs_register(&g_vfs, 0);
    }
    return g_vfs.zName;
}

} // namespace curbside::test
