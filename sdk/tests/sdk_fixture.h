#pragma once
#include "core/events/zq_event_mgr.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "sdk/sdk_adapter.h"
#include "sdk/sdk_agent.h"
#include "sdk/sdk_interface.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq::testing_sdk {

// An Android device with the stand-in Java side; the SDK answers at once
// from its own thread, and settle() lets those answers reach the next frame.
class SdkTest : public ::testing::Test {
protected:
    explicit SdkTest(bool withSdk = true) : withSdk_(withSdk) {}
    void SetUp() override {
        SDKFramework::SDKAdapter::ResetForTests();
        SDKFramework::SDKInterface::ResetSlotsForTests();
        PXSDK::SDKAgent::ResetForTests();
        PXSDK::SDKAgent::SetSettings({});
        ZqEventMgr::ResetInstance();
        engine.application().platform = "Android";
        world = std::make_unique<JavaStandIn>(engine,
                                              JavaStandIn::Options{withSdk_, "/nonexistent/java_world.json"});
        world->setAnswerDelay(0);
        JavaWorld::instance().clearCalls();
    }
    void TearDown() override {
        world.reset();
        ZqEventMgr::ResetInstance();
    }
    // The object of the first scene that wakes the bridge.
    void wake() { GameObject::create("sdk").addComponent<SDKFramework::SDKInterface>(); }
    void settle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->waitIdle();
            engine.step(0.02);
        }
    }
    std::vector<std::string> argsOf(const std::string& method) {
        std::vector<std::string> out;
        for (auto& c : JavaWorld::instance().callsTo(method))
            out.push_back(c.args.empty() || !c.args[0].asText() ? std::string("<null>")
                                                                : *c.args[0].asText());
        return out;
    }
    Engine engine;
    std::unique_ptr<JavaStandIn> world;
    bool withSdk_;
};

} // namespace zq::testing_sdk
