#include "chat/client/data/setting_info.h"
#include "chat/client/extend_call.h"
#include "chat/client/extend_hook.h"
#include "chat/client/parlo_ctrl.h"
#include "chat/client/resource_manage.h"
#include "core/common/singleton_registry.h"
#include "platform/android/java_stand_in.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

class HostAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        parlo::ExtendHook::Reset();
        engine.application().platform = "Android";
        engine.screen().height = 1920;
    }
    void TearDown() override {
        parlo::ExtendHook::Reset();
        parlo::ResourceManage::Reset();
        parlo::SettingInfo::Reset();
        resetSingletons();
    }
    Engine engine;
};

// The chat asks its keyboard hook; the game's answer is the device's own
// measurement without the input line (here the Java side's visible frame,
// which leaves out the device setting "keyboardHeight").
TEST_F(HostAdapter, TheKeyboardHeightOfTheDeviceReachesTheChat) {
    JavaStandIn java(engine, {false, "/nonexistent/java_world.json"});
    // -1: the chat keeps its settings and starts nothing.
    ParloCtrl::Init(-1, parlo::UserInfo{}, std::nullopt, nullptr);
    for (int height : {720, 0, 388}) {
        java.loadSettings(R"({"device": {"keyboardHeight": )" + std::to_string(height) + "}}");
        EXPECT_FLOAT_EQ(parlo::ExtendHook::ExtendGetKeyboardHeight(), static_cast<float>(height));
        EXPECT_EQ(parlo::ExtendCall::GetKeyboardHeight(false), height);
    }
}

} // namespace
} // namespace zq
