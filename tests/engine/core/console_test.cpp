// The console: a bounded tail of lines for long sessions, and a log file that refuses what
// cannot take it and is not handed to programs the game starts.
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "engine/core/console.h"

using eng::Console;
namespace fs = std::filesystem;

TEST(Console, KeepsABoundedTailOfItsLines) {
    Console c;
    c.setEcho(false);
    const size_t total = 5 * Console::kKeptLines + 17;
    for (size_t i = 0; i < total; ++i)
        c.log("line " + std::to_string(i));
    ASSERT_GE(c.lines().size(), Console::kKeptLines);
    EXPECT_LE(c.lines().size(), 2 * Console::kKeptLines);
    EXPECT_EQ(c.lines().back(), "line " + std::to_string(total - 1));
    // The tail is whole: consecutive lines up to the last one.
    size_t first = total - c.lines().size();
    EXPECT_EQ(c.lines().front(), "line " + std::to_string(first));
}

TEST(Console, LogFileIsRefusedWhereItCannotGoAndClosedOnExec) {
    Console c;
    c.setEcho(false);
    EXPECT_NE(c.openLogFile("/dev/full").find("device or pipe"), std::string::npos);
    EXPECT_NE(c.openLogFile("/nonexistent-folder/game.log").find("does not exist"), std::string::npos);
    fs::path log = fs::temp_directory_path() / ("curbside_console_" + std::to_string(::getpid()) + ".log");
    ASSERT_EQ(c.openLogFile(log.string()), "");
    c.log("Complete Event");
    int flags = -1;
    for (auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(e.path(), ec) == log)
            flags = fcntl(std::stoi(e.path().filename().string()), F_GETFD);
    }
    ASSERT_NE(flags, -1) << "the log file is not open";
    EXPECT_TRUE(flags & FD_CLOEXEC);
    fs::remove(log);
}
