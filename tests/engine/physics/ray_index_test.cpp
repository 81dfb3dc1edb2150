#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ray_index.h"

using namespace eng;

namespace {

/// A bare Bullet world of boxes, as the physics world makes them.
struct BoxWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BoxWorld() {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
    }
    ~BoxWorld() {
        for (auto& b : bodies)
            if (b->isInWorld()) world.removeRigidBody(b.get());
    }
    btRigidBody& add(std::unique_ptr<btCollisionShape> shape, const btTransform& t, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        btRigidBody& b = *bodies.back();
        b.setWorldTransform(t);
        if (mass == 0) b.forceActivationState(ISLAND_SLEEPING);
        world.addRigidBody(&b);
        return b;
    }
    btRigidBody& box(btVector3 half, btVector3 at, float yaw = 0, float mass = 0) {
        return add(std::make_unique<btBoxShape>(half), btTransform(btQuaternion({0, 1, 0}, yaw), at), mass);
    }
    /// A body of two boxes, as a car's is a compound of its colliders.
    btRigidBody& pair(btVector3 at, float mass) {
        auto shape = std::make_unique<btCompoundShape>(false);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.3f, 2)));
        shape->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.3f, 0}), shapes.back().get());
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.8f, 0.3f, 1)));
        shape->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.9f, -0.3f}), shapes.back().get());
        return add(std::move(shape), btTransform(btQuaternion::getIdentity(), at), mass);
    }
};

bool sameHit(const BoxRayHit& a, const BoxRayHit& b) {
    return a.object == b.object && std::memcmp(&a.fraction, &b.fraction, sizeof a.fraction) == 0 &&
           std::memcmp(&a.normal_ws, &b.normal_ws, sizeof(float) * 3) == 0;
}

bool anything(const btCollisionObject&) {
    return true;
}
bool staticsOnly(const btCollisionObject& o) {
    return o.isStaticOrKinematicObject();
}

/// Casts RAYS random segments (wheel-like drops, the camera's short looks, long sideways rays
/// across the field) and checks every answer of the index against Bullet's; returns how many
/// the index answered.
int castAndCompare(BoxWorld& w, RayIndex& index, std::mt19937& rng, int rays) {
    std::uniform_real_distribution<float> across(-60, 60), height(0, 12), len(0.5f, 40), unit(-1, 1);
    int answered = 0;
    for (int r = 0; r < rays; ++r) {
        btVector3 from(across(rng), height(rng), across(rng)), to;
        switch (r % 3) {
        case 0:
            to = from - btVector3(0, 1.5f + height(rng), 0);
            break;
        case 1:
            to = from + btVector3(unit(rng), unit(rng) * 0.3f, unit(rng)).normalized() * 6;
            break;
        default:
            to = from + btVector3(unit(rng), unit(rng) * 0.1f, unit(rng)).normalized() * len(rng);
            break;
        }
        auto& accept = r % 2 ? staticsOnly : anything;
        BoxRayHit bullet = castBoxRay(w.world, from, to, accept);
        std::optional<BoxRayHit> got = index.cast(w.world, from, to, accept);
        if (!got) continue;
        ++answered;
        EXPECT_TRUE(sameHit(*got, bullet))
            << "ray " << r << " from (" << from.x() << ", " << from.y() << ", " << from.z() << ")";
    }
    return answered;
}

/// Sweeps SWEEPS shapes and checks every answer of the index against the world's own sweep;
/// returns how many the index answered. Every other sweep is a ball pulling in towards a car,
/// as the camera's, stopping at statics only; the rest are a car's box turning as it moves a
/// step, as a fast car's, stopping at anything.
int sweepAndCompare(BoxWorld& w, RayIndex& index, std::mt19937& rng, int sweeps) {
    std::uniform_real_distribution<float> across(-60, 60), height(0.5f, 8), unit(-1, 1), radius(0.1f, 0.6f),
        heading(0, 6.28f);
    int answered = 0;
    for (int s = 0; s < sweeps; ++s) {
        bool ball = s % 2 == 0;
        btVector3 from(across(rng), height(rng), across(rng));
        btVector3 to =
            from + btVector3(unit(rng), unit(rng) * 0.4f, unit(rng)).normalized() * (2 + 8 * radius(rng));
        btSphereShape sphere(radius(rng));
        btBoxShape carBox({0.9f, 0.35f, 2.1f});
        const btConvexShape& shape = ball ? static_cast<const btConvexShape&>(sphere) : carBox;
        float yaw = heading(rng);
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        if (!ball) {
            a.setRotation(btQuaternion({0, 1, 0}, yaw));
            b.setRotation(btQuaternion({0, 1, 0}, yaw + 0.3f * unit(rng)));
        }
        btCollisionWorld::ClosestConvexResultCallback bullet(from, to);
        bullet.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
        bullet.m_collisionFilterMask = ball ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::AllFilter;
        w.world.convexSweepTest(&shape, a, b, bullet);
        std::optional<RayIndex::SweepHit> got = index.sweep(w.world, shape, a, b, bullet);
        if (!got) continue;
        ++answered;
        const btCollisionObject* hit = bullet.hasHit() ? bullet.m_hitCollisionObject : nullptr;
        EXPECT_EQ(got->object, hit) << "sweep " << s;
        if (!hit || got->object != hit) continue;
        EXPECT_EQ(std::memcmp(&got->fraction, &bullet.m_closestHitFraction, sizeof(float)), 0)
            << "sweep " << s;
        EXPECT_EQ(std::memcmp(&got->normal_ws, &bullet.m_hitNormalWorld, sizeof(float) * 3), 0)
            << "sweep " << s;
        EXPECT_EQ(std::memcmp(&got->point_ws, &bullet.m_hitPointWorld, sizeof(float) * 3), 0)
            << "sweep " << s;
    }
    return answered;
}

} // namespace

TEST(RayIndexTest, AnswersAsTheBroadphaseWalkDoesWhileBodiesMoveAndStaticsChange) {
    BoxWorld w;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-60, 60), size(0.2f, 6), turn(0, 3.1f);
    w.box({80, 0.5f, 80}, {0, -0.5f, 0}); // the ground, wider than any cell
    std::vector<btRigidBody*> statics;
    for (int i = 0; i < 150; ++i)
        statics.push_back(&w.box({size(rng), size(rng) * 0.5f, size(rng)},
                                 {across(rng), size(rng), across(rng)}, i % 3 ? 0 : turn(rng)));
    std::vector<btRigidBody*> movers;
    for (int i = 0; i < 6; ++i)
        movers.push_back(
            &w.box({0.3f, 0.4f, 0.3f}, {across(rng) * 0.2f, 3.0f + i, across(rng) * 0.2f}, 0, 1));
    btRigidBody& car = w.pair({0, 2, 0}, 1200);
    car.setActivationState(DISABLE_DEACTIVATION);
    car.setLinearVelocity({8, 0, 3});

    RayIndex index;
    int rays = 0, answered = 0;
    for (int round = 0; round < 8; ++round) {
        // Between steps the bodies' broadphase bounds trail their poses, as in a frame's rays.
        w.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        answered += castAndCompare(w, index, rng, 400) + sweepAndCompare(w, index, rng, 100);
        rays += 500;
        // Code moves a static (the physics world tells the index), and a body goes.
        btRigidBody* moved = statics[static_cast<size_t>(round) * 7];
        btTransform t = moved->getWorldTransform();
        t.setOrigin(t.getOrigin() + btVector3(3, 0, -2));
        moved->setWorldTransform(t);
        w.world.updateSingleAabb(moved);
        index.markStale();
        if (round == 4) w.world.removeRigidBody(movers.back());
        answered += castAndCompare(w, index, rng, 100);
        rays += 100;
    }
    // Falling back on Bullet for every ray would agree too, and save nothing.
    EXPECT_GT(answered, rays * 9 / 10);
}

TEST(RayIndexTest, LeavesRaysToBulletWhereItsOrderOfVisitsDecides) {
    BoxWorld w;
    // Two boxes whose tops are level: a drop onto their overlap hits both at the same distance.
    btRigidBody& a = w.box({2, 0.5f, 2}, {0, 0, 0});
    w.box({2, 0.5f, 2}, {1, 0, 0});
    RayIndex index;
    btVector3 from(1.5f, 3, 0), to(1.5f, -3, 0);
    EXPECT_FALSE(index.cast(w.world, from, to, anything));
    EXPECT_TRUE(
        sameHit(castBoxRay(index, w.world, from, to, anything), castBoxRay(w.world, from, to, anything)));
    // Off the overlap only one is nearest.
    auto alone = index.cast(w.world, {-1.5f, 3, 0}, {-1.5f, -3, 0}, anything);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->object, &a);

    // A body moved by code since the last step: Bullet's walk still finds it where it was.
    btRigidBody& crate = w.box({0.5f, 0.5f, 0.5f}, {10, 0.5f, 0}, 0, 1);
    w.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    crate.setWorldTransform(btTransform(btQuaternion::getIdentity(), {20, 0.5f, 0}));
    for (btVector3 x : {btVector3(10, 0, 0), btVector3(20, 0, 0)}) {
        btVector3 f = x + btVector3(0, 0.5f, -5), t = x + btVector3(0, 0.5f, 5);
        BoxRayHit bullet = castBoxRay(w.world, f, t, anything);
        if (auto got = index.cast(w.world, f, t, anything)) EXPECT_TRUE(sameHit(*got, bullet));
        EXPECT_TRUE(sameHit(castBoxRay(index, w.world, f, t, anything), bullet));
    }
}

TEST(RayIndexTest, ATurningBoxStopsWhereOnlyItsSwingingCornerReaches) {
    // A fast car's box moves a step and turns: its corners swing out past where its sides run
    // straight on, onto a wall 2.2 m beside its path that the box, 2.1 m long each way, does
    // not reach unturned.
    BoxWorld w;
    btRigidBody& wall = w.box({2, 1, 0.3f}, {2, 1, 2.5f});
    btBoxShape carBox({0.9f, 0.35f, 2.1f});
    btTransform a(btQuaternion({0, 1, 0}, 0), {0, 1, 0}), b(btQuaternion({0, 1, 0}, 0.6f), {4, 1, 0});
    auto sweep = [&](btTransform from, btTransform to) -> const btCollisionObject* {
        btCollisionWorld::ClosestConvexResultCallback bullet(from.getOrigin(), to.getOrigin());
        w.world.convexSweepTest(&carBox, from, to, bullet);
        RayIndex index;
        std::optional<RayIndex::SweepHit> got = index.sweep(w.world, carBox, from, to, bullet);
        if (!got) {
            ADD_FAILURE() << "the index left a sweep with one object alone in reach to Bullet";
            return nullptr;
        }
        EXPECT_EQ(got->object, bullet.hasHit() ? bullet.m_hitCollisionObject : nullptr);
        EXPECT_EQ(got->fraction, bullet.m_closestHitFraction);
        return got->object;
    };
    EXPECT_EQ(sweep(a, b), &wall);
    btTransform straight = b;
    straight.setRotation(a.getRotation());
    EXPECT_EQ(sweep(a, straight), nullptr);
}
