/*
 * Drives instanced rendering each frame through a single manager object. Assets and updaters
 * register here; update() calls the updaters that want it, and lateUpdate() has each asset advance
 * and draw for the main camera and, if set, the projector camera. Both passes walk a copy of their
 * registry, so a call made on the way may change the registry itself. The live instance and the
 * switches sit in one shared state, and nothing registers or runs until Init has found instancing
 * supported.
 */
#include "render/instancing/renderer_manager.h"

#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/engine/application_quit.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cctype>

namespace zq::EasyGPUInstancing {

namespace {

// The manager's class-wide state: the live instance and the switches.
struct ManagerState : ZqSingleton<ManagerState> {
    Ref<RendererManager> instance;
    // Stays false until a manager's Init has looked at the device, so asking before one exists
    // gets false.
    bool instancingSupport = false;
    // Once set it is not cleared here; it stops Instance() from creating a manager during
    // shutdown.
    bool applicationIsQuitting = false;
    bool manualEnable = true;
    bool ignoreTimeScale = false;
};

// The one device model the instanced shaders are known to fail on.
constexpr const char* kExcludedModel = "redmi note 2";

std::string lowered(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Each line of the descriptions ends in one line break.
void line(std::string& out, const std::string& text) {
    out += text;
    if (text.empty() || text.back() != '\n') out += '\n';
}

} // namespace

RendererManager* RendererManager::TryInstance() { return ManagerState::Instance().instance.get(); }

// Creates the manager on first use. Callers must expect null once the application is quitting and
// no manager is left.
RendererManager* RendererManager::Instance() {
    if (RendererManager* m = TryInstance()) return m;
    if (ManagerState::Instance().applicationIsQuitting) return nullptr;
    GameObject& go = GameObject::create(kObjectName);
    auto& m = go.addComponent<RendererManager>();
    ManagerState::Instance().instance = Ref<RendererManager>(&m);
    Engine::current().scenes().dontDestroyOnLoad(go);
    // Does nothing if awake has already run it, because Init returns at once the second time.
    m.Init();
    return &m;
}

bool RendererManager::InstancingSupport() { return ManagerState::Instance().instancingSupport; }
bool RendererManager::ManualEnable() { return ManagerState::Instance().manualEnable; }
void RendererManager::setManualEnable(bool on) { ManagerState::Instance().manualEnable = on; }
bool RendererManager::ignoreTimeScale() { return ManagerState::Instance().ignoreTimeScale; }
void RendererManager::setIgnoreTimeScale(bool on) { ManagerState::Instance().ignoreTimeScale = on; }
bool RendererManager::applicationIsQuitting() { return ManagerState::Instance().applicationIsQuitting; }

void RendererManager::awake() {
    ManagerState& s = ManagerState::Instance();
    RendererManager* live = s.instance.get();
    // A second manager removes its own object and leaves the first in place.
    if (live && live != this)
        destroy(gameObject());
    else if (!live)
        s.instance = Ref<RendererManager>(this);
    // The callback captures no object and touches only the shared state; its id is kept so that
    // onDestroy can take it back.
    quitCallback_ = ApplicationQuit::current().add([] { OnApplicationQuit(); });
    Init();
}

void RendererManager::onDestroy() {
    if (quitCallback_) ApplicationQuit::current().remove(quitCallback_);
    quitCallback_ = 0;
}

void RendererManager::OnApplicationQuit() { ManagerState::Instance().applicationIsQuitting = true; }

void RendererManager::Init() {
    if (inited) return;
    inited = true;
    const DeviceSettings& d = Engine::current().device();
    bool support = d.supportsInstancing;
    // The lowered name is searched, so neither case nor text around the model matters.
    if (lowered(d.deviceModel).find(kExcludedModel) != std::string::npos) support = false;
    ManagerState::Instance().instancingSupport = support;
}

// Returns null when no camera is cached and the engine has none; lateUpdate then draws nothing
// this frame.
Camera* RendererManager::MainCamera() {
    // A cached camera that still is a main camera answers without a scene walk.
    Camera* cached = mainCamera.get();
    if (cached && cached->isActiveAndEnabled() && cached->gameObject().compareTag("MainCamera")) return cached;
    Camera* engineMain = Camera::main();
    if (!engineMain) EngineLog::instance().info("找不到主摄像机");
    if (!cached) mainCamera = Ref<Camera>(engineMain);
    return mainCamera.get();
}

void RendererManager::RegisterAsset(const std::shared_ptr<RendererAsset>& asset) {
    if (!InstancingSupport() || !asset) return;
    // The name is the registry key, so an asset without one cannot be told apart from others.
    if (asset->assetName.empty()) {
        EngineLog::instance().error("Register asset failed. Asset name is EMPTY.");
        return;
    }
    rendererAssetDic.Set(asset->assetName, asset);
    asset->Init();
}

void RendererManager::UnregisterAsset(const RendererAsset* asset) {
    if (!asset) return;
    // A replaced asset leaving must not take its replacement with it.
    const auto held = rendererAssetDic.GetByKey(asset->assetName);
    if (held && held.get() != asset) return;
    rendererAssetDic.RemoveByKey(asset->assetName);
}

void RendererManager::RegisterUpdater(IForegroundUpdater* updater) {
    if (!InstancingSupport() || !updater) return;
    if (updaterDic.Add(updater->GetInstanceID(), updater)) {
        // Tells a running update() that its copy may be out of date.
        ++updaterChanges_;
        updater->OnRegister();
    }
}

void RendererManager::UnregisterUpdater(IForegroundUpdater* updater) {
    if (!updater) return;
    const int id = updater->GetInstanceID();
    // Another updater under that id stays.
    if (updaterDic.ContainsKey(id) && updaterDic.GetByKey(id) != updater) return;
    // The entry is gone before OnUnregister runs, so the callback already sees the registry
    // without it.
    if (IForegroundUpdater* removed = updaterDic.RemoveByKey(id)) {
        ++updaterChanges_;
        removed->OnUnregister();
    }
}

void RendererManager::update() {
    if (!InstancingSupport() || updaterDic.count == 0) return;
    const float dt = Engine::current().time().deltaTime();
    // A copy: an updater may unregister itself or others, or register new
    // ones, from its callbacks. One taken out is not called after; one
    // added waits for the next frame.
    updaterPass_.clear();
    for (int i = 0; i < updaterDic.count; ++i)
        updaterPass_.emplace_back(updaterDic.keys[static_cast<std::size_t>(i)],
                                  updaterDic.values[static_cast<std::size_t>(i)]);
    const std::size_t n = updaterPass_.size();
    const std::uint64_t changesAtStart = updaterChanges_;
    for (std::size_t i = 0; i < n; ++i) {
        // Still registered: its id maps to this very updater (nothing is
        // asked of one that has gone).
        const auto [id, u] = updaterPass_[i];
        // The lookup is needed only once something has changed. If A unregisters C during the
        // pass, the counter moves and C's id is no longer found, so C is skipped.
        if (updaterChanges_ != changesAtStart) {
            auto it = updaterDic.dic.find(id);
            if (it == updaterDic.dic.end() || it->second != u) continue;
        }
        if (u->NeedUpdate()) u->OnUpdate(dt);
    }
}

void RendererManager::lateUpdate() {
    if (!InstancingSupport() || rendererAssetDic.count == 0) return;
    Camera* cam = MainCamera();
    if (!cam) return;
    const GameTime& t = Engine::current().time();
    // Unscaled time keeps animations at normal speed while the game is slowed or paused.
    const float dt = ignoreTimeScale() ? t.unscaledDeltaTime() : t.deltaTime();
    // Holding shared_ptrs keeps each asset alive through the pass even if it is unregistered
    // meanwhile.
    assetPass_.assign(rendererAssetDic.values.begin(), rendererAssetDic.values.end());
    for (const auto& asset : assetPass_) {
        asset->UpdateAndRender(cam, dt);
        if (Camera* projector = projectorCamera.get()) asset->UpdateAndRender(projector, dt);
    }
    // Keeps no asset alive beyond its registration.
    for (auto& a : assetPass_) a.reset();
}

// Answers with a single reason when instancing is unsupported or switched off, and otherwise with
// the counts followed by each asset's own description.
std::string RendererManager::Description() const {
    if (!InstancingSupport()) return "硬件不支持实例化渲染";
    if (!ManualEnable()) return "手动关闭了功能";
    std::string out;
    line(out, "所有渲染组");
    line(out, "渲染资源数量:" + std::to_string(rendererAssetDic.count) + "\n");
    line(out, "渲染器数量:" + std::to_string(updaterDic.count) + "\n");
    line(out, "====详情====\n");
    for (const auto& a : rendererAssetDic.values)
        if (a) line(out, a->Description() + "\n");
    return out;
}

} // namespace zq::EasyGPUInstancing
