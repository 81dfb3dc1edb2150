#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

using namespace eng;

namespace {

/// Records the physics callbacks its object receives.
struct ContactLog : Component {
    std::vector<std::string> triggers, collisions, collisionTags, triggerExits, collisionExits;
    void onTriggerEnter(const Contact& c) override { triggers.push_back(c.otherName); }
    void onCollisionEnter(const Contact& c) override {
        collisions.push_back(c.otherName);
        collisionTags.push_back(c.otherTag);
    }
    void onTriggerExit(const Contact& c) override { triggerExits.push_back(c.otherName); }
    void onCollisionExit(const Contact& c) override { collisionExits.push_back(c.otherName); }
    int triggerCount(const std::string& name) const {
        return static_cast<int>(std::count(triggers.begin(), triggers.end(), name));
    }
    int collisionCount(const std::string& name) const {
        return static_cast<int>(std::count(collisions.begin(), collisions.end(), name));
    }
};

class PhysicsTest : public testing::Test {
  protected:
    PhysicsWorld world; // outlives the runtime, which unloads the scene first
    Runtime rt;

    PhysicsTest() {
        rt.console().setEcho(false);
        rt.addSystem(&world);
    }

    static SceneObject& box(SceneObject& o, Vec3 pos, Vec3 size, bool trigger = false,
                            float friction = 0.8f) {
        o.setLocalPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        c.friction = friction;
        return o;
    }
    /// A slippery floor whose top is at y = 0.
    static SceneObject& floor(Scene& s, float friction = 0) {
        return box(s.createObject("floor"), {0, -0.5f, 0}, {200, 1, 200}, false, friction);
    }
    static Rigidbody& body(SceneObject& o, float mass = 1) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
};

TEST_F(PhysicsTest, TriggerReportsEachEnteringColliderOnceByItsOwnName) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    auto& spot = box(scene->createObject("spot"), {0, 1.5f, 0}, {3, 1, 3}, true);
    auto& spotLog = spot.addComponent<ContactLog>();
    auto& crate = box(scene->createObject("crate"), {0, 4, 0}, {1, 1, 1});
    crate.setTag("cargo");
    body(crate);
    auto& crateLog = crate.addComponent<ContactLog>();
    rt.replaceScene(std::move(scene));

    rt.runFrames(120); // falls through the trigger and rests on the floor below it
    EXPECT_LT(crate.position().y, 1.0f);
    EXPECT_EQ(spotLog.triggers, std::vector<std::string>{"crate"});
    EXPECT_EQ(crateLog.triggers, std::vector<std::string>{"spot"});
    // A trigger never pushes: the crate fell straight through it onto the floor.
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    EXPECT_TRUE(spotLog.collisions.empty());
}

TEST_F(PhysicsTest, SensorsOnAMovingBodyEnterStaticTriggersSeparately) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    // Two static triggers of a parking spot, side by side along z.
    auto& frontTrigger = box(scene->createObject("frontTrigger"), {0, 0.5f, 20}, {3, 1, 1}, true);
    auto& frontLog = frontTrigger.addComponent<ContactLog>();
    auto& backTrigger = box(scene->createObject("backTrigger"), {0, 0.5f, 14}, {3, 1, 1}, true);
    auto& backLog = backTrigger.addComponent<ContactLog>();
    // A sled with markers at its nose and tail, high enough that only the markers reach the triggers.
    auto& sled = scene->createObject("sled");
    box(sled, {0, 1.6f, 0}, {1, 0.4f, 4}, false, 0);
    Rigidbody& rb = body(sled, 100);
    auto& nose = box(sled.createChild("front"), {0, -1.0f, 1.8f}, {0.4f, 0.4f, 0.4f}, true);
    box(sled.createChild("back"), {0, -1.0f, -1.8f}, {0.4f, 0.4f, 0.4f}, true);
    auto& noseLog = nose.addComponent<ContactLog>();
    // The sled rides on a slippery rail so it keeps its height.
    box(scene->createObject("rail"), {0, 1.2f, 20}, {1, 0.4f, 60}, false, 0);
    rt.replaceScene(std::move(scene));

    rt.runFrames(10);
    for (int i = 0; i < 200; ++i) {
        rb.setVelocity({0, rb.velocity().y, 8});
        rt.step();
    }
    EXPECT_GT(sled.position().z, 25); // passed both triggers
    EXPECT_EQ(frontLog.triggerCount("front"), 1);
    EXPECT_EQ(frontLog.triggerCount("back"), 1);
    EXPECT_EQ(backLog.triggerCount("front"), 1);
    EXPECT_EQ(backLog.triggerCount("back"), 1);
    EXPECT_EQ(frontLog.triggerCount("sled"), 0); // the body itself rides above the triggers
    ASSERT_GE(frontLog.triggers.size(), 2u);
    EXPECT_EQ(frontLog.triggers[0], "front"); // the nose arrives first
    EXPECT_EQ(noseLog.triggerCount("frontTrigger"), 1);
    EXPECT_EQ(noseLog.triggerCount("backTrigger"), 1);
    // A body's own markers never report the body.
    EXPECT_EQ(noseLog.triggerCount("sled"), 0);
    EXPECT_EQ(noseLog.triggerCount("back"), 0);
}

TEST_F(PhysicsTest, PartsOfACompoundBodyEnterTriggersByTheirOwnNames) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    auto& gate = box(scene->createObject("gate"), {0, 1, 10}, {4, 2, 1}, true);
    auto& gateLog = gate.addComponent<ContactLog>();
    auto& truck = scene->createObject("truck");
    truck.setLocalPosition({0, 0.6f, 0});
    Rigidbody& rb = body(truck, 500);
    box(truck.createChild("cab"), {0, 0, 1.5f}, {1.8f, 1, 1}, false, 0);
    box(truck.createChild("bed"), {0, 0, -1}, {1.8f, 1, 3}, false, 0);
    rt.replaceScene(std::move(scene));
    for (int i = 0; i < 150; ++i) {
        rb.setVelocity({0, rb.velocity().y, 6});
        rt.step();
    }
    EXPECT_GT(truck.position().z, 14);
    EXPECT_EQ(gateLog.triggers, (std::vector<std::string>{"cab", "bed"}));
}

TEST_F(PhysicsTest, PersistentCollidersOutliveTheSceneChange) {
    auto scene = std::make_unique<Scene>("t");
    auto& keeper = box(scene->createObject("keeper"), {0, 0, 5}, {2, 2, 1});
    keeper.dontDestroyOnLoad();
    box(scene->createObject("local"), {0, 0, 8}, {2, 2, 1});
    rt.replaceScene(std::move(scene));
    rt.step();
    rt.replaceScene(std::make_unique<Scene>("next"));
    rt.step();
    EXPECT_EQ(world.colliderCount(), 1);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &keeper);
}

TEST_F(PhysicsTest, SustainedContactCountsOnceAndANewContactAgain) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    auto& wall = box(scene->createObject("wall"), {0, 1, 5}, {10, 2, 1});
    wall.setTag("obstacle");
    auto& wallLog = wall.addComponent<ContactLog>();
    auto& cart = box(scene->createObject("cart"), {0, 0.5f, 0}, {1, 1, 1}, false, 0);
    Rigidbody& rb = body(cart);
    auto& cartLog = cart.addComponent<ContactLog>();
    rt.replaceScene(std::move(scene));

    auto push = [&](float vz, int frames) {
        for (int i = 0; i < frames; ++i) {
            rb.setVelocity({0, rb.velocity().y, vz});
            rt.step();
        }
    };
    push(4, 90); // reaches the wall after about a second and keeps pressing (and scraping)
    EXPECT_EQ(cartLog.collisionCount("wall"), 1);
    EXPECT_EQ(wallLog.collisionCount("cart"), 1);
    EXPECT_EQ(cartLog.collisionCount("floor"), 1); // resting on the floor is one contact too
    push(-3, 30);                                  // backs off well clear
    push(4, 60);                                   // and hits it again
    EXPECT_EQ(cartLog.collisionCount("wall"), 2);
    EXPECT_EQ(wallLog.collisionCount("cart"), 2);
    EXPECT_EQ(cartLog.collisionCount("floor"), 1);
    ASSERT_FALSE(cartLog.collisionTags.empty());
    EXPECT_NE(std::find(cartLog.collisionTags.begin(), cartLog.collisionTags.end(), "obstacle"),
              cartLog.collisionTags.end());
}

TEST_F(PhysicsTest, StaticColliderMovedByCodeMovesInTheWorld) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene, 0.8f);
    // The spot starts far away and is moved under the crate a frame after the scene starts,
    // as a level places its parking spot at its anchor.
    auto& holder = scene->createObject("anchor");
    auto& spot = box(holder.createChild("spot"), {0, 0.5f, 0}, {2, 1, 2}, true);
    holder.setLocalPosition({500, 0, 500});
    auto& spotLog = spot.addComponent<ContactLog>();
    auto& crate = box(scene->createObject("crate"), {0, 3, 0}, {1, 1, 1});
    body(crate);
    rt.replaceScene(std::move(scene));

    rt.step();
    holder.setLocalPosition({0, 0, 0});
    rt.runFrames(90);
    EXPECT_EQ(spotLog.triggerCount("crate"), 1);
    auto hit = world.raycast({0, 0.5f, -5}, {0, 0.5f, 5});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &crate);
    // A static box that code scales up grows in the world too.
    auto& post = box(rt.activeScene()->createObject("post"), {0, 0.5f, 20}, {1, 1, 1});
    rt.step();
    EXPECT_NEAR(world.raycast({0, 0.5f, 10}, {0, 0.5f, 30})->point_ws.z, 19.5f, 1e-3f);
    post.setLocalScale({1, 1, 4});
    rt.step();
    EXPECT_NEAR(world.raycast({0, 0.5f, 10}, {0, 0.5f, 30})->point_ws.z, 18, 1e-3f);
}

TEST_F(PhysicsTest, StaticsFollowEveryWayCodeMovesThemOrTheirParents) {
    // Each way of moving an object must reach its static box, also when it is the parent that
    // moves; statics nobody moved stay where they were.
    auto scene = std::make_unique<Scene>("t");
    auto& self = box(scene->createObject("self"), {0, 0.5f, 50}, {1, 1, 1});
    auto& parent = scene->createObject("parent");
    box(parent.createChild("kid"), {0, 0.5f, 5}, {1, 1, 1});
    box(scene->createObject("still"), {40, 0.5f, 0}, {1, 1, 1});
    rt.replaceScene(std::move(scene));
    rt.step();
    auto hitZ = [&](float x) {
        auto h = world.raycast({x, 0.5f, -30}, {x, 0.5f, 30});
        return h ? h->point_ws.z : 999.0f;
    };
    EXPECT_NEAR(hitZ(0), 4.5f, 1e-3f);

    self.setPosition({0, 0.5f, 20}); // world setter
    rt.step();
    auto fromFar = world.raycast({0, 0.5f, 30}, {0, 0.5f, -30});
    ASSERT_TRUE(fromFar.has_value());
    EXPECT_NEAR(fromFar->point_ws.z, 20.5f, 1e-3f);
    parent.setRotation(Quat::fromEuler({0, 180, 0})); // the kid swings to z = -5
    rt.step();
    EXPECT_NEAR(hitZ(0), -5.5f, 1e-3f);
    parent.setLocalEuler({0, 0, 0});
    self.setLocalPosition({0, 0.5f, -20});
    rt.step();
    EXPECT_NEAR(hitZ(0), -20.5f, 1e-3f);
    parent.setLocalPosition({0, 0, 0}); // set to where it already is: nothing changes
    rt.step();
    EXPECT_NEAR(hitZ(0), -20.5f, 1e-3f);
    EXPECT_NEAR(hitZ(40), -0.5f, 1e-3f);
}

TEST_F(PhysicsTest, SubStepsFollowGameTime) {
    struct Case {
        float timeScale;
        bool fixed;
        float realDt;
        int frames;
        long long expectedSteps;
    };
    const Case cases[] = {
        {1, true, 0, 30, 30},    // one sub-step per fixed frame
        {0.5f, true, 0, 30, 15}, // slow motion: every other frame
        {0, true, 0, 30, 0},     // paused: nothing moves
        {1, false, 0.5f, 3, 15}, // long frames are capped at five sub-steps
        {1, false, 1 / 120.0f, 8, 4},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        Runtime r;
        r.addSystem(&w);
        r.time().timeScale = c.timeScale;
        r.time().fixedStep = c.fixed;
        for (int i = 0; i < c.frames; ++i)
            r.step(c.realDt);
        EXPECT_EQ(w.subStepCount(), c.expectedSteps) << "time scale " << c.timeScale << " dt " << c.realDt;
    }
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodies) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    auto& crate = box(scene->createObject("crate"), {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = body(crate);
    rt.replaceScene(std::move(scene));
    rt.runFrames(10);
    Vec3 before = crate.position();
    Vec3 v = rb.velocity();
    EXPECT_LT(v.y, -1);
    rt.time().timeScale = 0;
    rt.runFrames(60);
    EXPECT_EQ(crate.position(), before);
    rt.time().timeScale = 1;
    rt.step();
    EXPECT_LT(crate.position().y, before.y);
}

TEST_F(PhysicsTest, RaycastSkipsTriggersAndTheIgnoredBody) {
    auto scene = std::make_unique<Scene>("t");
    box(scene->createObject("fog"), {0, 0, 2}, {4, 4, 1}, true);
    auto& crate = box(scene->createObject("crate"), {0, 0, 4}, {1, 1, 1});
    auto& part = box(crate.createChild("lid"), {0, 0, -0.8f}, {1, 1, 0.2f});
    body(crate).isKinematic = true;
    auto& wall = box(scene->createObject("wall"), {0, 0, 8}, {4, 4, 1});
    rt.replaceScene(std::move(scene));

    auto hit = world.raycast({0, 0, 0}, {0, 0, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate); // the lid is part of the crate's body
    EXPECT_NEAR(hit->point_ws.z, 3.1f, 0.02f);
    EXPECT_NEAR(hit->normal_ws.z, -1, 1e-3f);
    hit = world.raycast({0, 0, 0}, {0, 0, 20}, &part);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall);
    EXPECT_NEAR(hit->fraction, 7.5f / 20, 1e-3f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1.4f}));
}

TEST_F(PhysicsTest, ABodyAddedOrRemovedAboveACollidersObjectChangesWhatRaysHitAndIgnore) {
    auto scene = std::make_unique<Scene>("t");
    auto& cart = scene->createObject("cart");
    cart.setLocalPosition({0, 0, 5});
    auto& panel = box(cart.createChild("panel"), {0, 0, 0}, {1, 1, 1});
    auto& wall = box(scene->createObject("wall"), {0, 0, 10}, {4, 4, 1});
    rt.replaceScene(std::move(scene));

    // No body yet: the panel is a static of its own, which a ray can be told to pass.
    auto hit = world.raycast({0, 0, 0}, {0, 0, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &panel);
    hit = world.raycast({0, 0, 0}, {0, 0, 20}, &panel);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall);
    EXPECT_EQ(world.sphereCast({0, 0, 0}, {0, 0, 20}, 0.2f)->object, &panel);
    EXPECT_EQ(world.sphereCast({0, 0, 0}, {0, 0, 20}, 0.2f, &panel)->object, &wall);

    // A body on the parent takes the panel in; ignoring the panel now passes the whole body.
    auto& rb = body(cart);
    rb.isKinematic = true;
    hit = world.raycast({0, 0, 0}, {0, 0, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &cart);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 20}, &panel)->object, &wall);
    EXPECT_EQ(world.sphereCast({0, 0, 0}, {0, 0, 20}, 0.2f)->object, &wall); // bodies are not cast at

    // Without the body the panel is a static again, hit and ignored by itself.
    rb.setEnabled(false);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 20})->object, &panel);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 20}, &cart)->object, &panel);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 20}, &panel)->object, &wall);
    panel.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 20}, &panel)->object, &wall);
    EXPECT_EQ(world.colliderCount(), 1);
}

TEST_F(PhysicsTest, CollidersLeaveTheWorldWhenDisabledAndWithTheirScene) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    auto& wall = box(scene->createObject("wall"), {0, 1, 5}, {10, 2, 1});
    auto& crate = box(scene->createObject("crate"), {0, 3, 0}, {1, 1, 1});
    body(crate);
    rt.replaceScene(std::move(scene));
    rt.step();
    EXPECT_EQ(world.colliderCount(), 3);
    wall.setActive(false);
    EXPECT_EQ(world.colliderCount(), 2);
    EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 1, 10}));
    // A collider coming in makes the world go over its colliders again: the one switched off
    // stays out.
    box(rt.activeScene()->createObject("post"), {20, 1, 0}, {1, 2, 1});
    EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 1, 10}));
    EXPECT_TRUE(world.raycast({20, 1, -5}, {20, 1, 5}));
    EXPECT_EQ(world.colliderCount(), 3);
    wall.setActive(true);
    EXPECT_TRUE(world.raycast({0, 1, 0}, {0, 1, 10}));
    crate.getComponent<Rigidbody>()->setEnabled(false); // the crate's collider turns static
    Vec3 at = crate.position();
    rt.runFrames(30);
    EXPECT_EQ(crate.position(), at);
    rt.replaceScene(std::make_unique<Scene>("empty"));
    EXPECT_EQ(world.colliderCount(), 0);
}

TEST_F(PhysicsTest, TeleportPlacesTheBodyAtRest) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    auto& crate = box(scene->createObject("crate"), {0, 0.5f, 0}, {1, 1, 1}, false, 0);
    Rigidbody& rb = body(crate);
    rt.replaceScene(std::move(scene));
    rt.step();
    rb.setVelocity({3, 0, 0});
    rt.runFrames(30);
    EXPECT_NEAR(rb.velocity().x, 3, 0.1f);
    EXPECT_GT(crate.position().x, 1);

    Quat yaw = Quat::fromEuler({0, 90, 0});
    rb.teleport({10, 0.5f, 10}, yaw);
    EXPECT_EQ(rb.velocity(), Vec3{});
    rt.step();
    EXPECT_NEAR(crate.position().x, 10, 1e-3f);
    EXPECT_NEAR(crate.position().z, 10, 1e-3f);
    EXPECT_NEAR(crate.forward().x, 1, 1e-3f);
    // Teleporting the object (as a play script's place command does) stops the body too.
    rb.setVelocity({0, 0, 5});
    crate.teleport({2, 0.5f, 2}, Quat{});
    EXPECT_EQ(rb.velocity(), Vec3{});
    rt.step();
    EXPECT_NEAR(crate.position().z, 2, 1e-3f);
    // Code that moves the object directly moves the body too.
    crate.setPosition({-4, 0.5f, 0});
    rt.step();
    EXPECT_NEAR(crate.position().x, -4, 1e-3f);
}

} // namespace

TEST_F(PhysicsTest, ATriggerReportsTheColliderLeavingItAndEnteringAgain) {
    auto scene = std::make_unique<Scene>("t");
    auto& spot = box(scene->createObject("spot"), {0, 1, 0}, {3, 2, 3}, true);
    auto& spotLog = spot.addComponent<ContactLog>();
    auto& marker = box(scene->createObject("marker"), {0, 1, 0}, {0.3f, 0.3f, 0.3f});
    body(marker).isKinematic = true;
    rt.replaceScene(std::move(scene));

    rt.runFrames(3);
    EXPECT_EQ(spotLog.triggers, std::vector<std::string>{"marker"});
    EXPECT_TRUE(spotLog.triggerExits.empty()); // still inside
    marker.setPosition({5, 1, 0});
    rt.runFrames(3);
    EXPECT_EQ(spotLog.triggerExits, std::vector<std::string>{"marker"});
    marker.setPosition({0.5f, 1, 0});
    rt.runFrames(3);
    EXPECT_EQ(spotLog.triggers.size(), 2u);
    EXPECT_EQ(spotLog.triggerExits.size(), 1u);
}

TEST_F(PhysicsTest, AContactEndsOnceThePairHasBeenApartForItsGraceSteps) {
    auto scene = std::make_unique<Scene>("t");
    floor(*scene);
    box(scene->createObject("wall"), {0, 1, 5}, {10, 2, 1});
    auto& cart = box(scene->createObject("cart"), {0, 0.5f, 0}, {1, 1, 1}, false, 0);
    Rigidbody& rb = body(cart);
    auto& cartLog = cart.addComponent<ContactLog>();
    rt.replaceScene(std::move(scene));
    auto push = [&](float vz, int frames) {
        for (int i = 0; i < frames; ++i) {
            rb.setVelocity({0, rb.velocity().y, vz});
            rt.step();
        }
    };
    push(4, 90);
    ASSERT_EQ(cartLog.collisionCount("wall"), 1);
    EXPECT_TRUE(cartLog.collisionExits.empty());
    push(-3, PhysicsWorld::kContactGraceSteps - 1); // just apart: not yet an end
    EXPECT_TRUE(cartLog.collisionExits.empty());
    push(-3, 10);
    EXPECT_EQ(cartLog.collisionExits, std::vector<std::string>{"wall"});
    rt.runFrames(30);
    EXPECT_EQ(cartLog.collisionExits.size(), 1u); // the floor contact lasts
}

TEST_F(PhysicsTest, AContinuousBodyCannotPassAThinWallAtSpeed) {
    // A fast body crosses a thin wall between two sub-steps; swept, it stops at it and the
    // contact is reported, and it keeps its speed along the wall.
    for (bool swept : {false, true}) {
        SCOPED_TRACE(swept ? "swept" : "not swept");
        auto scene = std::make_unique<Scene>("t");
        floor(*scene);
        auto& wall = box(scene->createObject("wall"), {0, 1, 10}, {20, 2, 0.2f});
        auto& wallLog = wall.addComponent<ContactLog>();
        auto& dart = box(scene->createObject("dart"), {0, 0.6f, 0}, {0.4f, 0.4f, 0.4f}, false, 0);
        Rigidbody& rb = body(dart);
        rb.continuousCollision = swept;
        rt.replaceScene(std::move(scene));
        rt.step();
        rb.setVelocity({6, 0, 78}); // 1.3 m a sub-step
        rt.runFrames(20);
        if (!swept) {
            EXPECT_GT(dart.position().z, 11) << "the wall stopped an unswept body: the check shows nothing";
            continue;
        }
        EXPECT_LT(dart.position().z, 9.8f);
        EXPECT_GT(dart.position().z, 9.5f);
        EXPECT_EQ(wallLog.collisionCount("dart"), 1);
        EXPECT_GT(dart.position().x, 1.0f); // slid along the wall
    }
}

TEST_F(PhysicsTest, SphereCastStopsTheBallARadiusShortOfStaticsOnly) {
    auto scene = std::make_unique<Scene>("t");
    auto& wall = box(scene->createObject("wall"), {0, 0, 10}, {4, 4, 1});
    auto& crate = box(scene->createObject("crate"), {0, 0, 5}, {1, 1, 1});
    body(crate).isKinematic = true;
    rt.replaceScene(std::move(scene));

    auto hit = world.sphereCast({0, 0, 0}, {0, 0, 20}, 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall); // the moving crate is not hit
    EXPECT_NEAR(hit->fraction * 20, 9.0f, 0.02f);
    // A ray beside the wall misses it, but the ball that rolls along it touches.
    EXPECT_FALSE(world.raycast({2.3f, 0, 0}, {2.3f, 0, 20}));
    EXPECT_TRUE(world.sphereCast({2.3f, 0, 0}, {2.3f, 0, 20}, 0.5f));
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, {0, 0, 8}, 0.5f));
}

TEST_F(PhysicsTest, ABodyAtRestSleepsAndWakesForWhatCanMoveIt) {
    // Each case: a crate that has come to rest on a floor is disturbed; within a second it must
    // move as it would had it never slept.
    struct Case {
        const char* what;
        void (*disturb)(Scene&, Rigidbody& crate);
        bool (*moved)(const SceneObject& crate);
    } cases[] = {
        {"the floor goes", [](Scene& s, Rigidbody&) { s.find("floor")->setActive(false); },
         [](const SceneObject& c) { return c.position().y < -1; }},
        {"the floor is lowered",
         [](Scene& s, Rigidbody&) {
             s.find("floor")->setLocalPosition({0, -2.5f, 0});
         },
         [](const SceneObject& c) { return c.position().y < -1; }},
        {"code pushes it",
         [](Scene&, Rigidbody& rb) {
             rb.setVelocity({3, 0, 0});
         },
         [](const SceneObject& c) { return c.position().x > 1; }},
        {"code lifts it",
         [](Scene&, Rigidbody& rb) {
             rb.object().setPosition({0, 3, 0});
         },
         [](const SceneObject& c) { return c.position().y < 1; }},
        {"another body hits it",
         [](Scene& s, Rigidbody&) {
             SceneObject& ram = box(s.createObject("ram"), {-3, 0.5f, 0}, {1, 1, 1}, false, 0);
             body(ram, 5);
             s.find("ram")->getComponent<Rigidbody>()->setVelocity({8, 0, 0});
         },
         [](const SceneObject& c) { return c.position().x > 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = std::make_unique<Scene>("t");
        floor(*scene, 0.2f);
        auto& crate = box(scene->createObject("crate"), {0, 0.5f, 0}, {1, 1, 1}, false, 0.2f);
        Rigidbody& rb = body(crate);
        // A car's wheels push it without waking it, so a car never sleeps.
        Rigidbody& car = body(box(scene->createObject("car"), {10, 0.5f, 0}, {1, 1, 1}));
        Scene& s = *scene;
        rt.replaceScene(std::move(scene));
        world.vehicle(car, true);
        rt.runFrames(90);
        ASSERT_TRUE(world.bodyAsleep(rb));
        EXPECT_FALSE(world.bodyAsleep(car));
        c.disturb(s, rb);
        rt.runFrames(60);
        EXPECT_TRUE(c.moved(crate)) << crate.position().x << " " << crate.position().y;
    }
}
