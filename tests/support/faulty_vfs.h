// A SQLite VFS for tests that fails the way full disks and read-only file systems do, so the
// preference store's handling of them runs in CI without root or a special mount.
#pragma once

namespace curbside::test {

struct StorageFaults {
    /// Every write, truncate and new file fails with this system error (0: none), e.g.
    /// ENOSPC for a full disk or EROFS for a read-only file system.
    int failWritesWith = 0;
};

/// Registers the VFS once (not as the default) and returns its name for StoreOptions::vfs.
const char* faultyVfs();
/// The faults the VFS injects right now; tests set and clear them.
StorageFaults& storageFaults();

/// Sets a fault for the life of the object.
struct ScopedStorageFault {
    explicit ScopedStorageFault(int err) { storageFaults().failWritesWith = err; }
    ~ScopedStorageFault() { storageFaults().failWritesWith = 0; }
};

} // namespace curbside::test
