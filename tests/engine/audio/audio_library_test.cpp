/*
 * Checks two parts of the audio code: the library, which turns a registered name into a clip by
 * running its generator on demand, and the clip's 16-bit storage. The library is shared by the
 * whole process, so the tests use names of their own starting with "lib." and put the heard flag
 * back when they change it. Counters inside the generators show how often one really ran, and
 * equal pointers show that a clip was reused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/audio_library.h"

using namespace eng;

TEST(AudioLibrary, MakesEachClipOnceAcrossThreads) {
    // Static, so that the generator can use it without a capture and it stays valid for as long as
    // the library keeps the generator.
    static std::atomic<int> made{0};
    AudioLibrary::add("lib.once", [] {
        ++made;
        // Holds the first generation open for 20 ms, so the other threads ask for the clip while
        // it is still being made; with an instant generator a missing lock could go unnoticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return AudioClip::fromSamples(std::vector<float>(10, 0.25f));
    });
    std::vector<const AudioClip*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is already at full size, so the writes
    // need no lock. The results are read after the joins.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = AudioLibrary::clip("lib.once"); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(made.load(), 1);
    ASSERT_NE(seen[0], nullptr);
    for (const AudioClip* c : seen)
        EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(seen[0]->size(), 10u);
}

TEST(AudioLibrary, UnknownFailingAndDuplicateNames) {
    EXPECT_FALSE(AudioLibrary::has("lib.none"));
    EXPECT_EQ(AudioLibrary::clip("lib.none"), nullptr);

    // The return type must be spelled out, because a body that only throws would be deduced as
    // returning void. The exception has to stay inside the library: the name remains known, but
    // its clip is null.
    AudioLibrary::add("lib.throws", []() -> AudioClip { throw std::runtime_error("bad pattern"); });
    EXPECT_TRUE(AudioLibrary::has("lib.throws"));
    EXPECT_EQ(AudioLibrary::clip("lib.throws"), nullptr);

    AudioLibrary::add("lib.dup", [] { return AudioClip::fromSamples({0.1f}); });
    // The first registration wins. The check allows half a storage step around 0.1, which 0.9 is
    // far outside.
    AudioLibrary::add("lib.dup", [] { return AudioClip::fromSamples({0.9f}); });
    EXPECT_NEAR(AudioLibrary::clip("lib.dup")->sample(0), 0.1f, 0.5f / AudioClip::kFullScale);
}

TEST(AudioLibrary, GeneratorMayUseOtherClips) {
    AudioLibrary::add("lib.base", [] { return AudioClip::fromSamples({0.2f, 0.4f}); });
    // This generator asks the library for another clip while its own is being made. A lock that is
    // held across generators and cannot be taken again by the same thread would hang here.
    AudioLibrary::add("lib.twice", [] {
        // Works on a copy, so the stored base clip is not changed.
        AudioClip c = *AudioLibrary::clip("lib.base");
        c.pcm.insert(c.pcm.end(), c.pcm.begin(), c.pcm.end());
        return c;
    });
    const AudioClip* c = AudioLibrary::clip("lib.twice");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size(), 4u);
}

TEST(AudioLibrary, UnheardClipsAreSizedOnlyUntilSomeoneListens) {
    static std::atomic<int> full{0}, sized{0};
    AudioLibrary::add("lib.heard", [] {
        // The generator itself has to ask whether only the length is wanted. In that case it
        // returns silence of the same size, so timing and looping do not depend on whether anyone
        // listens.
        if (AudioLibrary::sizingOnly()) {
            ++sized;
            return AudioClip::fromSamples(std::vector<float>(100, 0.0f));
        }
        ++full;
        return AudioClip::fromSamples(std::vector<float>(100, 0.5f));
    });
    AudioLibrary::setHeard(false);
    const AudioClip* quiet = AudioLibrary::clip("lib.heard");
    EXPECT_EQ(AudioLibrary::clip("lib.heard"), quiet);
    // The change does not turn the quiet clip into the loud one: the next request makes a second
    // clip, and the first stays valid for voices that still use it.
    AudioLibrary::setHeard(true);
    const AudioClip* loud = AudioLibrary::clip("lib.heard");
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(loud, nullptr);
    // Four requests made so far, two unheard and one heard plus the reuse between them, must have
    // run each form of the generator just once.
    EXPECT_EQ(sized.load(), 1);
    EXPECT_EQ(full.load(), 1);
    EXPECT_EQ(quiet->size(), 100u); // still there for voices started while unheard
    EXPECT_NEAR(loud->sample(0), 0.5f, 0.5f / AudioClip::kFullScale);
    EXPECT_FALSE(AudioLibrary::sizingOnly()); // only inside the generator
    // Once made in full, an unheard run gets the full clip rather than making another.
    AudioLibrary::setHeard(false);
    EXPECT_EQ(AudioLibrary::clip("lib.heard"), loud);
    // The flag belongs to the whole process, so it is put back for the tests that follow.
    AudioLibrary::setHeard(true);
}

TEST(AudioClip, SixteenBitSamplesHoldTheMadeSoundWithinAQuantisationStep) {
    // A rising sweep with noise on it (every level and sign, as a generator makes), then the
    // edges: full scale both ways (+1 a step short), beyond it (limited), and not-a-number
    // (silence).
    std::vector<float> made;
    // A fixed seed gives the same noise on each run. The unsigned arithmetic wraps around at 32
    // bits, which is well defined.
    std::uint32_t seed = 7;
    for (int i = 0; i < 44100; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly; dividing by 2 to the 24th and
        // taking off 0.5 gives noise from -0.5 to just under 0.5.
        float noise = float(seed >> 8) / float(1 << 24) - 0.5f;
        // The sum stays within 0.8 + 0.075 = 0.875, so no sample of the sweep is limited and the
        // tolerance below holds for all of them.
        made.push_back(0.8f * std::sin(0.0005f * float(i) * float(i) / 44.1f) + 0.15f * noise);
    }
    // 16-bit samples run from -32768 to 32767, so -1 can be stored exactly but +1 comes back as
    // 32767/32768. At this scale 0.5 is a whole number of steps, and 1e-6 is about 0.03 of a step
    // and rounds to 0.
    const float top = 32767.0f / 32768.0f;
    const std::vector<std::pair<float, float>> edges = {{1.0f, top},
                                                        {-1.0f, -1.0f},
                                                        {1.7f, top},
                                                        {-3.0f, -1.0f},
                                                        {0.5f, 0.5f},
                                                        {-0.25f, -0.25f},
                                                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                                        {std::numeric_limits<float>::infinity(), 0.0f},
                                                        {0.0f, 0.0f},
                                                        {1e-6f, 0.0f}};
    for (auto [in, out] : edges)
        made.push_back(in);
    AudioClip c = AudioClip::fromSamples(made, 22050);
    EXPECT_EQ(c.sampleRate, 22050);
    ASSERT_EQ(c.size(), made.size());
    const float step = 1.0f / AudioClip::kFullScale;
    // Rounding to the nearest step is off by half a step at most; the extra 1e-7 allows for float
    // arithmetic.
    for (size_t i = 0; i < 44100; ++i)
        ASSERT_NEAR(c.sample(i), made[i], 0.5f * step + 1e-7f) << "sample " << i;
    // The edge values were added after the 44100 sweep samples, so they start at that index, and
    // they must match exactly.
    for (size_t k = 0; k < edges.size(); ++k)
        EXPECT_EQ(c.sample(44100 + k), edges[k].second) << "edge " << k;
    // Reading the whole clip at once must give the same values as reading it sample by sample.
    EXPECT_EQ(c.samples(), [&] {
        std::vector<float> all;
        for (size_t i = 0; i < c.size(); ++i)
            all.push_back(c.sample(i));
        return all;
    }());
}
