/*
 * Tests the graphics quality manager from device detection to the settings that a level changes.
 * Tests describe a device, screen or stored preference through the fixture, call the manager, and
 * read the result from the engine, the render settings, the preferences or the log. Detection is a
 * static call and needs no manager; the other tests create one on demand through gfx(). The
 * fixture counts the effect events, and the singletons, the config tables and the counter start
 * fresh for each test, since they are shared by the whole process.
 */
#include "config/sound_device_cfgs.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/engine/transform.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/volume.h"
#include "render/volume/circle_based_bloom.h"
#include "render/volume/motion_blur_new.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"
#include "platform/android/java_stand_in.h"
#include "platform/android/java_world.h"
#include "sdk/sdk_adapter.h"
#include "sdk/sdk_agent.h"
#include "sdk/sdk_interface.h"

#include <gtest/gtest.h>

#include <optional>

namespace zq {
namespace {

// One record of the device table: models fills its Android list and gpus its GraphicsName list.
struct DeviceRow {
    int id;
    std::vector<std::string> models, gpus;
};

// The device table's quality rows as the tests give them.
void loadDeviceTable(const std::vector<DeviceRow>& rows) {
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.id);
    // The callback ignores the id it is given and takes the next row instead, so the rows and ids
    // have to be walked in the same order, once each.
    std::size_t i = 0;
    ZqCfgMgr::InitConfigFile(typeid(DeviceCfg),
                             test::tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int) {
                                 const DeviceRow& r = rows[i++];
                                 // Both string vectors are finished before the table builder
                                 // opens, because FlatBuffers does not allow creating a vector
                                 // while a table is being built.
                                 auto a = b.CreateVectorOfStrings(r.models);
                                 auto g = b.CreateVectorOfStrings(r.gpus);
                                 fbs::DeviceCfgBuilder d(b);
                                 d.add_Id(r.id);
                                 d.add_Android(a);
                                 d.add_GraphicsName(g);
                                 return d.Finish();
                             }));
}

// The temporary engine gives each test its own screen, device and preferences to change. Base
// state is set in the constructor; the manager itself is not created there.
struct GfxTest : ::testing::Test {
    LogCapture log;
    test_support::TempEngine temp{"zq_gfx"};
    Engine& engine = temp.open();
    int events = 0;
    EventNoneHandler counter = EventNoneHandler::from([this] { ++events; });

    GfxTest() {
        resetSingletons();
        ZqCfgMgr::Destroy();
        QualitySettings::current().setNames({"Low", "Medium", "High", "Ultra"});
        // Registered after the reset, so that the counter is attached to the event manager the
        // test goes on to use.
        ZqEventMgr::Instance().Register(ZqEventType::UPDATE_GFX_EFFECT, counter);
    }
    ~GfxTest() override {
        ZqCfgMgr::Destroy();
        resetSingletons();
    }
    // Creates the manager at the first call and returns the same one afterwards. A test can
    // therefore set the screen size or the stored preferences before the manager exists.
    ZqGfxMgr& gfx() {
        static_cast<void>(0);
        if (!gfx_) gfx_ = &GameObject::create("main").addComponent<ZqGfxMgr>();
        return *gfx_;
    }
    // Replaces the whole device description, so nothing is left over from an earlier call. The
    // memory is in megabytes, and the graphics API defaults to Vulkan because OpenGLES2 alone is
    // enough to force level 0.
    void device(const std::string& platform, const std::string& model, const std::string& gpu, int cores,
                int memory, const std::string& api = "Vulkan") {
        engine.application().platform = platform;
        auto& d = engine.device();
        d.deviceModel = model;
        d.graphicsDeviceName = gpu;
        d.processorCount = cores;
        d.systemMemorySize = memory;
        d.graphicsDeviceType = api;
    }

private:
    ZqGfxMgr* gfx_ = nullptr;
};

// Goes through the detection rules one case at a time, with many neighbouring rows differing in a
// single value, so that a failure points at the rule that moved.
TEST_F(GfxTest, DetectionByPlatformModelGraphicsCoresAndMemory) {
    // All four records are present, so none is reported as absent. In the cases below, a match in
    // record 12 leads to level 2 and one in record 13 to level 3.
    loadDeviceTable({{10, {"SM-J200G"}, {"Mali-400"}},
                     {11, {"Redmi Note 4"}, {"Adreno (TM) 506"}},
                     {12, {"SM-G960F"}, {"Mali-G72"}},
                     {13, {"SM-S908B"}, {"Xclipse 920"}}});
    struct Case {
        const char* platform;
        const char* model;
        const char* gpu;
        int cores, memory;
        const char* api;
        int level;
    };
    // The unknown GPU rows show the limits best: with 8192 MB, 8, 4 and 2 cores give 2, 1 and 0,
    // and with 8 cores, 8192, 6144 and 3072 MB also give 2, 1 and 0. The IPhonePlayer rows depend
    // on the number before the comma: iPhone8 gives 0, iPhone10 gives 1, iPhone11 gives 2 and
    // iPhone14 gives 3. Desktop Linux gets 1 however strong it is.
    const Case cases[] = {
        {"Android", "Pixel", "Adreno (TM) 640", 8, 6144, "Vulkan", 2},
        {"Android", "Pixel", "Adreno (TM) 640", 4, 6144, "Vulkan", 1},
        {"Android", "Pixel", "Adreno (TM) 640", 8, 4096, "Vulkan", 1},
        {"Android", "Pixel", "Adreno (TM) 616", 8, 8192, "Vulkan", 1},
        {"Android", "Pixel", "Adreno (TM) 505", 8, 8192, "Vulkan", 0},
        {"Android", "Pixel", "Mali-G710", 8, 8192, "Vulkan", 1},
        {"Android", "Pixel", "Mali-G78", 8, 8192, "Vulkan", 2},
        {"Android", "Pixel", "Mali-T880", 8, 8192, "Vulkan", 1},
        {"Android", "Pixel", "Mali-T720", 8, 8192, "Vulkan", 0},
        {"Android", "Pixel", "PowerVR Rogue GE8320", 8, 8192, "Vulkan", 1},
        {"Android", "Pixel", "Unknown GPU", 8, 8192, "Vulkan", 2},
        {"Android", "Pixel", "Unknown GPU", 4, 8192, "Vulkan", 1},
        {"Android", "Pixel", "Unknown GPU", 2, 8192, "Vulkan", 0},
        {"Android", "Pixel", "Unknown GPU", 8, 3072, "Vulkan", 0},
        {"Android", "Pixel", "Unknown GPU", 8, 6144, "Vulkan", 1},
        {"Android", "Pixel", "Adreno (TM) 640", 8, 8192, "OpenGLES2", 0},
        {"Android", "SM-S908B", "whatever", 8, 8192, "Vulkan", 3},
        {"Android", "SM-G960F", "whatever", 4, 8192, "Vulkan", 1},       // level 2 needs more than 4 cores
        {"Android", "Pixel", "ARM mali-g72 MP18", 8, 8192, "Vulkan", 2}, // the table's GPU names ignore case
        {"IPhonePlayer", "iPhone10,3", "Apple", 6, 3072, "Metal", 1},
        {"IPhonePlayer", "iPhone8,1", "Apple", 2, 2048, "Metal", 0},
        {"IPhonePlayer", "iPhone11,2", "Apple", 6, 4096, "Metal", 2},
        {"IPhonePlayer", "iPhone14,5", "Apple", 6, 4096, "Metal", 3},
        {"IPhonePlayer", "iPad13,1", "Apple", 6, 4096, "Metal", 3},
        {"IPhonePlayer", "iPad7,5", "Apple", 6, 4096, "Metal", 1},
        {"IPhonePlayer", "iPad8,1", "Apple", 6, 4096, "Metal", 2},
        {"IPhonePlayer", "iPod9,1", "Apple", 6, 4096, "Metal", 1},
        {"Linux", "Desktop", "Unknown GPU", 16, 32768, "Vulkan", 1},
    };
    for (const Case& c : cases) {
        // Detection reads the device at each call, so changing it between calls is enough and no
        // manager has to be rebuilt.
        device(c.platform, c.model, c.gpu, c.cores, c.memory, c.api);
        EXPECT_EQ(ZqGfxMgr::DetectQualityLevel(), c.level)
            << c.platform << " " << c.model << " " << c.gpu << " " << c.cores << "/" << c.memory << " "
            << c.api;
    }
    // The table is complete and each IPhonePlayer model has a number, so no case has a reason to
    // warn.
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(GfxTest, AMissingDeviceRecordOrAModelWithoutANumberIsOneWarningEach) {
    // Records 11 and 13 are left out on purpose, and the GPU lists are empty, so that only the
    // model can match.
    loadDeviceTable({{10, {"SM-J200G"}, {}}, {12, {"SM-G960F"}, {}}});
    device("Android", "SM-G960F", "Unknown GPU", 8, 8192);
    EXPECT_EQ(ZqGfxMgr::DetectQualityLevel(), 2) << "record 12 still decides";
    EXPECT_EQ(
        log.texts(LogLevel::Warning),
        (std::vector<std::string>{
            "ZqGfxMgr: the device table has no record 11; its models and graphics processors are not checked",
            "ZqGfxMgr: the device table has no record 13; its models and graphics processors are not "
            "checked"}));
    // Cleared so that the next comparison sees the model warnings alone.
    log.clear();
    device("IPhonePlayer", "iPhone", "Apple", 6, 4096);
    EXPECT_EQ(ZqGfxMgr::DetectQualityLevel(), 1);
    // This model has a comma but no digits before it, while the one above has neither; both end at
    // level 1.
    device("IPhonePlayer", "iPadX,1", "Apple", 6, 4096);
    EXPECT_EQ(ZqGfxMgr::DetectQualityLevel(), 1);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "ZqGfxMgr: the device model \"iPhone\" has no number before a comma; quality level 1",
                  "ZqGfxMgr: the device model \"iPadX,1\" has no number before a comma; quality level 1"}));
}

// Applies the four levels in rising order on one manager, so each row also shows that the settings
// of the level before are replaced.
TEST_F(GfxTest, EachLevelSetsItsBitsHdrShaderDetailAndResolution) {
    struct Row {
        int level;
        int bits;
        bool hdr;
        int lod;
        float cap;
    };
    // The sums are 1, 51, 2107 and 8063. Level 3 has each effect bit except BattleUseFakeShadow
    // (128), which no level turns on by itself.
    const Row rows[] = {
        {0, 1, false, 200, 0.65f},
        {1, 1 | 2 | 16 | 32, false, 300, 0.75f},
        {2, 1 | 2 | 8 | 16 | 32 | 2048, true, 300, 0.85f},
        {3, 1 | 2 | 4 | 8 | 16 | 32 | 64 | 256 | 512 | 1024 | 2048 | 4096, true, 400, 0.9f},
    };
    // A value of -1 stands for no frame rate chosen, which makes the manager pick one when a level
    // is set.
    gfx().Frame = -1;
    for (const Row& r : rows) {
        // Reset for each level, so the 13 events belong to one call; there are 13 effect bits, and
        // level 0 reports them all although it turns on just one.
        events = 0;
        gfx().SetQualityLevel(r.level);
        EXPECT_EQ(events, 13) << "one 2101 per bit set, changed or not";
        EXPECT_EQ(gfx().qualityLevel, r.level);
        EXPECT_EQ(gfx().gfxEffectTypeFlag, r.bits) << r.level;
        EXPECT_EQ(QualitySettings::current().renderPipeline()->supportsHDR, r.hdr) << r.level;
        EXPECT_EQ(Shader::globalMaximumLOD(), r.lod) << r.level;
        // A height of 1920 gives 1920 / 1920 = 1, which is above each cap, so the cap decides.
        EXPECT_FLOAT_EQ(gfx().resolutionRate, r.cap) << "a 1080 x 1920 screen takes the level's cap";
        EXPECT_EQ(QualitySettings::current().GetQualityLevel(), r.level);
        EXPECT_EQ(engine.prefs().GetInt("quality_level", -9), r.level);
        // A preference that was set but not saved would leave the store dirty.
        EXPECT_FALSE(engine.prefs().dirty()) << "stored and saved at once";
    }
    EXPECT_EQ(gfx().Frame, 30) << "no frame rate chosen: the half rate";
    EXPECT_EQ(engine.application().targetFrameRate, 30);
    EXPECT_TRUE(gfx().isEffectOpened(PP_Bloom | PP_AO));
    EXPECT_FALSE(gfx().isEffectOpened(BattleUseFakeShadow));
    // The argument is a mask, so one call switches both bits; PP_AO was already on from level 3
    // and stays on.
    gfx().SetGfxEffect(BattleUseFakeShadow | PP_AO, true);
    EXPECT_TRUE(gfx().isEffectOpened(BattleUseFakeShadow));
    gfx().SetGfxEffect(PP_AO | BattleUseFakeShadow, false);
    EXPECT_FALSE(gfx().isEffectOpened(PP_AO | BattleUseFakeShadow));

    events = 0;
    // A value that the call would not store itself: if it is still there afterwards, nothing was
    // written.
    engine.prefs().SetInt("quality_level", 7);
    gfx().SetQualityLevel(9);
    EXPECT_EQ(events, 0) << "clamped to 3, the current level: nothing";
    EXPECT_EQ(engine.prefs().GetInt("quality_level", -9), 7) << "nothing stored";
}

// The rate is the smaller of the level's cap and 1920 divided by the source height, and both sides
// are scaled by it, so the picture keeps its shape.
TEST_F(GfxTest, ResolutionScalesTheNativeScreenByTheLevelsCap) {
    engine.screen().width = 1080;
    engine.screen().height = 2400;
    engine.screen().safeArea = Rect{0, 0, 1080, 2400};
    gfx().SetQualityLevel(3);
    // With 0.8 the size becomes 1080 * 0.8 = 864 by 2400 * 0.8 = 1920.
    EXPECT_FLOAT_EQ(gfx().resolutionRate, 0.8f) << "1920 / 2400 is below the cap of 0.9";
    EXPECT_EQ(engine.screen().width, 864);
    EXPECT_EQ(engine.screen().height, 1920);
    EXPECT_EQ(engine.screen().nativeHeight, 1920) << "the display's own size is not touched";
    gfx().SetQualityLevel(0);
    EXPECT_FLOAT_EQ(gfx().resolutionRate, 0.65f);
    // Calculated from the source size, not from the 864 x 1920 set before: 1080 * 0.65 = 702 and
    // 2400 * 0.65 = 1560. Scaling the current size again would shrink the screen further at each
    // change of level.
    EXPECT_EQ(engine.screen().width, 702);
    EXPECT_EQ(engine.screen().height, 1560);
    // Written directly, without a level change; ForceSetResolution uses the rate as it stands,
    // which gives 540 x 1200.
    gfx().resolutionRate = 0.5f;
    gfx().ForceSetResolution();
    EXPECT_EQ(engine.screen().width, 540);
    EXPECT_EQ(engine.screen().resolutionRequests.back(), (ResolutionRequest{540, 1200, true}));
}

TEST_F(GfxTest, FrameRatesAreStoredAndSixtyIsTheFullRate) {
    // A full rate other than 60 makes the mapping visible: a request for 60 ends as 45 in the
    // engine, in Frame and in the preferences.
    gfx().StandardFPS = 45;
    gfx().SetFrame(60);
    EXPECT_EQ(engine.application().targetFrameRate, 45);
    EXPECT_EQ(gfx().Frame, 45);
    EXPECT_EQ(engine.prefs().GetInt("frame", 0), 45);
    EXPECT_TRUE(engine.prefs().dirty()) << "stored, not saved";
    // A marker that the manager never sets itself. Asking for the current rate must return early
    // and leave it in place.
    engine.application().targetFrameRate = 12;
    gfx().SetFrame(45);
    EXPECT_EQ(engine.application().targetFrameRate, 12) << "the current rate again: nothing";

    // A stored 60 goes through the same mapping as a requested one. Frame is moved to 30 first, so
    // that the change to 45 can be seen.
    engine.prefs().SetInt("frame", 60);
    gfx().Frame = 30;
    gfx().InitFPS();
    EXPECT_EQ(gfx().Frame, 45);
    // The value for no choice stored, so InitFPS keeps the rate it has.
    engine.prefs().SetInt("frame", -1);
    gfx().InitFPS();
    EXPECT_EQ(gfx().Frame, 45) << "-1 stored: nothing";
}

// Uses one camera and one volume holding the effects, and sets the bit field directly, so that
// SetPostProcessing alone accounts for the changes.
TEST_F(GfxTest, PostProcessingFollowsTheBits) {
    GameObject& cam = GameObject::create("Main Camera");
    auto& data = cam.addComponent<UniversalAdditionalCameraData>();
    GameObject& post = GameObject::create("post_process");
    auto& volume = post.addComponent<Volume>();
    volume.profile = std::make_shared<VolumeProfile>();
    auto& p = *volume.profile;
    p.Add<Bloom>();
    p.Add<CircleBasedBloom>();
    p.Add<Vignette>();
    p.Add<MotionBlurNew>();
    p.Add<Tonemapping>();
    p.Add<ColorAdjustments>();
    p.Add<ColorLookup>();
    p.Add<DepthOfField>();
    // Joins the names of the active effects in the order they were added above, so the expected
    // strings below have to follow that order.
    auto actives = [&] {
        std::string on;
        for (auto& c : p.components)
            if (c->active) on += std::string(on.empty() ? "" : " ") + c->typeName();
        return on;
    };
    struct Case {
        int bits;
        bool post;
        AntialiasingMode aa;
        const char* effects;
    };
    // The camera's antialiasing needs both PP_FXAA and PostProcessing, as the second and third
    // rows show. The volume's effects follow their own bits even when PostProcessing is off.
    // PP_Bloom and PP_ColorGrading switch two effects each. As the same volume is reused, each row
    // also proves that effects of the row before are turned off.
    const Case cases[] = {
        {0, false, AntialiasingMode::None, ""},
        {PP_FXAA, false, AntialiasingMode::None, ""},
        {PostProcessing | PP_FXAA, true, AntialiasingMode::FastApproximateAntialiasing, ""},
        {PostProcessing | PP_Bloom, true, AntialiasingMode::None, "Bloom CircleBasedBloom"},
        {PP_Vignette | PP_ColorGrading, false, AntialiasingMode::None,
         "Vignette ColorAdjustments ColorLookup"},
        {PP_MotionBlur | PP_ToneMapping | PP_DOF, false, AntialiasingMode::None,
         "MotionBlurNew Tonemapping DepthOfField"},
    };
    for (const Case& c : cases) {
        gfx().gfxEffectTypeFlag = c.bits;
        gfx().SetPostProcessing(&cam.transform(), &post.transform());
        EXPECT_TRUE(data.stopNaN);
        EXPECT_EQ(data.renderPostProcessing, c.post) << c.bits;
        EXPECT_EQ(data.antialiasing, c.aa) << c.bits;
        EXPECT_EQ(actives(), c.effects) << c.bits;
    }
    // OpenBloom combines the request with the bit: bloom is on only when both say so. Here the bit
    // is set, so the argument decides.
    gfx().gfxEffectTypeFlag = PP_Bloom;
    gfx().OpenBloom(&post.transform(), false);
    EXPECT_FALSE(p.TryGet<Bloom>()->active);
    gfx().OpenBloom(&post.transform(), true);
    EXPECT_TRUE(p.TryGet<CircleBasedBloom>()->active);
    // With the bit cleared, a request to open turns bloom off, which was on from the call before.
    gfx().gfxEffectTypeFlag = 0;
    gfx().OpenBloom(&post.transform(), true);
    EXPECT_FALSE(p.TryGet<Bloom>()->active) << "bit 8 off: off";

    // Missing pieces change nothing.
    gfx().SetPostProcessing(nullptr, nullptr);
    // The volume component stays but has no profile to search for effects.
    volume.profile.reset();
    gfx().OpenBloom(&post.transform(), true);
    gfx().SetShadowType(nullptr, 2);
    // This object exists but carries no light, unlike the null in the call before.
    gfx().SetShadowType(&post.transform(), 2);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

// Each setter is checked on the object it changes: the light, the current pipeline asset or the
// global graphics tier.
TEST_F(GfxTest, LightsShadowsPipelineAndTier) {
    auto& light = GameObject::create("sun").addComponent<Light>();
    // The type is a plain number from outside: 2 stands for soft shadows and 0 for none.
    gfx().SetShadowType(&light.transform(), 2);
    EXPECT_EQ(light.shadows, LightShadows::Soft);
    gfx().SetShadowType(&light.transform(), 0);
    EXPECT_EQ(light.shadows, LightShadows::None);
    gfx().SetShadowDistance(35);
    EXPECT_FLOAT_EQ(RenderPipeline::current().asset()->shadowDistance, 35);
    gfx().SetHDR(false);
    EXPECT_FALSE(RenderPipeline::current().asset()->supportsHDR);
    gfx().SetGraphicsTier(1);
    EXPECT_EQ(gfx().GetGraphicsTier(), 1);
    // The number counts from 0 while the names count from 1, so 1 is Tier2.
    EXPECT_EQ(Graphics::activeTier(), GraphicsTier::Tier2);
}

TEST_F(GfxTest, AStoredLevelSkipsDetectionAndAStrangeOneIsNone) {
    // A weak device, so that a result of 3 can come only from the stored value.
    device("Android", "Pixel", "Unknown GPU", 2, 2048); // would detect 0
    engine.prefs().SetInt("quality_level", 3);
    gfx().InitQulaityLevelByGetDeviceInfo();
    EXPECT_EQ(gfx().qualityLevel, 3);
    // Outside the range 0 to 3, so the level read afterwards must have been set by the second
    // call.
    gfx().qualityLevel = -1;
    engine.prefs().SetInt("quality_level", 12);
    gfx().InitQulaityLevelByGetDeviceInfo();
    EXPECT_EQ(gfx().qualityLevel, 0) << "not a level: detected again";
    EXPECT_EQ(engine.prefs().GetInt("quality_level", -9), 0) << "the detected level is stored";
}

// Every initialisation reaches the publisher's SDK as "init_quality_level",
// with the stored level as with a detected one.
TEST_F(GfxTest, InitialisationIsReportedWithTheStoredOrDetectedLevel) {
    // The SDK classes keep static state of their own, which resetSingletons in the fixture is not
    // relied on to clear.
    SDKFramework::SDKAdapter::ResetForTests();
    SDKFramework::SDKInterface::ResetSlotsForTests();
    PXSDK::SDKAgent::ResetForTests();
    PXSDK::SDKAgent::SetSettings({});
    engine.application().platform = "Android";
    JavaStandIn world(engine, JavaStandIn::Options{true, "/nonexistent/java_world.json"});
    // Answers come without an added delay, so the test does not have to wait for them.
    world.setAnswerDelay(0);
    GameObject::create("sdk").addComponent<SDKFramework::SDKInterface>();
    device("Android", "Pixel", "Unknown GPU", 4, 8192); // detects 1
    // Drops the calls made while the SDK was set up, so that only those of the two initialisations
    // remain.
    JavaWorld::instance().clearCalls();

    // The stored 2 differs from the 1 this device would detect, which tells the two reports apart.
    engine.prefs().SetInt("quality_level", 2);
    gfx().InitQulaityLevelByGetDeviceInfo();
    events = 0;
    gfx().qualityLevel = -1;
    // Without a stored level the next call has to detect: 4 cores and an unknown GPU give 1.
    engine.prefs().DeleteKey("quality_level");
    gfx().InitQulaityLevelByGetDeviceInfo();
    EXPECT_EQ(gfx().qualityLevel, 1);
    // Counted from the reset after the first call, so these are the events of one level change.
    EXPECT_EQ(events, 13);
    // Lets the Java side finish its work and runs one frame before the recorded calls are read.
    world.waitIdle();
    engine.step(0.02);

    // Keeps the first argument of each tracking call, in order of arrival, and skips calls without
    // a text there.
    std::vector<std::string> sent;
    for (auto& c : JavaWorld::instance().callsTo("GATrack"))
        if (!c.args.empty() && c.args[0].asText()) sent.push_back(*c.args[0].asText());
    // jsonInfo is itself JSON text inside a JSON string, hence the escaped quotes, and the level
    // inside it is text, not a number.
    auto call = [](const char* level) {
        return std::string(
                   R"({"eventType":"GAME","logEventKey":"init_quality_level","jsonInfo":"{\"quality_level\":\")") +
               level + R"(\"}"})";
    };
    // Exactly one report per initialisation, the stored level first and the detected one second.
    EXPECT_EQ(sent, (std::vector<std::string>{call("2"), call("1")}));
}

} // namespace
} // namespace zq
