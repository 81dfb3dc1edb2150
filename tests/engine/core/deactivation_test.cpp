/*
 * Checks that enabling and disabling reach an object and then its active children, at scene start
 * and when the root is switched, while a child that was itself deactivated hears nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {

struct EnableLog : Component {
    std::vector<std::string>* log = nullptr;
    void onEnable() override { log->push_back("enable " + object().name()); }
    void onDisable() override { log->push_back("disable " + object().name()); }
};

TEST(Deactivation, DisablesTheObjectAndItsActiveChildrenOnly) {
    std::vector<std::string> log;
    Scene s("t");
    auto& root = s.createObject("root");
    auto& kid = root.createChild("kid");
    auto& sleeper = root.createChild("sleeper");
    sleeper.setActive(false);
    // The log pointer starts null and the callbacks dereference it, so it is set before the scene
    // start fires them.
    for (SceneObject* o : {&root, &kid, &sleeper}) o->addComponent<EnableLog>().log = &log;
    s.startScene();
    EXPECT_EQ(log, (std::vector<std::string>{"enable root", "enable kid"}));
    log.clear();
    root.setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"disable root", "disable kid"}));
    log.clear();
    root.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"enable root", "enable kid"}));
}

} // namespace
