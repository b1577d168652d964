#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "render/instancing/i_foreground_updater.h"
#include "render/instancing/renderer_asset.h"
#include "render/instancing/smart_dic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq {
class Camera;
}

namespace zq::EasyGPUInstancing {

// The instancing library's one live manager, on its own object kept across
// scene loads: runs the registered animators in the update phase and, in the
// late update, advances, culls and draws every registered asset for the main
// camera and the optional projector camera.
class RendererManager : public Component {
public:
    static constexpr const char* kObjectName = "[EIR_MANAGER]";
    const char* typeName() const override { return "RendererManager"; }

    // The live manager, made on first use unless the application is quitting.
    static RendererManager* Instance();
    // The live manager without making one.
    static RendererManager* TryInstance();
    static bool InstancingSupport();
    static bool ManualEnable();
    static void setManualEnable(bool on);
    static bool ignoreTimeScale();
    static void setIgnoreTimeScale(bool on);
    static bool applicationIsQuitting();

    // Weak: a destroyed camera is looked up (main) or forgotten (projector).
    Ref<Camera> mainCamera;
    Ref<Camera> projectorCamera;
    bool inited = false;
    SmartDic<std::string, std::shared_ptr<RendererAsset>> rendererAssetDic{5};
    SmartDic<int, IForegroundUpdater*> updaterDic{5};

    Camera* MainCamera();
    void RegisterAsset(const std::shared_ptr<RendererAsset>& asset);
    void UnregisterAsset(const RendererAsset* asset);
    void RegisterUpdater(IForegroundUpdater* updater);
    void UnregisterUpdater(IForegroundUpdater* updater);
    std::string Description() const;

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    // The application-quit callback.
    static void OnApplicationQuit();

private:
    void Init();
    std::uint64_t quitCallback_ = 0;
    // The passes walk copies, reused from frame to frame.
    std::vector<std::pair<int, IForegroundUpdater*>> updaterPass_;
    // Registrations and removals so far: a pass during which none happen
    // needs no look-up per updater.
    std::uint64_t updaterChanges_ = 0;
    std::vector<std::shared_ptr<RendererAsset>> assetPass_;
};

} // namespace zq::EasyGPUInstancing
