/*
 * Turns a SQLite result and an errno into one phrase; causes are tested in order and the first
 * match wins.
 */
#include "engine/prefs/store_failure.h"

#include <cerrno>
#include <sqlite3.h>

namespace eng {

std::string describeStoreFailure(int rc, int sysErrno) {
    // The low byte holds the primary code: 778 (SQLITE_IOERR_WRITE) gives 10, SQLITE_IOERR.
    int primary = rc & 0xff;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) return "the disk is full";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "it is locked by another process";
    if (sysErrno == ENAMETOOLONG) return "the path is too long";
    if (sysErrno == EROFS) return "the file system is read-only";
    if (sysErrno == EISDIR) return "a folder stands where one of its files belongs";
    // Must follow the EROFS test, or a read-only file system reported as SQLITE_READONLY would be
    // blamed on permissions.
    if (sysErrno == EACCES || sysErrno == EPERM || primary == SQLITE_READONLY || primary == SQLITE_PERM)
        return "no permission to write there";
    if (primary == SQLITE_CANTOPEN && sysErrno == ENOENT) return "its folder does not exist";
    if (primary == SQLITE_NOTADB) return "it is not a database";
    if (primary == SQLITE_CORRUPT) return "it is damaged";
    std::string text = sqlite3_errstr(rc);
    if (sysErrno != 0) text += " (system error " + std::to_string(sysErrno) + ")";
    return text;
}

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace eng
