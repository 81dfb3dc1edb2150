/*
 * Holds an exclusive flock through an open descriptor for the object's lifetime; only a lock
 * already taken throws, other failures leave it unheld.
 */
#include "engine/prefs/store_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/message_text.h"
#include "engine/prefs/store_failure.h"

namespace eng {

StoreLock::StoreLock(const std::string& storePath) {
    if (storePath == ":memory:") return;
    std::string path = lockPath(storePath);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw StoreError("the game is already running on the saved game " + quotedForMessage(storePath) +
                             "; close the other copy first");
        return;
    }
    m_fd = fd;
}

StoreLock::~StoreLock() {
    // Closing releases the lock; the file itself stays on disk.
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace eng
