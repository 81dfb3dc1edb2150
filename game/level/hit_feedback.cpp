#include "game/level/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/lens_flare.h"
#include "engine/render/mesh_renderer.h"

namespace curbside {

ENG_REGISTER_COMPONENT(HitFeedback);

namespace {

/// Sets the alpha of every mesh of O and its children.
void setAlpha(eng::SceneObject& o, float a) {
    if (auto* m = o.getComponent<eng::MeshRenderer>()) m->material.color.a = a;
    for (auto& c : o.children())
        setAlpha(*c, a);
}

} // namespace

eng::Vec3 nearestPointOnBox(eng::Vec3 centre, eng::Quat rotation, eng::Vec3 half, eng::Vec3 p) {
    eng::Vec3 local = rotation.conjugate().rotate(p - centre);
    local = {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
             std::clamp(local.z, -half.z, half.z)};
    return centre + rotation.rotate(local);
}

BurstPiece burstPiece(int i, int count, bool chip, float t, float life, eng::Vec3 away) {
    BurstPiece p;
    if (t < 0 || t >= life || count <= 0) return p;
    // A fan of headings round AWAY, each piece its own climb and speed (fixed, so every hit
    // looks alike and a replay shows the same burst).
    float u = (i + 0.5f) / count;
    float heading = std::atan2(away.x, away.z) + (u * 2 - 1) * 1.3f;
    float climb = (chip ? 0.7f : 0.6f) + 0.45f * float((i * 5) % count) / count;
    float speed = chip ? 2.4f + 0.6f * float(i % 2) : 4.8f + 1.8f * float((i * 3) % count) / count;
    eng::Vec3 v{std::sin(heading) * std::cos(climb) * speed, std::sin(climb) * speed,
                std::cos(heading) * std::cos(climb) * speed};
    const float g = 9.8f;
    p.offset = v * t + eng::Vec3{0, -0.5f * g * t * t, 0};
    eng::Vec3 now = v + eng::Vec3{0, -g * t, 0};
    float yaw = std::atan2(now.x, now.z) * 180 / eng::kPi;
    float pitch = -std::atan2(now.y, std::hypot(now.x, now.z)) * 180 / eng::kPi;
    if (chip) {
        // Chips tumble end over end as they fly.
        p.rotation = eng::Quat::fromEuler({t * 900 + i * 40.0f, yaw, t * 500});
        p.size = 1;
    } else {
        p.rotation = eng::Quat::fromEuler({pitch, yaw, 0});
        float k = t / life;
        p.size = 1 - k * k;
    }
    return p;
}

void HitFeedback::bindFields(eng::FieldBinder& b) {
    b.field("flash", flash);
    b.field("puff", puff);
    b.field("flashSeconds", flashSeconds);
    b.field("puffSeconds", puffSeconds);
    b.field("puffSize", puffSize);
    b.field("spark", spark);
    b.field("sparkSeconds", sparkSeconds);
    b.field("sparkSize", sparkSize);
    b.field("sparkRise", sparkRise);
    b.field("sparks", sparks);
    b.field("burstSeconds", burstSeconds);
}

void HitFeedback::start() {
    if (!flash) flash = object().child("HitFlash");
    if (!puff) puff = object().child("HitPuff");
    if (!spark) spark = object().child("HitSpark");
    if (!sparks) sparks = object().child("HitSparks");
    m_pieces.clear();
    if (sparks)
        for (auto& c : sparks->children())
            m_pieces.push_back({c.get(), c->localScale(), c->name().rfind("chip", 0) == 0});
    show(flash, false);
    show(puff, false);
    show(spark, false);
    show(sparks, false);
}

void HitFeedback::show(eng::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void HitFeedback::onCollisionEnter(const eng::Contact& other) {
    if (other.otherTag != "obstacle" || !other.other) return;
    eng::BoxCollider* box = nullptr;
    for (auto& c : other.other->components())
        if (auto* bc = dynamic_cast<eng::BoxCollider*>(c.get()); bc && !bc->isTrigger) {
            box = bc;
            break;
        }
    if (!box) return;
    // Obstacles stand unscaled or scaled on their own object only, so its scale is the world's.
    eng::Vec3 scale = other.other->localScale();
    eng::Vec3 size{box->size.x * scale.x, box->size.y * scale.y, box->size.z * scale.z};
    m_flashRot = other.other->rotation();
    m_flashAt = other.other->position() + m_flashRot.rotate({box->center.x * scale.x, box->center.y * scale.y,
                                                             box->center.z * scale.z});
    m_flashSize = size + eng::Vec3{0.06f, 0.06f, 0.06f};
    // The dust rises where the obstacle is nearest the car's middle, at bumper height or lower.
    eng::Vec3 car = object().position();
    m_puffAt = nearestPointOnBox(m_flashAt, m_flashRot, size * 0.5f, car);
    // The burst flies off the struck face, away from the car.
    eng::Vec3 away{m_puffAt.x - car.x, 0, m_puffAt.z - car.z};
    float l = std::hypot(away.x, away.z);
    m_away = l > 0.01f ? away * (1 / l) : object().rotation().rotate({0, 0, 1});
    m_flashLeft = flashSeconds;
    m_puffLeft = puffSeconds;
    m_sparkLeft = sparkSeconds;
    m_burstLeft = burstSeconds;
}

void HitFeedback::update() {
    float dt = eng::Runtime::get().time().deltaTime;
    if (flash) {
        bool on = m_flashLeft > 0;
        show(flash, on);
        if (on) {
            flash->setPosition(m_flashAt);
            flash->setRotation(m_flashRot);
            flash->setLocalScale(m_flashSize);
            setAlpha(*flash, 0.55f * m_flashLeft / flashSeconds);
            m_flashLeft -= dt;
        }
    }
    if (puff) {
        bool on = m_puffLeft > 0;
        show(puff, on);
        if (on) {
            float t = 1 - m_puffLeft / puffSeconds; // 0 .. 1 over the puff's life
            float s = puffSize * (0.3f + 0.7f * std::sqrt(t));
            puff->setPosition(m_puffAt + eng::Vec3{0, 0.25f * t, 0});
            puff->setRotation(eng::Quat{});
            puff->setLocalScale({s, s, s});
            setAlpha(*puff, 0.7f * (1 - t));
            m_puffLeft -= dt;
        }
    }
    showSpark(dt);
    showBurst(dt);
}

void HitFeedback::showBurst(float dt) {
    if (!sparks) return;
    bool on = m_burstLeft > 0;
    show(sparks, on);
    if (!on) return;
    float t = burstSeconds - m_burstLeft;
    sparks->setPosition(m_puffAt);
    sparks->setRotation(eng::Quat{});
    sparks->setLocalScale({1, 1, 1});
    int sparkCount = 0, chipCount = 0;
    for (const Piece& p : m_pieces)
        ++(p.chip ? chipCount : sparkCount);
    int sparkIndex = 0, chipIndex = 0;
    for (const Piece& p : m_pieces) {
        // Sparks burn out sooner than the chips fall.
        BurstPiece b = p.chip ? burstPiece(chipIndex++, chipCount, true, t, burstSeconds, m_away)
                              : burstPiece(sparkIndex++, sparkCount, false, t, burstSeconds * 0.7f, m_away);
        p.object->setLocalPosition(b.offset);
        p.object->setLocalRotation(b.rotation);
        p.object->setLocalScale(p.scale * std::max(b.size, 0.001f));
    }
    m_burstLeft -= dt;
}

void HitFeedback::showSpark(float dt) {
    if (!spark) return;
    bool on = m_sparkLeft > 0;
    show(spark, on);
    auto* glow = spark->getComponent<eng::LensFlare>();
    if (!on || !glow) return;
    // A quick bloom: at full strength at once, swelling while it fades. The glow's drawn size
    // is its size times its brightness, so the size makes up for the fading.
    float t = 1 - m_sparkLeft / sparkSeconds;
    float bright = std::max(0.05f, 1 - t * t);
    glow->brightness = bright;
    glow->size = sparkSize * (0.55f + 0.45f * std::sqrt(t)) / bright;
    spark->setPosition(m_puffAt + eng::Vec3{0, sparkRise, 0});
    m_sparkLeft -= dt;
}

} // namespace curbside
