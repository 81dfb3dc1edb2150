// Files the game writes on request (state dumps, screenshots, the log): a path is checked
// before anything is written, and a failed write says so instead of passing for success.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// Why PATH cannot take a new file ("" when it can): an empty path, a folder that does not
/// exist, a folder in its place, or a device or pipe (which would block or swallow the data).
std::string outputFileProblem(const std::string& path);

/// Writes DATA as the whole file PATH; returns "" or why it failed ("the disk is full").
std::string writeOutputFile(const std::string& path, std::string_view data);

} // namespace eng
