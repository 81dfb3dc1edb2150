/*
 * Tests whether a path can take a file, then writes the data in one go. Both functions report by
 * text, where an empty string means success.
 */
#include "engine/core/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/message_text.h"

namespace eng {

namespace fs = std::filesystem;

std::string outputFileProblem(const std::string& path) {
    if (path.empty()) return "no file name given";
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "dump.txt" has no parent and passes this test.
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return "the folder " + quotedForMessage(parent.string()) + " does not exist";
    // The error-code form does not throw; a missing file matches none of the tests below and is
    // accepted.
    auto st = fs::status(path, ec);
    if (fs::is_directory(st)) return quotedForMessage(path) + " is a folder";
    if (fs::exists(st) && !fs::is_regular_file(st))
        return quotedForMessage(path) + " is a device or pipe, not a file";
    return "";
}

std::string writeOutputFile(const std::string& path, std::string_view data) {
    if (std::string problem = outputFileProblem(path); !problem.empty()) return problem;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::strerror(errno);
    size_t written = std::fwrite(data.data(), 1, data.size(), f);
    int err = written == data.size() ? 0 : errno;
    // Buffered bytes may reach the file only here or at the close, so both are checked; the first
    // error is kept, and the file is closed even after a failure.
    if (std::fflush(f) != 0 && !err) err = errno;
    if (std::fclose(f) != 0 && !err) err = errno;
    return err ? std::strerror(err) : "";
}

} // namespace eng
