// Why the preference store could not open or write: SQLite's result code and the system's
// errno turned into one plain reason a player can act on ("the disk is full").
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

/// The store cannot be used at all (it could not be opened even for reading, or the file is
/// not a saved game). The message is one line naming the file and the cause.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The reason behind SQLite result RC (extended codes welcome) with the system error SYSERRNO
/// (0 when unknown), e.g. "the disk is full" or "it is locked by another process".
std::string describeStoreFailure(int rc, int sysErrno);

/// True when RC means the file itself is no database or is damaged (not a passing fault).
bool isDamageCode(int rc);

} // namespace eng
