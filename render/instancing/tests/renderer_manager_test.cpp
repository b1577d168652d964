/*
 * Drives RendererManager through the crowd fixture's engine and checks how it comes to life, what
 * it registers and what gets drawn. Tests spawn items from named assets, step the engine, then
 * read the recorded draws, the item's mainTimer, the manager's dictionaries or the log. Culling
 * results arrive one frame late, so a test that expects a draw steps twice after an item or camera
 * appears. Updaters take a separate path: they are registered by id and called during the step if
 * they ask for it.
 */
#include "render/instancing/tests/crowd_fixture.h"

#include "platform/engine/application_quit.h"
#include "platform/engine/scene.h"

namespace zq::EasyGPUInstancing::testing {
namespace {

using Manager = CrowdFixture;

// Writes its callbacks into a shared list, so a test can compare the order across several
// updaters. calls must be set before registration, because OnRegister writes through it.
struct FakeUpdater : IForegroundUpdater {
    int id = 0;
    bool need = true;
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onUpdate;
    int GetInstanceID() const override { return id; }
    void OnRegister() override { calls->push_back("reg " + std::to_string(id)); }
    void OnUnregister() override { calls->push_back("unreg " + std::to_string(id)); }
    bool NeedUpdate() const override { return need; }
    void OnUpdate(float) override {
        calls->push_back("update " + std::to_string(id));
        // Runs after the entry is written, so whatever the hook triggers shows up behind this
        // updater's own line.
        if (onUpdate) onUpdate();
    }
};

TEST_F(Manager, IsMadeOnFirstUseOnItsOwnObjectKeptAcrossLoads) {
    // TryInstance just looks; Instance is the call that creates.
    EXPECT_EQ(RendererManager::TryInstance(), nullptr);
    RendererManager* m = RendererManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name(), "[EIR_MANAGER]");
    EXPECT_EQ(m->gameObject().scene(), &engine.scenes().dontDestroyOnLoadScene());
    EXPECT_EQ(RendererManager::Instance(), m);
    EXPECT_TRUE(m->inited);
    EXPECT_TRUE(RendererManager::InstancingSupport());
}

TEST_F(Manager, ASecondManagerDestroysItsOwnObject) {
    RendererManager* first = RendererManager::Instance();
    GameObject& other = GameObject::create("other");
    other.addComponent<RendererManager>();
    // The surplus object is gone after one step, and the first manager stays the one that Instance
    // returns.
    engine.step(0.1);
    EXPECT_EQ(GameObject::find("other"), nullptr);
    EXPECT_EQ(RendererManager::Instance(), first);
}

TEST_F(Manager, NoManagerIsMadeOnceTheApplicationQuits) {
    RendererManager* m = RendererManager::Instance();
    ApplicationQuit::current().send();
    EXPECT_TRUE(RendererManager::applicationIsQuitting());
    EXPECT_EQ(RendererManager::Instance(), m);
    // Quitting does not hide a living manager, it stops a new one from being made, so the old one
    // has to be gone before the null result can show.
    destroyImmediate(m->gameObject());
    EXPECT_EQ(RendererManager::Instance(), nullptr);
}

TEST_F(Manager, DevicesWithoutInstancingOrTheExcludedModelRegisterNothingButMakeInstances) {
    struct Case {
        const char* model;
        bool support;
    };
    // The last three report instancing support and are still refused: the model match ignores case
    // and accepts text around it, as in "REDMI NOTE 2 Prime".
    for (const Case& c : {Case{"ZQ Desktop Stand-in", false}, Case{"Xiaomi Redmi Note 2", true},
                          Case{"REDMI NOTE 2 Prime", true}, Case{"redmi note 2", true}}) {
        SCOPED_TRACE(c.model);
        // Drops the state of the previous case, so that the manager made below answers for this
        // case's device.
        resetSingletons();
        engine.device().deviceModel = c.model;
        engine.device().supportsInstancing = c.support;
        RendererManager* m = RendererManager::Instance();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(RendererManager::InstancingSupport());
        auto asset = makeAsset("soldier", BakeType::VertexAnimation);
        auto item = spawn<VPGroup>(*asset);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(m->rendererAssetDic.count, 0);
        std::vector<std::string> calls;
        FakeUpdater u;
        u.id = 7;
        u.calls = &calls;
        m->RegisterUpdater(&u);
        EXPECT_EQ(m->updaterDic.count, 0);
        // Not even OnRegister is called on the refused updater.
        EXPECT_TRUE(calls.empty());
        engine.step(0.1);
        EXPECT_TRUE(draws().empty());
        EXPECT_EQ(m->Description(), "硬件不支持实例化渲染");
        destroyImmediate(m->gameObject());
    }
}

TEST_F(Manager, AnAssetWithoutANameIsRefusedWithOneLine) {
    RendererManager* m = RendererManager::Instance();
    auto asset = makeAsset("", BakeType::VertexAnimation);
    m->RegisterAsset(asset);
    EXPECT_EQ(m->rendererAssetDic.count, 0);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Register asset failed. Asset name is EMPTY."});
}

TEST_F(Manager, AReplacedAssetLeavingKeepsItsReplacement) {
    RendererManager* m = RendererManager::Instance();
    auto first = makeAsset("soldier", BakeType::VertexAnimation);
    auto second = makeAsset("soldier", BakeType::VertexAnimation);
    auto a = spawn<VPGroup>(*first);
    // Same name, so this registration takes over the "soldier" key while a still belongs to first.
    auto b = spawn<VPGroup>(*second);
    EXPECT_EQ(m->rendererAssetDic.GetByKey("soldier"), second);
    engine.step(0.1);
    engine.step(0.1);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0]->mesh, second->mesh.get());
    a->Return();
    EXPECT_TRUE(first->groups.empty());
    // Both assets share one key, so leaving must compare the asset itself; removal by name alone
    // would drop second here.
    EXPECT_EQ(m->rendererAssetDic.GetByKey("soldier"), second);
    b->Return();
    EXPECT_EQ(m->rendererAssetDic.count, 0);
}

TEST_F(Manager, TheProjectorCameraCullsAndDrawsWithoutAdvancingAgain) {
    RendererManager* m = RendererManager::Instance();
    GameObject& pgo = GameObject::create("Projector");
    Camera* projector = &pgo.addComponent<Camera>();
    m->projectorCamera = Ref<Camera>(projector);
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation);
    auto item = spawn<BMGroup>(*asset);
    item->Play("run");
    engine.step(0.1); // culling has not run yet: nothing visible
    engine.step(0.1);
    // Two steps of 0.1 give 0.2. Had the projector pass advanced the item as well, the timer would
    // read 0.4.
    EXPECT_FLOAT_EQ(item->mainTimer, 0.2f);
    EXPECT_EQ(draws("Main").size(), 1u);
    EXPECT_EQ(draws("Projector").size(), 1u);
    destroyImmediate(pgo);
    engine.step(0.1);
    EXPECT_EQ(m->projectorCamera.get(), nullptr);
    EXPECT_EQ(draws("Main").size(), 1u);
}

TEST_F(Manager, CamerasMissingTheLayerNeitherAdvanceNorDraw) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto item = spawn<VPGroup>(*asset);
    item->Play("run");
    engine.step(0.1);
    // Mask 2 has just bit 1 set, which leaves out the item's layer. The timer keeps the 0.1 from
    // the first step.
    cam->cullingMask = 2;
    engine.step(0.1);
    EXPECT_FLOAT_EQ(item->mainTimer, 0.1f);
    EXPECT_TRUE(draws().empty());
}

TEST_F(Manager, AnInactiveCameraAdvancesButCullsAndDrawsNothing) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto item = spawn<VPGroup>(*asset);
    item->Play("run");
    GameObject& off = GameObject::create("Off");
    Camera* inactive = &off.addComponent<Camera>();
    inactive->setEnabled(false);
    // Called directly, not through a step, so 0.5 is the sole time added. The untouched
    // MaterialBlock and the culling group without a camera show that the call went no further than
    // advancing.
    asset->UpdateAndRender(inactive, 0.5f);
    EXPECT_FLOAT_EQ(item->mainTimer, 0.5f);
    EXPECT_EQ(asset->MaterialBlock, nullptr);
    EXPECT_EQ(static_cast<VPGroup*>(asset->groups[0].get())->cullingGroup->targetCamera(), nullptr);
}

TEST_F(Manager, MaskToLayerIsTheHighestBit) {
    // 8 | 32 is 40, whose highest set bit is 5; bit 3 is ignored.
    EXPECT_EQ(RendererAsset::MaskToLayer((1 << 3) | (1 << 5)), 5);
    // No bit set gives 31, the same answer as a full mask, so the result alone does not reveal an
    // empty mask.
    EXPECT_EQ(RendererAsset::MaskToLayer(0), 31);
    EXPECT_EQ(RendererAsset::MaskToLayer(-1), 31);
    EXPECT_EQ(RendererAsset::MaskToLayer(1), 0);
}

TEST_F(Manager, WithoutAMainCameraNothingIsDrawnAndEachCallLogs) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto item = spawn<VPGroup>(*asset);
    engine.step(0.1);
    destroyImmediate(cam->gameObject());
    log.clear();
    engine.step(0.1);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(log.texts(LogLevel::Info), std::vector<std::string>{"找不到主摄像机"});
    // A failed lookup is not remembered: this second call searches and logs again.
    RendererManager::Instance()->MainCamera();
    EXPECT_EQ(log.texts(LogLevel::Info).size(), 2u);
    // A new main camera is found again.
    GameObject& go = GameObject::create("Main2");
    go.setTag("MainCamera");
    go.addComponent<Camera>();
    engine.step(0.1);
    // The new camera needs one step for culling before the item counts as visible; the draw comes
    // with this second one.
    engine.step(0.1);
    EXPECT_EQ(draws("Main2").size(), 1u);
}

TEST_F(Manager, TheUpdatePassWalksACopy) {
    RendererManager* m = RendererManager::Instance();
    std::vector<std::string> calls;
    FakeUpdater a, b, c, late;
    for (auto [u, id] : {std::pair{&a, 1}, std::pair{&b, 2}, std::pair{&c, 3}, std::pair{&late, 4}}) {
        u->id = id;
        u->calls = &calls;
    }
    m->RegisterUpdater(&a);
    m->RegisterUpdater(&b);
    m->RegisterUpdater(&c);
    m->RegisterUpdater(&a); // refused: its id is taken
    EXPECT_TRUE(log.contains("Smart add repeatedly. Key = 1"));
    b.need = false;
    // Changes the registry in the middle of the pass. Clearing the hook stays last, as it destroys
    // the running lambda along with its captures.
    a.onUpdate = [&] {
        m->UnregisterUpdater(&c);
        m->RegisterUpdater(&late);
        a.onUpdate = nullptr;
    };
    calls.clear();
    engine.step(0.1);
    // c is dropped before its turn and must not be updated, although the copy still lists it; late
    // is not in the copy and waits for the next frame. b is skipped because its NeedUpdate is
    // false.
    EXPECT_EQ(calls, (std::vector<std::string>{"update 1", "unreg 3", "reg 4"}));
    calls.clear();
    engine.step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 1", "update 4"}));
    m->UnregisterUpdater(&c);
    EXPECT_TRUE(log.contains("Remove 3 from smart dic failed.Not exist."));
}

TEST_F(Manager, DescriptionsKeepTheirTexts) {
    RendererManager* m = RendererManager::Instance();
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto item = spawn<VPGroup>(*asset);
    // No frame has run yet, so the item counts in data=1 but not in visible.
    EXPECT_EQ(m->Description(), "所有渲染组\n渲染资源数量:1\n渲染器数量:0\n====详情====\n"
                                "资源名称:soldier\n组数量（前台）:1\n组:\nsize=256,data=1,visible=0\n\n");
    // The switch replaces the whole text, even with an item still registered.
    RendererManager::setManualEnable(false);
    EXPECT_EQ(m->Description(), "手动关闭了功能");
}

TEST_F(Manager, TheTimeScaleSwitchPicksTheFrameTime) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto item = spawn<VPGroup>(*asset);
    item->Play("run");
    // Scale 0 freezes scaled time, so the timer moves only once the switch selects unscaled time.
    engine.time().setTimeScale(0);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(item->mainTimer, 0);
    RendererManager::setIgnoreTimeScale(true);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(item->mainTimer, 0.1f);
    resetSingletons();
    // The flag is reached through static calls, yet resetSingletons returns it to its default.
    EXPECT_FALSE(RendererManager::ignoreTimeScale());
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing
