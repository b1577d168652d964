/*
 * Tests ZqUtil's channel, network, frame rate, texture format, device info and keyboard height
 * queries. Most tests create an Engine, set facts on its device, screen or application objects,
 * and compare what ZqUtil reports. The keyboard tests also need a Java side: KeyboardWorld builds
 * one from scripted objects and records its calls, so the tests can check the log lines and the
 * order of releases as well as the height. Singletons, the client id and the Java world outlive a
 * test, so the fixtures reset them.
 */
#include "core/common/singleton_registry.h"
#include "core/util/client_id_int_list.h"
#include "core/util/zq_util.h"
#include "platform/android/java_object.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "world/quality/zq_gfx_mgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

// Clears the singletons on entry and exit, so a test neither inherits nor leaves any. The client
// id is a static value and has to be put back to 0 by hand.
struct Reset {
    Reset() { resetSingletons(); }
    ~Reset() {
        ClientIdIntList::Obtained = 0;
        resetSingletons();
    }
};

TEST(ZqUtilDevice, ChannelSetsByClientId) {
    Reset reset;
    struct Row {
        std::int32_t id;
        bool hardcore, joint, second;
    };
    // The sets are nested: each hardcore id is also joint, and each joint id is also in the second
    // set. 32615 and 32617 are in the second set alone. 32300 comes directly after the hardcore
    // ids 32296 to 32299 and belongs to none, which catches a range that is one too wide.
    const Row rows[] = {
        {32296, true, true, true},  {32297, true, true, true},   {32298, true, true, true},
        {32299, true, true, true},  {32616, false, true, true},  {32879, false, true, true},
        {32894, false, true, true}, {32615, false, false, true}, {32617, false, false, true},
        {0, false, false, false},   {27, false, false, false},   {32300, false, false, false},
    };
    for (const Row& r : rows) {
        ClientIdIntList::Obtained = r.id;
        EXPECT_EQ(ZqUtil::IsDomesticHardcoreChannelVersion(), r.hardcore) << r.id;
        EXPECT_EQ(ZqUtil::IsDomesticJointChannelVersion(), r.joint) << r.id;
        EXPECT_EQ(ZqUtil::IsDomesticTessaneSubjectVersion(), r.second) << r.id;
    }
    EXPECT_EQ(ZqUtil::GetPlatformType(), 2);
    EXPECT_TRUE(ZqUtil::IsDomesticVersion());
    EXPECT_FALSE(ZqUtil::PlatformIsMac() || ZqUtil::IsUWATest() || ZqUtil::IsDevelopBuild());
}

TEST(ZqUtilDevice, NetworkTypeAndFrameState) {
    Engine engine;
    struct Net {
        NetworkReachability r;
        int type;
    };
    // The codes do not follow the order of quality or speed: 0 is no network, 1 any other kind, 2
    // local area and 3 carrier data. HasNetwork must be true for all but 0.
    for (Net n : {Net{NetworkReachability::NotReachable, 0},
                  Net{NetworkReachability::ReachableViaLocalAreaNetwork, 2},
                  Net{NetworkReachability::ReachableViaCarrierDataNetwork, 3},
                  Net{NetworkReachability::ReachableOther, 1}}) {
        engine.device().internetReachability = n.r;
        EXPECT_EQ(ZqUtil::GetNetWorkConnectType(), n.type);
        EXPECT_EQ(ZqUtil::HasNetwork(), n.type != 0);
    }
    struct Fps {
        int target;
        bool state;
    };
    // Only a target of 30 gives false; -1, 45 and 60 all give true, so the result is not a plain
    // "above 30" test.
    for (Fps f : {Fps{-1, true}, Fps{60, true}, Fps{30, false}, Fps{45, true}}) {
        engine.application().targetFrameRate = f.target;
        EXPECT_EQ(ZqUtil::GetFrameState(), f.state) << f.target;
    }
}

TEST(ZqUtilDevice, AstcNeedsEverySizeAndStopsAtTheFirstMissing) {
    Engine engine;
    // A copy, so each case starts again from the full list after the one before removed a format.
    auto all = engine.device().supportedTextureFormats;
    struct Case {
        const char* missing;
        bool supported;
        std::vector<std::string> asked;
    };
    // The asked list shows where the search ends. Without ASTC_5x5 the query stops after two
    // formats, while a missing ASTC_12x12 is noticed only at the sixth.
    const Case cases[] = {
        {"", true, {"ASTC_4x4", "ASTC_5x5", "ASTC_6x6", "ASTC_8x8", "ASTC_10x10", "ASTC_12x12"}},
        {"ASTC_12x12", false, {"ASTC_4x4", "ASTC_5x5", "ASTC_6x6", "ASTC_8x8", "ASTC_10x10", "ASTC_12x12"}},
        {"ASTC_5x5", false, {"ASTC_4x4", "ASTC_5x5"}},
        {"ASTC_4x4", false, {"ASTC_4x4"}},
    };
    for (const Case& c : cases) {
        auto& d = engine.device();
        d.supportedTextureFormats = all;
        std::erase(d.supportedTextureFormats, std::string(c.missing));
        // Queries pile up on the device, so those of the previous case must go before the lists
        // are compared.
        d.textureFormatQueries.clear();
        EXPECT_EQ(ZqUtil::IsSupportASTC(), c.supported) << c.missing;
        EXPECT_EQ(d.textureFormatQueries, c.asked) << c.missing;
    }
}

TEST(ZqUtilDevice, DeviceInfoFromFactsSetByTheSettingsFile) {
    Engine engine;
    // futureKey is not a known setting and must be ignored, not rejected.
    applyDeviceSettingsJson(engine.device(), R"({"deviceModel": "Phone X", "deviceName": "kitchen",
        "operatingSystem": "Android OS 13 / API-33", "systemMemorySize": 5744, "processorCount": 8,
        "processorFrequency": 2841, "graphicsDeviceName": "Mali-G78", "graphicsDeviceType": "OpenGLES3",
        "graphicsMemorySize": 2048, "internetReachability": "ReachableViaCarrierDataNetwork",
        "supportedTextureFormats": ["ASTC_4x4"], "futureKey": 1})");
    // The resolution text comes from the engine's screen, not from the device settings: 2400, 1080
    // and 120 become "2400 x 1080 @ 120Hz".
    engine.screen().width = 2400;
    engine.screen().height = 1080;
    engine.screen().refreshRate = 120;
    using V = std::variant<std::string, std::int32_t>;
    const ZqUtil::DeviceInfo want{
        {"deviceModel", V("Phone X")},
        {"deviceName", V("kitchen")},
        {"operatingSystem", V("Android OS 13 / API-33")},
        {"systemMemorySize", V(5744)},
        {"processorCount", V(8)},
        {"processorFrequency", V(2841)},
        {"graphicsDeviceName", V("Mali-G78")},
        {"graphicsDeviceType", V("OpenGLES3")},
        {"graphicsMemorySize", V(2048)},
        {"screenResolution", V("2400 x 1080 @ 120Hz")},
    };
    EXPECT_EQ(ZqUtil::GetDeviceInfo(), want);
    EXPECT_EQ(ZqUtil::GetNetWorkConnectType(), 3);
    // The settings list ASTC_4x4 alone, so the check fails at the next size.
    EXPECT_FALSE(ZqUtil::IsSupportASTC());
    // In order: not an object, text for an integer, a fraction for an integer, an unknown network
    // name, and text that is not JSON.
    for (const char* bad : {"[]", "{\"processorCount\": \"8\"}", "{\"processorCount\": 1.5}",
                            "{\"internetReachability\": \"Wifi\"}", "not json"})
        EXPECT_THROW(applyDeviceSettingsJson(engine.device(), bad), std::invalid_argument) << bad;
}

// A Java side written by the test: the activity on the engine's player class,
// the player with its view and text-input dialog, and the Rect class.
struct KeyboardWorld {
    // Declared first so that it is destroyed last, after the engine and the Java objects below.
    Reset reset;
    Engine engine;
    LogCapture log;
    std::shared_ptr<JavaObject> activity = std::make_shared<JavaObject>("test.Activity");
    std::shared_ptr<JavaObject> player = std::make_shared<JavaObject>(JavaStandIn::kEnginePlayerClass);
    std::shared_ptr<JavaObject> view = std::make_shared<JavaObject>("android.view.View");
    std::shared_ptr<JavaObject> dialog = std::make_shared<JavaObject>("test.InputDialog");
    std::shared_ptr<JavaObject> window = std::make_shared<JavaObject>("android.view.Window");
    std::shared_ptr<JavaObject> decor = std::make_shared<JavaObject>("android.view.DecorView");
    int visibleHeight = 1000;
    bool frameThrows = false;

    KeyboardWorld() {
        engine.application().platform = "Android";
        engine.screen().height = 1920;
        auto& gfx = GameObject::create("gfx").addComponent<ZqGfxMgr>();
        // Heights from Java are multiplied by this rate before they meet the screen height, so
        // 1000 counts as 500.
        gfx.resolutionRate = 0.5f;
        ZqGfxMgr::SetInstance(&gfx);
        auto& w = JavaWorld::instance();
        // The Java world is shared by the whole process; calls left from an earlier test would
        // spoil the counts and the release list.
        w.clearCalls();
        w.defineStaticField(JavaStandIn::kEnginePlayerClass, "currentActivity", toJava(activity));
        w.defineConstructor(JavaStandIn::kRectClass, [](const std::vector<Value>&) {
            auto r = std::make_shared<JavaObject>(JavaStandIn::kRectClass);
            r->setField("h", Value(0));
            // The method is stored in the object it reads, so a strong pointer here would form a
            // cycle and keep the Rect alive forever.
            std::weak_ptr<JavaObject> self = r;
            r->defineMethod("height", [self](const std::vector<Value>&) { return self.lock()->field("h"); });
            return r;
        });
        activity->setField(JavaStandIn::kActivityPlayerField, toJava(player));
        player->defineMethod("getView", [this](const std::vector<Value>&) { return toJava(view); });
        player->setField(JavaStandIn::kPlayerInputDialogField, toJava(dialog));
        // Like the Android method, this writes its answer into the Rect passed in. Both
        // visibleHeight and frameThrows are read at call time, so a test may change them after
        // construction.
        view->defineMethod("getWindowVisibleDisplayFrame", [this](const std::vector<Value>& args) {
            if (frameThrows) throw JavaException("java.lang.IllegalStateException: view detached");
            args.at(0).unbox<JavaObject>()->setField("h", Value(visibleHeight));
            return Value();
        });
        dialog->defineMethod("getWindow", [this](const std::vector<Value>&) { return toJava(window); });
        window->defineMethod("getDecorView", [this](const std::vector<Value>&) { return toJava(decor); });
        decor->defineMethod("getHeight", [](const std::vector<Value>&) { return Value(200); });
    }
    ~KeyboardWorld() {
        // The class's static field leads to the activity and on to the player, whose methods
        // capture this fixture; removing the class cuts that path before the fixture is gone.
        JavaWorld::instance().removeClass(JavaStandIn::kEnginePlayerClass);
        JavaWorld::instance().removeClass(JavaStandIn::kRectClass);
    }
    // Lists the class names of released Java objects in the order of release.
    std::vector<std::string> released() const {
        std::vector<std::string> out;
        for (const JavaCall& c : JavaWorld::instance().callsTo("<release>")) out.push_back(c.className);
        return out;
    }
};

TEST(ZqUtilDevice, KeyboardHeightOverTheJavaBridgeWithItsLogLines) {
    struct Case {
        int visible;
        bool includeInput;
        float result;
        std::vector<std::string> lines;
        bool dialogAsked;
    };
    // The keyboard height is the screen height minus the scaled visible height: 1920 - 1000 * 0.5
    // = 1420. With the input included, the dialog's decor view adds 200 * 0.5 = 100, giving 1520.
    // A visible height of 3839 leaves 1920 - 1919.5 = 0.5, which is below 1, so nothing is added
    // even though the input was requested.
    const Case cases[] = {
        {1000,
         false,
         1420,
         {"Parlo: Screen height=1920 rctHeight=1000", "Parlo: result=1420 rate=0.5"},
         false},
        {1000,
         true,
         1520,
         {"Parlo: Screen height=1920 rctHeight=1000", "Parlo: result=1420 rate=0.5",
          "Parlo: decorHeight=", "Parlo: decorHeight=100 rate=0.5"},
         true},
        // Below 1: returned as it is, the dialog never asked.
        {3839, true, 0.5f, {"Parlo: Screen height=1920 rctHeight=3839", "Parlo: result=0.5 rate=0.5"}, false},
        {3840, true, 0, {"Parlo: Screen height=1920 rctHeight=3840", "Parlo: result=0 rate=0.5"}, false},
    };
    for (const Case& c : cases) {
        // A new world for each case starts with an empty log and call list.
        KeyboardWorld w;
        w.visibleHeight = c.visible;
        EXPECT_FLOAT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(c.includeInput), c.result) << c.visible;
        EXPECT_EQ(w.log.texts(LogLevel::Info), c.lines) << c.visible;
        EXPECT_EQ(JavaWorld::instance().countCalls("getWindow"), c.dialogAsked ? 1u : 0u);
        // The Rect is released first, before the dialog's objects. Those follow from the inside
        // out if the dialog was asked, and then the view, the player and the activity.
        std::vector<std::string> released{JavaStandIn::kRectClass};
        if (c.dialogAsked)
            for (const char* k : {"android.view.DecorView", "android.view.Window", "test.InputDialog"})
                released.push_back(k);
        for (const char* k : {"android.view.View", JavaStandIn::kEnginePlayerClass, "test.Activity"})
            released.push_back(k);
        EXPECT_EQ(w.released(), released) << c.visible;
    }
}

TEST(ZqUtilDevice, KeyboardHeightErrorsReachTheCallerAndTheObjectsAreReleased) {
    {
        KeyboardWorld w;
        w.frameThrows = true;
        EXPECT_THROW(ZqUtil::GetAndroidOrIOSKeyboardHeight(true), JavaException);
        // The call fails while the Rect is being filled, so the dialog's objects never appear, but
        // the four objects already obtained are still released in the usual order.
        EXPECT_EQ(w.released(), (std::vector<std::string>{JavaStandIn::kRectClass, "android.view.View",
                                                          JavaStandIn::kEnginePlayerClass, "test.Activity"}));
        // The first log line needs the measured height, so a failed measurement logs nothing.
        EXPECT_TRUE(w.log.texts(LogLevel::Info).empty());
    }
    {
        // No view: 0, nothing measured.
        KeyboardWorld w;
        w.player->defineMethod("getView", [](const std::vector<Value>&) { return Value(); });
        EXPECT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(true), 0);
        // No constructor call means that not even the Rect was created.
        EXPECT_EQ(JavaWorld::instance().countCalls("<init>"), 0u);
    }
    {
        // A missing dialog ends with the result so far.
        KeyboardWorld w;
        w.player->setField(JavaStandIn::kPlayerInputDialogField, Value());
        // The input was requested, yet without a dialog the result stays at 1420 instead of 1520.
        EXPECT_FLOAT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(true), 1420);
    }
    {
        // Other platforms.
        Engine engine;
        engine.application().platform = "IPhonePlayer";
        engine.screen().keyboardAreaHeight = 640;
        // On iOS the height is the screen's keyboardAreaHeight, with no Java call needed.
        EXPECT_FLOAT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(false), 640);
        engine.application().platform = "Linux";
        // keyboardAreaHeight is still 640 here, so the 300 shows that other platforms get a fixed
        // height.
        EXPECT_FLOAT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(true), 300);
    }
}

// Uses JavaStandIn's own Java objects in place of KeyboardWorld's scripted ones, so the height has
// to come back through the same measuring path.
TEST(ZqUtilDevice, TheStandInJavaSideMeasuresItsOwnKeyboard) {
    Reset reset;
    Engine engine;
    engine.application().platform = "Android";
    engine.screen().height = 1920;
    JavaStandIn java(engine, {false, "/nonexistent/java_world.json"});
    java.loadSettings(R"({"device": {"keyboardHeight": 720}})");
    EXPECT_FLOAT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(true), 720) << "no text-input dialog is open";
    // A second load replaces the earlier height, so the same Java side now reports a closed
    // keyboard.
    java.loadSettings(R"({"device": {"keyboardHeight": 0}})");
    EXPECT_FLOAT_EQ(ZqUtil::GetAndroidOrIOSKeyboardHeight(false), 0);
}

} // namespace
} // namespace zq
