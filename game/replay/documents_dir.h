// The player's documents folder, as the desktop names it: XDG_DOCUMENTS_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else $HOME/Documents.
#pragma once

#include <string>

namespace curbside {

/// The documents folder ("" when neither the desktop's setting nor HOME is known).
std::string documentsDir();

} // namespace curbside
