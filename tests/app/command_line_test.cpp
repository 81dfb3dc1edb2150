// The command line as a player or a tool uses it: play scripts, state dumps, script errors,
// and the prefs sub-command.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/support/game_harness.h"

namespace fs = std::filesystem;
using curbside::test::GameHarness;

namespace {
// The exit code and all the text of one finished run; code is -1 when the process did not exit
// normally, for instance when a signal ended it.
struct ProcessResult {
    int code;
    std::string out;
};

// Runs the game binary through the shell and waits for it. The prefix goes in front of the binary,
// so it can be an environment assignment or a wrapper such as env or timeout. Standard error is
// merged into standard output, so one string holds both. The shell splits the arguments, which is
// how a quoted '' reaches the program as an empty argument.
ProcessResult run(const std::string& args, const std::string& prefix = "") {
    std::string cmd = prefix + std::string(CURBSIDE_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    // Reads to the end of the stream before pclose, so a child with much to say is never left
    // blocked on a full pipe while this side waits for it.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Writes the text to a fresh temporary file and returns its path. The stream is a temporary object
// that closes at the end of its statement, so the text is on file before a child process opens it.
// The caller removes the file.
std::string writeScript(const std::string& text) {
    std::string path = GameHarness::tempPath("script") + ".txt";
    std::ofstream(path) << text;
    return path;
}
} // namespace

TEST(CommandLine, ScriptDumpsTheStateAsJson) {
    std::string prefs = GameHarness::tempPath("cl") + ".sqlite3";
    std::string dump = GameHarness::tempPath("dump") + ".json";
    // The dump comes before quit, and the huge frame count after it would keep the run going for a
    // long time if quit did not end the script.
    std::string script =
        writeScript("# the first-run road\nframes 61\nwait 0.5\ndump " + dump + "\nquit\nframes 100000\n");
    ProcessResult r = run("--headless --prefs " + prefs + " --script " + script);
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dump);
    auto d = nlohmann::json::parse(in);
    EXPECT_EQ(d["scene"], "Loading");
    // 61 frames, then half a second at 60 frames a second, which is 30 more: 91.
    EXPECT_EQ(d["frame"], 91);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["listenerVolume"], 1.0);
    EXPECT_TRUE(d["quality"].is_number_integer());
    // Compares the whole entry, so a right number stored under the wrong kind fails too.
    EXPECT_EQ(d["prefs"]["LevelNumber"], (nlohmann::json{{"kind", "int"}, {"value", 1}}));
    EXPECT_EQ(d["prefs"]["tutorialmode"]["value"], "false");
    EXPECT_TRUE(d["console"].is_array());
    bool sawWaitCanvas = false, sawConfigs = false;
    for (auto& o : d["objects"]) {
        // A key with a null value still counts as contained, so each object must carry the full
        // set of keys even where one does not apply to it, as with the canvas's alpha below.
        for (const char* k : {"path", "name", "tag", "active", "activeInHierarchy", "canvasEnabled",
                              "position", "euler", "scale", "alpha", "text", "sprite"})
            ASSERT_TRUE(o.contains(k)) << k;
        if (o["path"] == "WaitCanvas") {
            sawWaitCanvas = true;
            EXPECT_EQ(o["canvasEnabled"], true);
            EXPECT_TRUE(o["alpha"].is_null());
        }
        if (o["path"] == "WaitCanvas/waittext") EXPECT_EQ(o["text"], "PLEASE WAIT");
        if (o["name"] == "GameConfigs") sawConfigs = true; // persistent objects are listed too
    }
    EXPECT_TRUE(sawWaitCanvas);
    EXPECT_TRUE(sawConfigs);
    for (auto* f : {&prefs, &dump, &script})
        fs::remove(*f);
}

// A script error must end the run with code 2 and a message that starts with the script's path and
// the line at fault. Each case gives the script, the line expected in the message, counted from 1,
// and a piece of text the message must contain.
TEST(CommandLine, BadScriptLinesStopWithFileLineAndExitTwo) {
    struct Case {
        const char* text;
        int line;
        const char* mentions;
    };
    const Case cases[] = {
        {"frames 10\nfly away\n", 2, "unknown command 'fly'"},
        {"frames ten\n", 1, "'ten'"},
        {"drive 2 0 1\n", 1, "'2'"},
        {"key sideways Up\n", 1, "key down|up KEY"},
        {"clock set \"13/45/2026 10:00:00\"\n", 1, "date-time"},
        {"frames 2\npress NoSuchButton\n", 2, "NoSuchButton"},
        {"screenshot /tmp/x.png\n", 1, "screenshot"},
        // Spans that fit no counter or calendar.
        {"frames 1e300\n", 1, "'1e300'"},
        {"wait 1e12\n", 1, "'1e12'"},
        {"hold Up 1e300\n", 1, "'1e300'"},
        {"clock advance 99999999999999999999d\n", 1, "time span"},
        {"clock advance 4000000d\n", 1, "time span"},
        {"clock set \"01/01/9999 00:00:00\"\nclock advance 3650d\n", 2, "years 1 to 9999"},
        // Control characters never reach the terminal as they are.
        {"press Bad\x1b[2JName\n", 1, "'Bad\\x1B[2JName'"},
        // Files the script writes.
        {"dump /dev/full\n", 1, "device or pipe"},
        {"dump /nonexistent-folder/state.json\n", 1, "the folder '/nonexistent-folder' does not exist"},
        {"screenshot /nonexistent-folder/shot.png\n", 1, "does not exist"},
    };
    std::string prefs = GameHarness::tempPath("bad") + ".sqlite3";
    for (const Case& c : cases) {
        std::string script = writeScript(c.text);
        ProcessResult r = run("--headless --prefs " + prefs + " --script " + script);
        EXPECT_EQ(r.code, 2) << c.text;
        EXPECT_NE(r.out.find(script + ":" + std::to_string(c.line) + ": "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        // The raw escape byte must not occur anywhere in the output; the escape-character case
        // above expects its spelled-out form instead.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        fs::remove(script);
    }
    fs::remove(prefs);
}

// Follows one store through separate processes, so each value read back has been through the file.
// The exit codes tell the outcomes apart: 0 for success, 1 for a key that is not there, 2 for a
// value or kind that cannot be accepted.
TEST(CommandLine, PrefsSubcommandReadsAndWritesTheStore) {
    std::string prefs = GameHarness::tempPath("cli") + ".sqlite3";
    EXPECT_EQ(run("prefs set TotalCoins int 1234 --prefs " + prefs).code, 0);
    EXPECT_EQ(run("prefs set TopSpeed float 57.5 --prefs " + prefs).code, 0);
    EXPECT_EQ(run("prefs set tutorialmode string true --prefs " + prefs).code, 0);
    ProcessResult get = run("prefs get TotalCoins --prefs " + prefs);
    EXPECT_EQ(get.code, 0);
    // A get prints the bare value and a newline, with no key or kind, so its output can be used
    // directly by another program.
    EXPECT_EQ(get.out, "1234\n");
    ProcessResult list = run("prefs list --prefs " + prefs);
    EXPECT_NE(list.out.find("TopSpeed\tfloat\t57.5"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("tutorialmode\tstring\ttrue"), std::string::npos) << list.out;
    EXPECT_EQ(run("prefs set TotalCoins int lots --prefs " + prefs).code, 2);
    // 99999999999 is a well-formed number but does not fit a 32-bit int, whose largest value is
    // 2147483647; it has to be refused, not wrapped.
    EXPECT_EQ(run("prefs set TotalCoins int 99999999999 --prefs " + prefs).code, 2);
    EXPECT_EQ(run("prefs set TotalCoins double 1 --prefs " + prefs).code, 2);
    EXPECT_EQ(run("prefs get Missing --prefs " + prefs).code, 1);
    // The three refused writes above must have left the earlier value alone.
    EXPECT_EQ(run("prefs get TotalCoins --prefs " + prefs).out, "1234\n");
    // SQLite may leave a write-ahead log and a shared-memory file beside the database. Removing a
    // file that is not there is no error, so the list can name both in any case.
    for (const char* s : {"", "-wal", "-shm"})
        fs::remove(prefs + s);
}

// Every entry is added after --headless, so an option accepted by mistake would start a game
// without a window and end with some other code or output. The list mixes malformed values,
// missing values, empty values, options that exclude each other and an unknown word.
TEST(CommandLine, EveryUsageErrorExitsTwo) {
    for (const char* args : {"--size 12x", "--clock yesterday", "--headless --offscreen", "--no-such-option",
                             "--fps abc", "--fps -5", "--script", "--script ''", "--clock ''",
                             "--log=", "--prefs ''", "--size ''", "stray-word"}) {
        ProcessResult r = run(std::string("--headless ") + args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
        EXPECT_FALSE(r.out.empty()) << args;
    }
}

TEST(CommandLine, NoDisplayIsOneLineAndAFailure) {
    // The store's folder does not exist, so a start that opened the store before looking for a
    // display would complain about the store instead.
    ProcessResult r = run("--prefs /nonexistent/never-opened.sqlite3 ",
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // A display that is named but does not open: the same, not an invisible window.
    std::string prefs = GameHarness::tempPath("display") + ".sqlite3";
    // The timeout wrapper ends a hanging run after 20 seconds with its own exit code, 124, so a
    // hang shows up as a failed check on code 1 instead of blocking the suite.
    ProcessResult named =
        run("--prefs " + prefs, "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97 timeout 20 ");
    EXPECT_EQ(named.code, 1) << named.out;
    EXPECT_NE(named.out.find("no usable display"), std::string::npos) << named.out;
    // A video driver that does not start: said so in one line, not a crash on the way out.
    ProcessResult driver =
        run("--offscreen --prefs " + prefs, "env SDL_VIDEODRIVER=no-such-driver timeout 20 ");
    EXPECT_EQ(driver.code, 1) << driver.out;
    EXPECT_NE(driver.out.find("cannot start SDL video"), std::string::npos) << driver.out;
    EXPECT_EQ(std::count(driver.out.begin(), driver.out.end(), '\n'), 1) << driver.out;
    for (const char* s : {"", "-wal", "-shm", ".lock"})
        fs::remove(prefs + s);
}

TEST(CommandLine, OnlyAGameWithAPictureLoadsSdl) {
    // SDL brings some fifty libraries (X11, Wayland, sound servers) that cost every start
    // several milliseconds: a headless game and a prefs command never open it.
    std::string prefs = GameHarness::tempPath("sdl") + ".sqlite3";
    std::string script = writeScript("frames 150\nquit\n");
    // LD_DEBUG=files makes the glibc loader report on standard error each library it handles. That
    // report lands in the captured output, where a search for the library's name tells whether it
    // was loaded.
    ProcessResult headless = run("--headless --prefs " + prefs + " --script " + script, "LD_DEBUG=files ");
    ASSERT_EQ(headless.code, 0) << headless.out;
    EXPECT_EQ(headless.out.find("libSDL2"), std::string::npos) << "a headless game loaded SDL";
    ProcessResult get = run("prefs get LevelNumber --prefs " + prefs, "LD_DEBUG=files ");
    EXPECT_EQ(get.code, 0) << get.out;
    EXPECT_EQ(get.out.find("libSDL2"), std::string::npos) << "the prefs command loaded SDL";
    // A game meant for a window opens SDL even when the display fails (the loader does report it).
    ProcessResult window =
        run("--prefs " + prefs,
            "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LD_DEBUG=files DISPLAY=:97 timeout 20 ");
    EXPECT_EQ(window.code, 1);
    // This is the counterpart of the two searches above: it shows that the name does appear in the
    // loader's report when the library is opened. The failure message is cut to 2000 characters
    // because the report is long.
    EXPECT_NE(window.out.find("libSDL2"), std::string::npos) << window.out.substr(0, 2000);
    for (const std::string& f : {prefs, prefs + "-wal", prefs + "-shm", prefs + ".lock", script})
        fs::remove(f);
}

TEST(CommandLine, OutputFilesThatCannotTakeTheDataAreRefused) {
    std::string prefs = GameHarness::tempPath("out") + ".sqlite3";
    std::string fifo = GameHarness::tempPath("fifo");
    // Opening a pipe for writing normally blocks until someone opens it for reading, and nobody
    // does here, so the game has to recognise the pipe before it opens it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string script = writeScript("dump " + fifo + "\n");
    ProcessResult dump = run("--headless --prefs " + prefs + " --script " + script);
    EXPECT_EQ(dump.code, 2) << dump.out; // refused, not blocked on a pipe nobody reads
    EXPECT_NE(dump.out.find("device or pipe"), std::string::npos) << dump.out;
    // /dev/full can be opened but fails each write as if the disk were full, while the second path
    // cannot be opened at all. Both must give the same message.
    for (const char* log : {"/dev/full", "/nonexistent-folder/game.log"}) {
        ProcessResult r = run("--headless --prefs " + prefs + " --log " + log + " --script " + script);
        // The script would end the run with 2 at its dump, so a 1 shows that the log file was
        // refused before the script got that far.
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(std::string("--log: cannot write '") + log + "'"), std::string::npos) << r.out;
    }
    for (const std::string& f : {prefs, prefs + "-wal", prefs + "-shm", prefs + ".lock", fifo, script})
        fs::remove(f);
}
