/*
 * Gathers a snapshot of a running program into one JSON object. dumpState() fills in the single
 * values, the preferences and the console lines, then has dumpObjects() append to one shared
 * array, the active scene's objects before the persistent ones. What an object shows beyond its
 * own fields comes from its components, which write into one ObjectState through inspect().
 */
#include "engine/automation/state_dump.h"

#include "engine/audio/listener.h"
#include "engine/core/component.h"
#include "engine/core/object_state.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/quality.h"

namespace eng {

using nlohmann::json;

namespace {
json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

template <class T> json orNull(const std::optional<T>& v) { return v ? json(*v) : json(nullptr); }

void dumpObjects(Scene& scene, json& out) {
    for (auto& root : scene.roots())
        root->visit([&](SceneObject& o) {
            // A new state per object keeps one object's values out of the next; whatever inspect()
            // leaves empty is written as null.
            ObjectState st;
            for (auto& c : o.components()) c->inspect(st);
            out.push_back({{"path", o.path()},
                           {"name", o.name()},
                           {"tag", o.tag()},
                           {"active", o.activeSelf()},
                           {"activeInHierarchy", o.activeInHierarchy()},
                           {"canvasEnabled", orNull(st.canvasEnabled)},
                           {"position", vec(o.position())},
                           {"euler", vec(o.euler())},
                           {"scale", vec(o.localScale())},
                           {"alpha", orNull(st.alpha)},
                           {"text", orNull(st.text)},
                           {"sprite", orNull(st.sprite)}});
        });
}
} // namespace

json dumpState(Runtime& rt) {
    json d;
    d["scene"] = rt.activeScene() ? json(rt.activeScene()->name()) : json(nullptr);
    d["frame"] = rt.time().frameCount;
    d["timeScale"] = rt.time().timeScale;
    d["listenerVolume"] = Listener::volume();
    d["quality"] = Quality::level();
    // Without a preference store this stays an empty object, so the "prefs" key is still present.
    json prefs = json::object();
    if (rt.hasPrefs())
        for (auto& e : rt.prefs().all()) {
            json v;
            switch (e.kind) {
            case PreferenceStore::Kind::Int: v = e.intValue; break;
            case PreferenceStore::Kind::Float: v = e.floatValue; break;
            case PreferenceStore::Kind::String: v = e.text; break;
            }
            prefs[e.key] = {{"kind", PreferenceStore::kindName(e.kind)}, {"value", v}};
        }
    d["prefs"] = prefs;
    d["console"] = rt.console().lines();
    // Created as an array because a default json value is null, which is what a dump without
    // objects would otherwise hold.
    json objects = json::array();
    if (rt.activeScene()) dumpObjects(*rt.activeScene(), objects);
    dumpObjects(rt.persistentScene(), objects);
    d["objects"] = objects;
    return d;
}

} // namespace eng
