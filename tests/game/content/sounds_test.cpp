// The synthesized sounds: loud enough but never above 0.8, clean starts and ends, loops that
// join without a click, and the shapes their names promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "game/content/content.h"
#include "game/content/sounds.h"

using namespace curbside::content;

namespace {

const eng::AudioClip& sound(const std::string& name) {
    registerAll();
    const eng::AudioClip* c = eng::AudioLibrary::clip(name);
    if (!c) throw std::runtime_error("no clip " + name);
    return *c;
}

float seconds(const eng::AudioClip& c) {
    return float(c.size()) / float(c.sampleRate);
}

/// Zero crossings per second over [t0, t1) seconds: a rough pitch.
float crossingRate(const eng::AudioClip& c, float t0, float t1) {
    size_t a = size_t(t0 * c.sampleRate), b = std::min(c.size(), size_t(t1 * c.sampleRate));
    int n = 0;
    for (size_t i = a + 1; i < b; ++i)
        n += (c.pcm[i - 1] < 0) != (c.pcm[i] < 0);
    return float(n) / (t1 - t0);
}

} // namespace

TEST(Sounds, EveryClipIsAudibleAndWithinPeak) {
    for (auto& [name, make] : soundMakers()) {
        const eng::AudioClip& c = sound(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(c.sampleRate, 44100);
        ASSERT_FALSE(c.empty());
        float peak = 0;
        double sq = 0;
        for (float s : c.samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            sq += double(s) * s;
        }
        EXPECT_LE(peak, 0.8f + 1e-4f);
        EXPECT_GE(peak, 0.3f);
        EXPECT_GT(std::sqrt(sq / double(c.size())), 0.01) << "too quiet";
    }
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
    for (auto& [name, make] : soundMakers()) {
        if (soundLoops(name)) continue;
        const eng::AudioClip& c = sound(name);
        SCOPED_TRACE(name);
        EXPECT_LT(std::fabs(c.sample(0)), 0.01f);
        EXPECT_LT(std::fabs(c.sample(c.size() - 1)), 0.01f);
        EXPECT_GT(seconds(c), 0.03f);
        EXPECT_LT(seconds(c), 3.0f);
    }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    for (auto& [name, make] : soundMakers()) {
        if (!soundLoops(name)) continue;
        const eng::AudioClip& c = sound(name);
        SCOPED_TRACE(name);
        std::vector<float> s = c.samples(), steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        float typicalLarge = steps[size_t(steps.size() * 0.999)];
        EXPECT_LE(std::fabs(s.front() - s.back()), typicalLarge) << "a jump at the loop point";
    }
    EXPECT_GE(seconds(sound("music_ingame")), 16.0f);
    EXPECT_LE(seconds(sound("music_ingame")), 32.0f);
    EXPECT_GE(seconds(sound("music_menu")), 16.0f);
    EXPECT_LE(seconds(sound("music_menu")), 32.0f);
    EXPECT_NEAR(seconds(sound("engine_loop")), 1.0f, 0.25f);
}

TEST(Sounds, ShapesMatchTheirNames) {
    // The engine hums low; the failure falls in pitch; the hint is two different tones; the
    // menu music is calmer (fewer sharp attacks) than the in-game music.
    EXPECT_LT(crossingRate(sound("engine_loop"), 0, 1), 400);
    const auto& fail = sound("sfx_levelfail");
    EXPECT_GT(crossingRate(fail, 0.02f, 0.25f), crossingRate(fail, 1.0f, 1.5f) * 1.15f);
    const auto& hint = sound("sfx_hint");
    EXPECT_GT(crossingRate(hint, 0.02f, 0.14f), crossingRate(hint, 0.24f, 0.4f) * 1.2f);
    auto transients = [](const eng::AudioClip& c) {
        int n = 0;
        for (size_t i = 1; i < c.size(); ++i)
            n += std::fabs(c.sample(i) - c.sample(i - 1)) > 0.08f;
        return double(n) / c.size();
    };
    EXPECT_LT(transients(sound("music_menu")), transients(sound("music_ingame")));
}

TEST(Sounds, MadeForNobodyTheyKeepTheirLengths) {
    // A run without a sound device skips the synthesis; voices still end and loop by the clips'
    // lengths, so each must be exactly as long as the heard one.
    for (auto& [name, make] : soundMakers()) {
        SCOPED_TRACE(name);
        eng::AudioLibrary::add("unheard." + name, make);
        eng::AudioLibrary::setHeard(false);
        const eng::AudioClip* unheard = eng::AudioLibrary::clip("unheard." + name);
        eng::AudioLibrary::setHeard(true);
        ASSERT_NE(unheard, nullptr);
        eng::AudioClip heard = make();
        EXPECT_EQ(unheard->size(), heard.size());
        EXPECT_EQ(unheard->sampleRate, heard.sampleRate);
        EXPECT_TRUE(std::all_of(unheard->pcm.begin(), unheard->pcm.end(), [](std::int16_t s) {
            return s == 0;
        })) << "synthesized although nobody hears it";
    }
}
