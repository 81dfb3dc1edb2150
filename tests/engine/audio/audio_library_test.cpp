#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/audio_library.h"

using namespace eng;

TEST(AudioLibrary, MakesEachClipOnceAcrossThreads) {
    static std::atomic<int> made{0};
    AudioLibrary::add("lib.once", [] {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        AudioClip c;
        c.samples.assign(10, 0.25f);
        return c;
    });
    std::vector<const AudioClip*> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = AudioLibrary::clip("lib.once"); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(made.load(), 1);
    ASSERT_NE(seen[0], nullptr);
    for (const AudioClip* c : seen)
        EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(seen[0]->samples.size(), 10u);
}

TEST(AudioLibrary, UnknownFailingAndDuplicateNames) {
    EXPECT_FALSE(AudioLibrary::has("lib.none"));
    EXPECT_EQ(AudioLibrary::clip("lib.none"), nullptr);

    AudioLibrary::add("lib.throws", []() -> AudioClip { throw std::runtime_error("bad pattern"); });
    EXPECT_TRUE(AudioLibrary::has("lib.throws"));
    EXPECT_EQ(AudioLibrary::clip("lib.throws"), nullptr);

    AudioLibrary::add("lib.nan", [] {
        AudioClip c;
        c.samples = {0.5f, std::numeric_limits<float>::quiet_NaN()};
        return c;
    });
    const AudioClip* nan = AudioLibrary::clip("lib.nan");
    ASSERT_NE(nan, nullptr);
    EXPECT_EQ(nan->samples[1], 0.0f);

    AudioLibrary::add("lib.dup", [] { return AudioClip{44100, {0.1f}}; });
    AudioLibrary::add("lib.dup", [] { return AudioClip{44100, {0.9f}}; });
    EXPECT_FLOAT_EQ(AudioLibrary::clip("lib.dup")->samples[0], 0.1f);
}

TEST(AudioLibrary, GeneratorMayUseOtherClips) {
    AudioLibrary::add("lib.base", [] { return AudioClip{44100, {0.2f, 0.4f}}; });
    AudioLibrary::add("lib.twice", [] {
        AudioClip c = *AudioLibrary::clip("lib.base");
        c.samples.insert(c.samples.end(), c.samples.begin(), c.samples.end());
        return c;
    });
    const AudioClip* c = AudioLibrary::clip("lib.twice");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->samples.size(), 4u);
}

TEST(AudioLibrary, UnheardClipsAreSizedOnlyUntilSomeoneListens) {
    static std::atomic<int> full{0}, sized{0};
    AudioLibrary::add("lib.heard", [] {
        AudioClip c;
        c.samples.assign(100, 0.0f);
        if (AudioLibrary::sizingOnly()) {
            ++sized;
            return c;
        }
        ++full;
        c.samples.assign(100, 0.5f);
        return c;
    });
    AudioLibrary::setHeard(false);
    const AudioClip* quiet = AudioLibrary::clip("lib.heard");
    EXPECT_EQ(AudioLibrary::clip("lib.heard"), quiet);
    AudioLibrary::setHeard(true);
    const AudioClip* loud = AudioLibrary::clip("lib.heard");
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(sized.load(), 1);
    EXPECT_EQ(full.load(), 1);
    EXPECT_EQ(quiet->samples.size(), 100u); // still there for voices started while unheard
    EXPECT_FLOAT_EQ(loud->samples[0], 0.5f);
    EXPECT_FALSE(AudioLibrary::sizingOnly()); // only inside the generator
    // Once made in full, an unheard run gets the full clip rather than making another.
    AudioLibrary::setHeard(false);
    EXPECT_EQ(AudioLibrary::clip("lib.heard"), loud);
    AudioLibrary::setHeard(true);
}
