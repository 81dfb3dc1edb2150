// The first object by tag, kept between searches: every change that can move the answer
// (switching objects or their parents on and off, re-tagging, new and freed objects, a new
// scene, persistent objects) must be seen, so it always matches a fresh search.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {
SceneObject* freshFirst(Runtime& rt, const char* tag) {
    auto all = rt.findWithTag(tag);
    return all.empty() ? nullptr : all.front();
}
} // namespace

TEST(TagSearch, TheKeptAnswerFollowsEveryChangeToTheScene) {
    Runtime rt;
    auto scene = std::make_unique<Scene>("s");
    SceneObject& rig = scene->createObject("Rig");
    SceneObject& first = rig.createChild("Camera");
    first.setTag("MainCamera");
    SceneObject& second = scene->createObject("Spare");
    rt.replaceScene(std::move(scene));
    auto check = [&](SceneObject* expected, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(rt.findFirstWithTag("MainCamera"), expected);
        EXPECT_EQ(rt.findFirstWithTag("MainCamera"), freshFirst(rt, "MainCamera"));
    };
    check(&first, "at the start");
    second.setTag("MainCamera");
    check(&first, "a second camera later in the scene");
    rig.setActive(false);
    check(&second, "the first one's parent switched off");
    second.setActive(false);
    check(nullptr, "both off");
    rig.setActive(true);
    check(&first, "the parent back on");
    first.setTag("Untagged");
    second.setActive(true);
    check(&second, "the first one re-tagged");
    SceneObject& added = rig.createChild("Added");
    added.setTag("MainCamera");
    check(&added, "a new camera earlier in the scene");

    auto& keeper = rt.persistentScene().createObject("Keeper");
    keeper.setTag("MainCamera");
    auto next = std::make_unique<Scene>("next");
    next->createObject("Empty");
    rt.replaceScene(std::move(next)); // the old cameras are freed
    check(&keeper, "a new scene without a camera: the persistent one");
    SceneObject& fresh = rt.activeScene()->createObject("Fresh");
    fresh.setTag("MainCamera");
    check(&fresh, "the active scene's own camera comes first");
}
