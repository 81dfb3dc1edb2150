// The preference store: kinds and missing values, reopening, a killed writer, a damaged file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/console.h"
#include "engine/prefs/preference_store.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
struct TempStore {
    TempStore() {
        static int n = 0;
        dir = fs::temp_directory_path() / ("curbside_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir);
        path = (dir / "prefs.sqlite3").string();
    }
    ~TempStore() { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};
} // namespace

TEST(PreferenceStore, KindsMissingValuesAndOneKindPerKey) {
    TempStore t;
    PreferenceStore s(t.path);
    EXPECT_FALSE(s.hasKey("TotalCoins"));
    EXPECT_EQ(s.getInt("TotalCoins"), 0);
    EXPECT_EQ(s.getFloat("TopSpeed"), 0.0f);
    EXPECT_EQ(s.getString("tutorialmode"), "");
    s.setInt("TotalCoins", 0);
    EXPECT_TRUE(s.hasKey("TotalCoins")); // a stored 0 is not missing
    s.setInt("LevelNumber", -2147483647 - 1);
    EXPECT_EQ(s.getInt("LevelNumber"), INT32_MIN);
    s.setFloat("TopSpeed", 57.4f);
    EXPECT_EQ(s.getFloat("TopSpeed"), 57.4f);
    s.setString("Soundon", "true");
    EXPECT_EQ(s.getString("Soundon"), "true");
    // Read as another kind: that kind's missing value.
    EXPECT_EQ(s.getInt("Soundon"), 0);
    EXPECT_EQ(s.getString("TopSpeed"), "");
    s.setString("TopSpeed", "fast");
    EXPECT_EQ(s.getFloat("TopSpeed"), 0.0f);
    EXPECT_EQ(s.entry("TopSpeed")->kind, PreferenceStore::Kind::String);
}

TEST(PreferenceStore, ValuesSurviveAReopen) {
    TempStore t;
    {
        PreferenceStore s(t.path);
        s.setInt("LevelNumber", 7);
        s.setString("name", "it's \"quoted\"; DROP TABLE prefs;--");
    }
    PreferenceStore s(t.path);
    EXPECT_EQ(s.getInt("LevelNumber"), 7);
    EXPECT_EQ(s.getString("name"), "it's \"quoted\"; DROP TABLE prefs;--");
    EXPECT_EQ(s.all().size(), 2u);
}

TEST(PreferenceStore, WritesSurviveSigkillOfTheWriter) {
    TempStore t;
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        PreferenceStore s(t.path);
        for (int i = 1; i <= 200; ++i) s.setInt("counter", i);
        char ok = 'k';
        (void)!write(pipefd[1], &ok, 1);
        for (;;) s.setFloat("TopSpeed", 1.0f); // keeps writing until killed
    }
    close(pipefd[1]);
    char c;
    ASSERT_EQ(read(pipefd[0], &c, 1), 1);
    usleep(20000);
    kill(child, SIGKILL);
    int status;
    waitpid(child, &status, 0);
    close(pipefd[0]);
    PreferenceStore s(t.path);
    EXPECT_EQ(s.getInt("counter"), 200);
    EXPECT_EQ(s.getFloat("TopSpeed"), 1.0f);
    EXPECT_TRUE(s.movedAside().empty());
}

TEST(PreferenceStore, DamagedFileIsKeptAsideAndDefaultsFollow) {
    TempStore t;
    std::ofstream(t.path, std::ios::binary) << "this is not a database, just words the player wrote" << std::string(5000, 'x');
    Console console;
    console.setEcho(false);
    PreferenceStore s(t.path, &console);
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_TRUE(fs::exists(s.movedAside()));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find(s.movedAside()), std::string::npos);
    EXPECT_FALSE(s.hasKey("anything"));
    s.setInt("LevelNumber", 3);
    PreferenceStore again(t.path);
    EXPECT_EQ(again.getInt("LevelNumber"), 3);
    EXPECT_TRUE(again.movedAside().empty());
}
