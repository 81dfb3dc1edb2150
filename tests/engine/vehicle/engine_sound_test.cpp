/*
 * Drives a car through idle, acceleration, engine off and engine on, and watches the audio source
 * that its EngineSound component plays through. The clip is registered under a test name first, so
 * the component can refer to it by that name once frames run.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/engine_sound.h"
#include "tests/engine/vehicle/car_scene.h"

using namespace eng;

TEST(EngineSound, HumsWhileTheEngineRunsAndRisesWithSpeed) {
    AudioLibrary::add("test_engine_hum",
                      [] { return AudioClip::fromSamples(std::vector<float>(4410, 0.1f)); });
    AudioSystem audio(true);
    PhysicsWorld world;
    Runtime rt;
    rt.console().setEcho(false);
    rt.addSystem(&world);
    rt.addSystem(&audio);
    rt.replaceScene(test::roadScene(test::carEntry("car", 0, 0.6f, 0, 0, R"(, "canControl": true)")));
    CarController* car = CarController::current();
    auto& hum = car->object().addComponent<EngineSound>();
    hum.clip = "test_engine_hum";
    rt.runFrames(60);
    AudioSource* src = hum.source();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop);
    EXPECT_NEAR(src->pitch, hum.idlePitch, 0.01f);

    car->setScriptInput(1, 0, true);
    rt.runFrames(180);
    float fast = src->pitch;
    EXPECT_GT(fast, hum.idlePitch + 0.3f);
    EXPECT_LE(fast, hum.topPitch);

    // The call is a toggle: this one stops the engine, the next starts it again, with one step
    // after each so the sound can follow.
    car->KillOrStartEngine();
    rt.step();
    EXPECT_FALSE(src->isPlaying());
    car->KillOrStartEngine();
    rt.step();
    EXPECT_TRUE(src->isPlaying());
    // Started once per engine start, not every frame.
    EXPECT_EQ(std::count(src->history().begin(), src->history().end(), "test_engine_hum"), 2);
}
