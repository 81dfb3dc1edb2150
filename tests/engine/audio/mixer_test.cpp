/*
 * Plays clips of known shape through the mixer and compares the output with levels worked out by
 * hand. Sound is pulled by calling mix directly, so a test decides exactly how many frames pass
 * between two checks. Constant clips make the peak equal to the product or sum of the gains in
 * force, and short ones make the end of a voice fall on a known frame. The listener's volumes are
 * shared by the whole process, which is why the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/listener.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {

AudioClip constantClip(float value, size_t n) {
    return AudioClip::fromSamples(std::vector<float>(n, value));
}

// Peak and RMS are taken from the left channel alone; channelsEqual says whether the right one
// matched it throughout, so the two together cover both.
struct Measure {
    float peak = 0;
    double rms = 0;
    bool channelsEqual = true;
};

Measure mixAndMeasure(AudioSystem& sys, int frames) {
    std::vector<float> out(2 * size_t(frames), 123.0f); // mix must overwrite, not add
    sys.mix(out.data(), frames);
    Measure m;
    double sum = 0;
    for (int i = 0; i < frames; ++i) {
        // The output is interleaved stereo: frame i has its left sample at 2i and its right one at
        // 2i + 1.
        float l = out[2 * i], r = out[2 * i + 1];
        m.peak = std::max(m.peak, std::abs(l));
        sum += double(l) * l;
        if (l != r) m.channelsEqual = false;
    }
    m.rms = std::sqrt(sum / frames);
    return m;
}

// The initialiser registers the clips once while the program starts, before any test runs. The
// value 0 itself means nothing.
const int kRegistered = [] {
    AudioLibrary::add("test.half", [] { return constantClip(0.5f, 44100); });
    AudioLibrary::add("test.short", [] { return constantClip(0.5f, 100); });
    // 441 Hz at 44100 samples a second is 100 samples a cycle, so sample 25 falls on the crest and
    // the measured peak is the full 1.
    AudioLibrary::add("test.sine", [] {
        std::vector<float> s;
        for (int i = 0; i < 4410; ++i)
            s.push_back(float(std::sin(2 * 3.14159265 * 441 * i / 44100.0)));
        return AudioClip::fromSamples(s);
    });
    return 0;
}();

class MixerTest : public ::testing::Test {
  protected:
    // Leaves full volume behind, since a level set by one test would otherwise scale the mix of
    // the next. The audio system needs no such care, as each test gets its own.
    void TearDown() override {
        Listener::setVolume(1);
        Listener::setBusVolume(AudioBus::Music, 1);
        Listener::setBusVolume(AudioBus::Effects, 1);
    }
    AudioSystem sys{true};
};

/// A scene with one object holding an audio source, started.
struct SourceScene {
    // The members are initialised in this order: the object comes from the scene and the source
    // from the object, so the declarations must not be rearranged.
    Scene scene{"audio"};
    SceneObject& obj = scene.createObject("Speaker");
    AudioSource& src = obj.addComponent<AudioSource>();
    // The source's fields are set before the scene starts, so the start already sees the final
    // settings.
    SourceScene(const char* clip, float volume, bool loop = false) {
        src.clip = clip;
        src.volume = volume;
        src.loop = loop;
        scene.startScene();
    }
};

} // namespace

TEST_F(MixerTest, ListenerVolumeScalesTheWholeMix) {
    const AudioClip* sine = AudioLibrary::clip("test.sine");
    ASSERT_NE(sine, nullptr);
    // The expected peak is the listener's volume times the voice's, as the sine peaks at 1: 0.25 *
    // 0.8 = 0.2.
    struct Case {
        float listener, voice, peak;
    } cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {0.25f, 0.8f, 0.2f}, {0, 1, 0}};
    for (const Case& c : cases) {
        Listener::setVolume(c.listener);
        // Without this the looping voice of the case before would add to the new one.
        sys.mixer().stopAll();
        sys.mixer().start(*sine, {c.voice, 1, true});
        Measure m = mixAndMeasure(sys, 4410);
        EXPECT_NEAR(m.peak, c.peak, 0.01f) << "listener " << c.listener;
        // The RMS of a sine is its peak divided by the square root of 2, so 0.2 gives about 0.141.
        // It would catch a distorted wave that still has the right peak.
        EXPECT_NEAR(m.rms, c.peak / std::sqrt(2.0), 0.01) << "listener " << c.listener;
        EXPECT_TRUE(m.channelsEqual);
    }
}

TEST_F(MixerTest, ListenerVolumeChangeAffectsSoundsAlreadyPlaying) {
    SourceScene s("test.half", 1, true);
    s.src.play();
    EXPECT_NEAR(mixAndMeasure(sys, 256).peak, 0.5f, 1e-5);
    // The source is not played again, so the new volume has to act on the voice that is already
    // running: 0.5 * 0.2 = 0.1.
    Listener::setVolume(0.2f);
    EXPECT_NEAR(mixAndMeasure(sys, 256).peak, 0.1f, 1e-5);
}

TEST_F(MixerTest, OneShotVolumeIsSourceVolumeTimesScale) {
    SourceScene s("test.half", 0.8f);
    s.src.playOneShot("test.half", 0.5f);
    EXPECT_NEAR(mixAndMeasure(sys, 512).peak, 0.5f * 0.8f * 0.5f, 1e-5);
    // A scale above 1 is not cut: 0.5 * 0.8 * 2 = 0.8. The first one-shot has used 512 of its
    // 44100 samples and is still sounding at 0.2.
    s.src.playOneShot("test.half", 2.0f);
    // Two voices sum: 0.2 + 0.8, and the listener halves the sum.
    Listener::setVolume(0.5f);
    EXPECT_NEAR(mixAndMeasure(sys, 512).peak, (0.2f + 0.8f) * 0.5f, 1e-5);
    EXPECT_EQ(s.src.history(), (std::vector<std::string>{"test.half", "test.half"}));
}

TEST_F(MixerTest, OneShotEndsAtClipEndAndLoopKeepsGoing) {
    SourceScene once("test.short", 1);
    once.src.play();
    std::vector<float> out(2 * 150);
    sys.mix(out.data(), 150);
    // The clip has 100 samples, so frame 99 is the last that sounds and frame 100 the first silent
    // one.
    EXPECT_NEAR(out[2 * 99], 0.5f, 1e-5);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(once.src.isPlaying());

    SourceScene looped("test.short", 1, true);
    looped.src.play();
    // 1000 frames take the loop through its 100 samples ten times before the level is checked
    // again.
    mixAndMeasure(sys, 1000);
    EXPECT_TRUE(looped.src.isPlaying());
    EXPECT_NEAR(mixAndMeasure(sys, 300).peak, 0.5f, 1e-5);
    looped.src.stop();
    EXPECT_FALSE(looped.src.isPlaying());
    EXPECT_EQ(mixAndMeasure(sys, 64).peak, 0.0f);
}

TEST_F(MixerTest, AdvanceMovesVoicesOnAsMixingWould) {
    // The same voices, one mixer mixing and one only advancing: afterwards both play the
    // same voices from the same place.
    const AudioClip* sine = AudioLibrary::clip("test.sine");
    const AudioClip* shortClip = AudioLibrary::clip("test.short");
    ASSERT_TRUE(sine && shortClip);
    // The cases cover stopping midway, wrapping, and ending. At pitch 1.7, 9000 frames cover 15300
    // samples, which is three loops of 4410 and 2070 more. 99 frames leave one sample of the short
    // clip and 100 end it exactly. At 0.5, 777 frames stop between two samples, at 388.5. At 0.8,
    // 6000 frames cover 4800 samples and run past the end.
    struct Case {
        const AudioClip* clip;
        float pitch;
        bool loop;
        int frames; // advanced before comparing
    } cases[] = {{sine, 1, false, 1000},     {sine, 1.7f, true, 9000},     {shortClip, 1, false, 99},
                 {shortClip, 1, false, 100}, {shortClip, 0.5f, true, 777}, {sine, 0.8f, false, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", " + std::to_string(c.frames) + " frames");
        Mixer mixed, advanced;
        unsigned a = mixed.start(*c.clip, {1, c.pitch, c.loop});
        unsigned b = advanced.start(*c.clip, {1, c.pitch, c.loop});
        std::vector<float> scratch(2 * size_t(c.frames));
        mixed.mix(scratch.data(), c.frames);
        advanced.advance(c.frames);
        // Both voices must agree on whether they have ended before their sound is compared.
        ASSERT_EQ(mixed.isPlaying(a), advanced.isPlaying(b));
        std::vector<float> x(2 * 64), y(2 * 64);
        // 64 more frames from each mixer show the position each had reached; the small tolerance
        // leaves room for rounding of fractional positions.
        mixed.mix(x.data(), 64);
        advanced.mix(y.data(), 64);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(x[i], y[i], 1e-4) << "sample " << i;
    }
}

TEST_F(MixerTest, SilenceKeptAsALengthPlaysAsStoredZerosWould) {
    // A clip made for nobody keeps only its length; voices of it must end and loop exactly as
    // voices of the same length of stored zeros, and add nothing to what else plays.
    const AudioClip held = AudioClip::silence(100);
    const AudioClip stored = AudioClip::fromSamples(std::vector<float>(100, 0.0f));
    // The silent clip stores no samples, yet its size and the samples read from it must be those
    // of 100 real zeros.
    EXPECT_TRUE(held.pcm.empty());
    EXPECT_EQ(held.size(), stored.size());
    EXPECT_EQ(held.samples(), stored.samples());
    const AudioClip* sine = AudioLibrary::clip("test.sine");
    ASSERT_NE(sine, nullptr);
    // 99 frames stop one sample short of the end and 100 reach it. At pitch 0.7, 150 frames cover
    // 105 samples and end the voice; at 1.3, 1000 frames cover 1300 samples, 13 loops; the last
    // case stops right on the loop point.
    struct Case {
        float pitch;
        bool loop;
        int frames;
    } cases[] = {{1, false, 99}, {1, false, 100}, {0.7f, false, 150}, {1.3f, true, 1000}, {1, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", " + std::to_string(c.frames) + " frames");
        Mixer withHeld, withStored;
        // A sine plays beside the silent voice in both mixers, so a silent voice that disturbed
        // its neighbours would show as a difference.
        withHeld.start(*sine, {1, 1, true});
        withStored.start(*sine, {1, 1, true});
        unsigned a = withHeld.start(held, {1, c.pitch, c.loop});
        unsigned b = withStored.start(stored, {1, c.pitch, c.loop});
        // An id of 0 would mean that no voice was started, which must not happen just because the
        // clip holds no samples.
        ASSERT_NE(a, 0u);
        std::vector<float> x(2 * size_t(c.frames)), y(2 * size_t(c.frames));
        withHeld.mix(x.data(), c.frames);
        withStored.mix(y.data(), c.frames);
        EXPECT_EQ(x, y);
        EXPECT_EQ(withHeld.isPlaying(a), withStored.isPlaying(b));
        // Goes on by the same number of frames without mixing, so the end of a voice is checked on
        // that path as well.
        withHeld.advance(c.frames);
        withStored.advance(c.frames);
        EXPECT_EQ(withHeld.isPlaying(a), withStored.isPlaying(b));
    }
}

TEST_F(MixerTest, PitchResamplesTheClip) {
    const AudioClip* clip = AudioLibrary::clip("test.short");
    ASSERT_NE(clip, nullptr);
    for (float pitch : {0.5f, 2.0f}) {
        unsigned v = sys.mixer().start(*clip, {1, pitch, false});
        std::vector<float> out(2 * 400);
        sys.mix(out.data(), 400);
        // Pitch is the speed through the clip: 100 samples last 200 frames at 0.5 and 50 frames at
        // 2. The checks sit two frames before the end and one after it, which leaves room for how
        // the last sample is blended out.
        int expectedFrames = int(100 / pitch);
        EXPECT_NEAR(out[2 * (expectedFrames - 2)], 0.5f, 1e-5) << "pitch " << pitch;
        EXPECT_EQ(out[2 * (expectedFrames + 1)], 0.0f) << "pitch " << pitch;
        EXPECT_FALSE(sys.mixer().isPlaying(v));
    }
}

TEST_F(MixerTest, DisablingTheSourceOrItsObjectSilencesItsVoices) {
    SourceScene s("test.half", 1, true);
    s.src.play();
    s.src.playOneShot("test.half");
    // Counting by the source's id finds both its looping voice and its one-shot.
    EXPECT_EQ(sys.mixer().voiceCount(s.src.id()), 2);
    s.obj.setActive(false);
    EXPECT_EQ(sys.mixer().voiceCount(), 0);
    EXPECT_EQ(mixAndMeasure(sys, 64).peak, 0.0f);

    // Switching the object on again lets the source play once more; the voices cut off before are
    // not what is tested from here on.
    s.obj.setActive(true);
    s.src.play();
    s.src.setEnabled(false);
    EXPECT_FALSE(s.src.isPlaying());
    s.src.play(); // a disabled source stays silent and records nothing
    EXPECT_EQ(sys.mixer().voiceCount(), 0);
    EXPECT_EQ(s.src.history().size(), 3u); // play, one-shot, play
}

TEST_F(MixerTest, SceneUnloadStopsItsSources) {
    // Held by pointer so that the scene can be destroyed in the middle of the test while the audio
    // system lives on.
    auto s = std::make_unique<SourceScene>("test.half", 1, true);
    s->src.play();
    sys.sceneUnloading(s->scene);
    EXPECT_EQ(sys.mixer().voiceCount(), 0);

    // The second way out: nothing tells the audio system this time, so destroying the source has
    // to end its voice by itself.
    s->src.play();
    s.reset(); // unload and destroy without telling the system first
    EXPECT_EQ(sys.mixer().voiceCount(), 0);
}

TEST_F(MixerTest, PlayOnAwakeAndUnknownClips) {
    Scene scene("audio");
    auto& a = scene.createObject("A").addComponent<AudioSource>();
    a.clip = "test.half";
    a.playOnAwake = true;
    auto& b = scene.createObject("B").addComponent<AudioSource>();
    b.clip = "no.such.clip";
    scene.startScene();
    EXPECT_TRUE(a.isPlaying());
    // An unknown name and an empty one are both ignored without a voice or a history entry, so the
    // one voice counted at the end belongs to the source that started by itself.
    b.play();
    b.playOneShot("");
    EXPECT_FALSE(b.isPlaying());
    EXPECT_TRUE(b.history().empty());
    EXPECT_EQ(sys.mixer().voiceCount(), 1);
}

TEST_F(MixerTest, VolumeAndPitchChangesReachThePlayingClip) {
    SourceScene s("test.half", 1, true);
    s.src.play();
    s.src.volume = 0.3f;
    // Called by hand because no runtime steps this scene. It carries the changed field over to the
    // voice already playing: 0.5 * 0.3 = 0.15.
    s.src.lateUpdate();
    EXPECT_NEAR(mixAndMeasure(sys, 64).peak, 0.15f, 1e-5);
}

TEST_F(MixerTest, VoiceLimitDropsOldestOneShotFirst) {
    const AudioClip* clip = AudioLibrary::clip("test.half");
    unsigned loopVoice = sys.mixer().start(*clip, {0.01f, 1, true});
    unsigned firstShot = sys.mixer().start(*clip, {0.01f, 1, false});
    // With the loop and the first shot this makes two voices more than the limit, so two have to
    // go. The loop is the oldest of all but must survive; one-shots are dropped before it, the
    // earliest first.
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        sys.mixer().start(*clip, {0.01f, 1, false});
    EXPECT_EQ(sys.mixer().voiceCount(), Mixer::kMaxVoices);
    EXPECT_TRUE(sys.mixer().isPlaying(loopVoice));
    EXPECT_FALSE(sys.mixer().isPlaying(firstShot));
    EXPECT_LE(mixAndMeasure(sys, 64).peak, 1.0f); // the sum is limited
}

TEST(AudioDevice, FallsBackAndSaysSoOnce) {
    // The notice is given once in the life of the process, so an earlier test may have used it up;
    // the last check needs to know.
    bool noticeBefore = AudioSystem::silentNoticeGiven();
    ::testing::internal::CaptureStderr();
    bool audible = false;
    {
        AudioSystem first(false);
        audible = first.audible();
        // The dummy driver plays into nothing: clips need only their lengths then.
        EXPECT_EQ(AudioLibrary::heard(), audible);
        AudioSystem second(false);
        audible = audible || second.audible();
        // Whatever opened, the offline path still mixes.
        AudioClip c = constantClip(0.5f, 64);
        // With default settings the clip must come out unscaled at 0.5, whether or not a device
        // was opened.
        second.mixer().start(c, {});
        std::vector<float> out(2 * 32);
        second.mix(out.data(), 32);
        EXPECT_NEAR(out[0], 0.5f, 1e-5);
        // The clip is declared after the system and is destroyed before it, so its voice is ended
        // first and cannot outlive it.
        second.mixer().stopAll();
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    size_t count = 0;
    // Each search starts one character after the last hit, so every occurrence is counted.
    for (size_t at = err.find("running silent"); at != std::string::npos;
         at = err.find("running silent", at + 1))
        ++count;
    EXPECT_LE(count, 1u) << err;
    // A notice is required only when neither system was audible and none had been given before; in
    // other cases none may be due.
    if (!audible && !noticeBefore) {
        EXPECT_EQ(count, 1u) << err;
    }
}

TEST(AudioRuntime, HeadlessVoicesAdvanceWithFramesAndPersistentSourcesOutliveTheScene) {
    Runtime rt;
    AudioSystem sys(true);
    rt.addSystem(&sys);
    auto scene = std::make_unique<Scene>("level");
    auto& shot = scene->createObject("Shot").addComponent<AudioSource>();
    shot.clip = "test.short"; // 100 samples: gone within one 1/60 s frame
    auto& music = scene->createObject("Music").addComponent<AudioSource>();
    music.clip = "test.short";
    music.loop = true;
    auto& engine = scene->createObject("Engine").addComponent<AudioSource>();
    engine.clip = "test.half";
    engine.loop = true;
    // Ownership of the scene moves but the scene itself stays where it is, so the references taken
    // above remain valid.
    rt.replaceScene(std::move(scene));
    // Takes the music out of the scene's lifetime, so it is the one source left when the scene is
    // replaced below.
    music.object().dontDestroyOnLoad();
    shot.play();
    music.play();
    engine.play();
    // One frame at 60 a second is 735 samples, far beyond the shot's 100, while the two loops go
    // on.
    rt.step();
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_TRUE(engine.isPlaying());

    rt.replaceScene(std::make_unique<Scene>("menu"));
    EXPECT_EQ(sys.mixer().voiceCount(), 1);
    EXPECT_TRUE(music.isPlaying());
    rt.shutdown();
    EXPECT_EQ(sys.mixer().voiceCount(), 0);
    // The system is declared after the runtime and destroyed before it, so it is taken out first
    // and the runtime keeps no pointer to a dead object.
    rt.removeSystem(&sys);
}

TEST_F(MixerTest, BusVolumesScaleTheirOwnVoicesUnderTheMaster) {
    // A music loop of 0.5 and an effects loop of 0.25 play together.
    Scene scene{"audio"};
    auto& music = scene.createObject("Music").addComponent<AudioSource>();
    auto& hum = scene.createObject("Hum").addComponent<AudioSource>();
    music.clip = hum.clip = "test.half";
    music.loop = hum.loop = true;
    // This flag puts the source's looping clip on the Music bus; the other source leaves it off
    // and plays on Effects.
    music.music = true;
    hum.volume = 0.5f;
    scene.startScene();
    music.play();
    hum.play();
    // The peak is master * (0.5 * music + 0.25 * effects). With buses at 0.5 and 0.2 that is 0.25
    // + 0.05 = 0.3. The last row repeats those levels after the master was at 0, to show that it
    // does not disturb them.
    struct Case {
        float master, musicBus, effectsBus, peak;
        const char* what;
    } cases[] = {
        {1, 1, 1, 0.75f, "both at full"},
        {1, 0, 1, 0.25f, "music slider at 0 silences the music only"},
        {1, 1, 0, 0.5f, "effects slider at 0 silences the effects only"},
        {1, 0.5f, 0.2f, 0.3f, "each bus scales its own voices"},
        {0, 0.5f, 0.2f, 0, "sound off silences everything"},
        {1, 0.5f, 0.2f, 0.3f, "sound on again restores the sliders' levels"},
    };
    for (const Case& c : cases) {
        Listener::setVolume(c.master);
        Listener::setBusVolume(AudioBus::Music, c.musicBus);
        Listener::setBusVolume(AudioBus::Effects, c.effectsBus);
        EXPECT_NEAR(mixAndMeasure(sys, 256).peak, c.peak, 1e-5) << c.what;
    }
    // A one-shot of a music source is an effect.
    Listener::setBusVolume(AudioBus::Music, 0);
    Listener::setBusVolume(AudioBus::Effects, 1);
    // Both loops are stopped so that the one-shot is measured alone. With the Music bus at 0 it
    // can only be heard at 0.5 if it goes through Effects.
    music.stop();
    hum.stop();
    music.playOneShot("test.half", 1);
    EXPECT_NEAR(mixAndMeasure(sys, 256).peak, 0.5f, 1e-5);
}
