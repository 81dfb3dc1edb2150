/*
 * Runs the loading screen between two scenes. Loading starts reading the scene named by
 * startapp::LoadLevel, queues its textures once the file is in, and after a second Done swaps the
 * waiting canvas for the finished one; half a second later load opens the scene. The steps are
 * chained by delayed calls that name operations, so the strings in bindOperations must match those
 * passed to DelayedCall. loadRotater is a separate component that spins its own object and
 * animates the dots of a loading text.
 */
#include "game/loading/loading.h"

#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_loader.h"
#include "engine/render/texture_library.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/text3d.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Loading);
ENG_REGISTER_COMPONENT(loadRotater);

void Loading::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("waitdotbg", waitdotbg);
    b.field("waitdots", waitdots);
    b.field("waittext", waittext);
    b.field("donedots", donedots);
    b.field("donebg", donebg);
    b.field("donemark", donemark);
    b.field("waitcanvas", waitcanvas);
    b.field("parkdonecanvas", parkdonecanvas);
}

void Loading::bindOperations(eng::OperationTable& ops) {
    ops.add("Done", [this] { Done(); });
    ops.add("load", [this] { load(); });
}

// Clears the state of an earlier run, then sets two things going at once: the one-second wait for
// Done and the background read. Done does not wait for the read to finish.
void Loading::start() {
    dotrotatespeed = 0;
    levelTexturesQueued = false;
    parkdonecanvas->setEnabled(false);
    eng::DelayedCall::invoke(*this, "Done", 1.0f);
    // Read the level while the indicator turns, so that its pictures can be uploaded before
    // it opens (the level's first frame would otherwise wait for them).
    eng::Runtime::get().sceneLoader().prefetch(startapp::LoadLevel);
}

// Called from each update until it succeeds: it returns without setting the flag while the file is
// still being read, then queues the list once.
void Loading::prepareLevelTextures() {
    if (levelTexturesQueued) return;
    auto next = eng::Runtime::get().sceneLoader().prefetched(startapp::LoadLevel);
    auto texts = next ? eng::textsOf(*next) : nullptr;
    if (!texts) return;
    // The worker makes the textures the level names first, and lets go of those it never names.
    levelTexturesQueued = true;
    // The lambda owns a copy of the names, so it does not depend on texts outliving this call.
    eng::TextureLibrary::prepareInBackground(
        [list = std::vector<std::string>(texts->begin(), texts->end())] { return list; });
}

void Loading::update() {
    prepareLevelTextures(); // as soon as the level's file is read
    // Despite its name this is the angle itself, one degree more per update, so the turning speed
    // follows the frame rate: at 60 updates a second a full turn takes 6 s.
    ++dotrotatespeed;
    eng::Quat r = eng::Quat::fromEuler({0, 0, static_cast<float>(-dotrotatespeed)});
    // Both rings get the same angle, so the finished one carries on from where the waiting one
    // stood.
    waitdots->setRotation(r);
    donedots->setRotation(r);
}

void Loading::Done() {
    auto& rt = eng::Runtime::get();
    // Another try, in case the file has arrived since the last update; once queued it does
    // nothing.
    prepareLevelTextures();
    // The runtime is told of the coming scene only if its file has been read by now; otherwise
    // this step is skipped.
    if (auto next = rt.sceneLoader().prefetched(startapp::LoadLevel)) rt.sceneComing(*next);
    parkdonecanvas->setEnabled(true);
    waitcanvas->setEnabled(false);
    auto& tw = eng::Runtime::get().tweener();
    tw.popIn(*donebg, 0.5f).setDelay(0.1f).setEase("easeOutExpo");
    tw.popIn(*donedots, 0.5f).setDelay(0.1f).setEase("easeOutExpo");
    tw.popIn(*donemark, 0.5f).setDelay(0.3f).setEase("easeOutExpo");
    tw.scaleXY(*waitdotbg, {0, 0}, 0.5f).setDelay(0.01f).setEase("easeInExpo");
    tw.scaleXY(*waitdots, {0, 0}, 0.5f).setDelay(0.01f).setEase("easeInExpo");
    tw.scaleXY(*waittext, {0, 0}, 0.5f).setDelay(0.01f).setEase("easeInExpo");
    // The mark's tween ends at 0.3 + 0.5 = 0.8 s, so loading begins while the animation is still
    // running.
    eng::DelayedCall::invoke(*this, "load", 0.5f);
}

void Loading::load() {
    eng::Runtime::get().sceneLoader().loadAsync(startapp::LoadLevel);
}

void loadRotater::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("background", background);
    b.field("loadingTxt", loadingTxt);
}

void loadRotater::bindOperations(eng::OperationTable& ops) {
    ops.add("loadingprogress", [this] { loadingprogress(); });
}

namespace {
// Gives write access to the text of either kind of component, Text3D first, or null if the object
// is missing or has neither. The pointer leads into the component, so callers fetch it again each
// time instead of keeping it.
std::string* textOf(eng::SceneObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->getComponent<eng::Text3D>()) return &t->text;
    if (auto* l = o->getComponent<eng::Label>()) return &l->text;
    return nullptr;
}
} // namespace

void loadRotater::awake() {
    if (std::string* t = textOf(loadingTxt)) *t = "Loading.";
    if (background) eng::Runtime::get().tweener().fadeFrom(*background, 0.0f, 2.0f).setDelay(1.0f);
    // First step after 1 s, then one every 0.5 s.
    eng::DelayedCall::invokeRepeating(*this, "loadingprogress", 1.0f, 0.5f);
}

void loadRotater::update() {
    // Adds 3 degrees to the current rotation on each update, so the angle needs no counter.
    object().setLocalRotation(object().localRotation() * eng::Quat::fromEuler({0, 0, -3}));
}

void loadRotater::loadingprogress() {
    std::string* t = textOf(loadingTxt);
    if (!t) return;
    *t += ".";
    // "Loading." has 8 characters, so the text shows one, two, then three dots; the step that
    // reaches 11 goes straight back to one.
    if (t->size() >= 11) *t = "Loading.";
}

} // namespace curbside
