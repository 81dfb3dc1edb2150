// The console and the files the game writes: a bounded tail of lines for long sessions, a log
// file that refuses what cannot take it and is not handed to programs the game starts, and
// writes that do not fit reported as failures.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "engine/core/console.h"
#include "engine/core/output_file.h"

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

namespace {
/// Files may grow to LIMIT bytes for the life of the object (as a full disk stops them).
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    rlimit saved;
    void (*oldHandler)(int);
};
} // namespace

TEST(OutputFiles, AWriteThatDoesNotFitIsReportedNotPassedOff) {
    fs::path dump = fs::temp_directory_path() / ("curbside_dump_" + std::to_string(::getpid()) + ".json");
    fs::path log = fs::temp_directory_path() / ("curbside_full_" + std::to_string(::getpid()) + ".log");
    {
        FileSizeLimit limit(4096);
        EXPECT_NE(eng::writeOutputFile(dump.string(), std::string(10000, 'x')), "");
        EXPECT_EQ(eng::writeOutputFile(dump.string(), "{}\n"), "");
        Console c;
        c.setEcho(false);
        ASSERT_EQ(c.openLogFile(log.string()), "");
        testing::internal::CaptureStderr();
        for (int i = 0; i < 100; ++i) c.log(std::string(100, 'y'));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot write the log"), std::string::npos) << err;
        EXPECT_EQ(err.find("cannot write the log", err.find("cannot write the log") + 1), std::string::npos)
            << "reported more than once:\n" << err;
        EXPECT_EQ(c.lines().size(), 100u); // the game goes on
    }
    fs::remove(dump);
    fs::remove(log);
}
