/*
 * Turns short generator entries of a scene into full object entries. Each generator function reads
 * its entry through a Params object, calls done to refuse unknown keys, and only then hands the
 * values to a builder such as citySetEntry. The result is a JSON array, also when it holds a
 * single object. Bad input ends in std::invalid_argument naming the generator and the parameter.
 * registerGenerators makes the functions known to the engine.
 */
#include "game/content/generators.h"

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/scene_file.h"
#include "game/content/cars.h"
#include "game/content/city_set.h"
#include "game/content/level_props.h"
#include "game/content/props.h"
#include "game/content/showroom.h"

namespace curbside::content {

namespace {

using eng::Vec3;

/// Reads the parameters of one generator entry; every key it does not read is an error.
class Params {
  public:
    Params(const json& e, std::string gen) : m_e(e), m_gen(std::move(gen)) {}

    // The key is noted as used before the lookup, so done accepts it whether or not it is present.
    // The default is returned without a range check, and 2.0 is refused because JSON holds it as a
    // float.
    int integer(const char* key, int def, int lo, int hi) {
        m_used.insert(key);
        if (!m_e.contains(key)) return def;
        const json& v = m_e[key];
        if (!v.is_number_integer()) fail(key, "must be a whole number");
        int i = v.get<int>();
        if (i < lo || i > hi)
            fail(key, "must be " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                          std::to_string(i));
        return i;
    }
    // Has no range check; a generator that needs limits tests the value itself, as barrier does.
    float number(const char* key, float def) {
        m_used.insert(key);
        if (!m_e.contains(key)) return def;
        if (!m_e[key].is_number()) fail(key, "must be a number");
        return m_e[key].get<float>();
    }
    bool flag(const char* key, bool def) {
        m_used.insert(key);
        if (!m_e.contains(key)) return def;
        if (!m_e[key].is_boolean()) fail(key, "must be true or false");
        return m_e[key].get<bool>();
    }
    std::string text(const char* key, const std::string& def) {
        m_used.insert(key);
        if (!m_e.contains(key)) return def;
        if (!m_e[key].is_string()) fail(key, "must be a text");
        return m_e[key].get<std::string>();
    }
    Vec3 vec3(const char* key, Vec3 def) {
        m_used.insert(key);
        if (!m_e.contains(key)) return def;
        const json& v = m_e[key];
        // The size is tested before the elements, so the indexing never goes past the end of a
        // short list.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(key, "must be a list of three numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    eng::Color color(const char* key, eng::Color def) {
        m_used.insert(key);
        if (!m_e.contains(key)) return def;
        const json& v = m_e[key];
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail(key, "must be [r, g, b] or [r, g, b, a]");
        for (auto& c : v)
            if (!c.is_number()) fail(key, "must be [r, g, b] or [r, g, b, a]");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    /// Marks KEY as read by the caller.
    void skip(const char* key) { m_used.insert(key); }
    /// Fails on any key the generator did not read.
    void done() {
        // Call this after the last read, because a valid key not yet read would be refused as
        // unknown. The key "generate" belongs to the entry itself and is let through.
        for (auto& [k, v] : m_e.items())
            if (k != "generate" && !m_used.count(k))
                throw std::invalid_argument(m_gen + " has no parameter '" + k + "'");
    }

  private:
    // Never returns, so the readers can convert the value right after their checks.
    [[noreturn]] void fail(const std::string& key, const std::string& why) {
        throw std::invalid_argument(m_gen + " parameter '" + key + "' " + why);
    }
    // A reference, not a copy: the entry must outlive this object, which holds while both live
    // within one generator call.
    const json& m_e;
    std::string m_gen;
    std::set<std::string> m_used;
};

json citySet(const json& e) {
    Params p(e, "citySet");
    int variant = p.integer("variant", 1, 1, 2);
    std::string name = p.text("name", "CitySet" + std::to_string(variant));
    p.done();
    return json::array({citySetEntry(variant, name)});
}

json playerCar(const json& e) {
    Params p(e, "playerCar");
    int index = p.integer("index", 1, 1, 10);
    std::string name = p.text("name", "car" + std::to_string(index));
    Vec3 pos = p.vec3("position", {0, 0, 0});
    float yaw = p.number("yaw", 0);
    bool active = p.flag("active", false);
    // Taken from the entry directly because Params has no reader for lists; without the skip
    // below, done would refuse the key.
    json extra = e.contains("components") ? e["components"] : json::array();
    p.skip("components");
    p.done();
    json car = playerCarEntry(index, name, pos, yaw, active);
    // The scene may add its own components to the car (the game's sensors and records).
    for (auto& c : extra)
        car["components"].push_back(c);
    return json::array({car});
}

json levelProps(const json& e) {
    Params p(e, "levelProps");
    int level = p.integer("level", 1, 1, 15);
    p.done();
    json out = levelPropEntries(level);
    // Props come first and the painted markings follow in the same array. The loop's e hides the
    // generator entry, which is no longer needed here.
    for (auto& e : levelPaintEntries(level))
        out.push_back(e);
    return out;
}

json staticCar(const json& e) {
    Params p(e, "staticCar");
    std::string name = p.text("name", "ParkedCar");
    Vec3 pos = p.vec3("position", {0, -0.25f, 0});
    float yaw = p.number("yaw", 0);
    int model = p.integer("model", 2, 1, 10);
    // The default paint depends on the model, so the model has to be read and range-checked first.
    eng::Color paint = p.color("color", rgb(carSpec(model).paint));
    std::string tag = p.text("tag", "obstacle");
    p.done();
    return json::array({parkedCarEntry(name, pos, yaw, model, paint, tag)});
}

json cone(const json& e) {
    Params p(e, "cone");
    std::string name = p.text("name", "Cone");
    Vec3 pos = p.vec3("position", {0, -0.25f, 0});
    std::string tag = p.text("tag", "obstacle");
    p.done();
    return json::array({coneEntry(name, pos, tag)});
}

json barrier(const json& e) {
    Params p(e, "barrier");
    std::string name = p.text("name", "Barrier");
    Vec3 pos = p.vec3("position", {0, -0.25f, 0});
    float yaw = p.number("yaw", 0);
    float length = p.number("length", 2.5f);
    std::string tag = p.text("tag", "obstacle");
    p.done();
    // Checked after done, so a misspelt key is reported before a bad length. Both 0.5 and 20 are
    // accepted.
    if (length < 0.5f || length > 20)
        throw std::invalid_argument("barrier parameter 'length' must be 0.5 to 20 m");
    return json::array({barrierEntry(name, pos, yaw, length, tag)});
}

json showroom(const json& e) {
    Params p(e, "showroom");
    Vec3 centre = p.vec3("centre", {0, 0, 0});
    p.done();
    // The builder's result is returned without wrapping, unlike the generators that make a single
    // object.
    return showroomEntries(centre);
}

json displayCar(const json& e) {
    Params p(e, "displayCar");
    int index = p.integer("index", 1, 1, 10);
    std::string name = p.text("name", "car" + std::to_string(index));
    std::string parent = p.text("parent", "");
    Vec3 pos = p.vec3("position", {0, 0, 0});
    float yaw = p.number("yaw", 0);
    // Visible unless told otherwise, whereas playerCar starts inactive by default.
    bool active = p.flag("active", true);
    p.done();
    return json::array({displayCarEntry(index, name, parent, pos, yaw, active)});
}

} // namespace

// Each name here equals the one the function gives its Params, so an error message names the
// generator as registered; rename both together.
void registerGenerators() {
    eng::registerSceneGenerator("citySet", citySet);
    eng::registerSceneGenerator("playerCar", playerCar);
    eng::registerSceneGenerator("levelProps", levelProps);
    eng::registerSceneGenerator("staticCar", staticCar);
    eng::registerSceneGenerator("cone", cone);
    eng::registerSceneGenerator("barrier", barrier);
    eng::registerSceneGenerator("showroom", showroom);
    eng::registerSceneGenerator("displayCar", displayCar);
}

} // namespace curbside::content
