/*
 * Builds scene objects as nested JSON. An Entry wraps one JSON object: its setters write a key and
 * return the entry so calls chain, mesh() and collider() assemble a component and pass it to
 * component(), and child() nests a finished entry. staticBox() and groundQuad() are presets on top
 * of that chain, while fromFrame() is plain geometry.
 */
#include "game/content/scene_json.h"

#include <cmath>
#include <initializer_list>

namespace curbside::content {

namespace {
// Lists and objects are filled in place: a brace list of values makes each value twice (a
// city's generators make hundreds of thousands of them).
json numbers(std::initializer_list<float> values) {
    json j = json::array();
    // The pointer cannot be null, as j was just made an array. Filling the vector directly lets it
    // reserve its room once.
    auto& list = *j.get_ptr<json::array_t*>();
    list.reserve(values.size());
    for (float v : values)
        list.emplace_back(v);
    return j;
}
} // namespace

json toJson(eng::Vec3 v) {
    return numbers({v.x, v.y, v.z});
}
json toJson(eng::Vec2 v) {
    return numbers({v.x, v.y});
}
json toJson(eng::Color c) {
    return numbers({c.r, c.g, c.b, c.a});
}

// The shifts pick one byte each, so 0xffd08a gives 1.0, 208/255 = 0.816 and 138/255 = 0.541. Bits
// above the lowest 24 are masked off; alpha comes from a alone.
eng::Color rgb(uint32_t hex, float a) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f,
            a};
}

Look look(eng::Color color, const std::string& texture, eng::Vec2 tiling) {
    Look l;
    l.color = color;
    l.texture = texture;
    l.tiling = tiling;
    return l;
}

Entry::Entry(const std::string& name) : m_j(json::object()) {
    m_j["name"] = name;
}

Entry& Entry::position(eng::Vec3 p) {
    m_j["position"] = toJson(p);
    return *this;
}
Entry& Entry::euler(eng::Vec3 e) {
    if (e.x != 0 || e.y != 0 || e.z != 0) m_j["euler"] = toJson(e);
    return *this;
}
Entry& Entry::scale(eng::Vec3 s) {
    m_j["scale"] = toJson(s);
    return *this;
}
Entry& Entry::tag(const std::string& t) {
    m_j["tag"] = t;
    return *this;
}
Entry& Entry::active(bool on) {
    m_j["active"] = on;
    return *this;
}

Entry& Entry::mesh(const std::string& mesh, const Look& l, bool isStatic) {
    json c = json::object();
    c["type"] = "MeshRenderer";
    c["mesh"] = mesh;
    c["color"] = toJson(l.color);
    if (!l.texture.empty()) c["texture"] = l.texture;
    if (l.tiling.x != 1 || l.tiling.y != 1) c["tiling"] = toJson(l.tiling);
    // Emission alpha is not compared, so a change to alpha alone writes nothing.
    if (l.emission.r != 0 || l.emission.g != 0 || l.emission.b != 0) c["emission"] = toJson(l.emission);
    if (l.unlit) c["unlit"] = true;
    if (l.transparent) c["transparent"] = true;
    if (!l.castShadows) c["castShadows"] = false;
    if (isStatic) c["static"] = true;
    return component(std::move(c));
}

Entry& Entry::collider(eng::Vec3 size, eng::Vec3 center, bool trigger) {
    json c = json::object();
    c["type"] = "BoxCollider";
    c["size"] = toJson(size);
    if (center.x != 0 || center.y != 0 || center.z != 0) c["center"] = toJson(center);
    if (trigger) c["isTrigger"] = true;
    return component(std::move(c));
}

Entry& Entry::component(json c) {
    // On first use the key holds null, which push_back turns into an array; an entry without
    // components therefore has no such key.
    m_j["components"].push_back(std::move(c));
    return *this;
}

Entry& Entry::child(const Entry& e) {
    return child(e.get());
}
Entry& Entry::child(Entry&& e) {
    // Moving e first selects the get() that gives up its JSON, so the subtree is not copied and e
    // must not be used afterwards.
    return child(std::move(e).get());
}
Entry& Entry::child(json e) {
    m_j["children"].push_back(std::move(e));
    return *this;
}

Entry staticBox(const std::string& name, eng::Vec3 center, eng::Vec3 size, const Look& l, bool solid) {
    Entry e(name);
    e.position(center).scale(size).mesh("box", l, true);
    // The default 1x1x1 collider is stretched by the scale set above, so it follows size without
    // being given it.
    if (solid) e.collider();
    return e;
}

Entry groundQuad(const std::string& name, float x, float y, float z, eng::Vec2 size, float yaw,
                 const Look& l) {
    Entry e(name);
    // Works on a copy, since the two flags are forced whatever the caller's look says.
    Look g = l;
    g.transparent = true;
    g.castShadows = false;
    e.position({x, y, z}).euler({-90, yaw, 0}).scale({size.x, size.y, 1}).mesh("quad", g, true);
    return e;
}

// With yaw 90, a local {0, 0, 2} lands at origin + {2, 0, 0} and a local {1, 0, 0} at origin + {0,
// 0, -1}. Height is only added, never turned.
eng::Vec3 fromFrame(eng::Vec3 origin, float yaw, eng::Vec3 local) {
    float a = yaw * eng::kDegToRad, c = std::cos(a), s = std::sin(a);
    return {origin.x + local.x * c + local.z * s, origin.y + local.y, origin.z - local.x * s + local.z * c};
}

} // namespace curbside::content
