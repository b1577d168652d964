/*
 * Runs additive scene loads and unloads as coroutines around a shared map of load handles, keyed
 * by the name the caller used. A load stores its handle, waits, passes the inactive root to the
 * callback and puts the scene's cameras in the stack. SetActiveScene later switches the root on
 * and starts its script if needed. An unload takes the handle out of the map, waits for the scene
 * to go, releases the handle and announces the end with an event.
 */
#include "world/scene/zq_scene_mgr.h"

#include "core/behavior/zq_lua_behavior.h"
#include "core/common/zq_singleton.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/extensions/zq_eng_extension.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "ui/zq_ui_mgr.h"
#include "world/camera/camera_stack_controller.h"
#include "world/scene/zq_scene_lightmap_ctrl.h"

namespace zq {

namespace {

// The handle map lives as long as the run; resetSingletons forgets it.
struct SceneHandles : ZqSingleton<SceneHandles> {
    std::map<std::string, std::shared_ptr<content::SceneLoadHandle>> byName;
};

// Scenes are packed under "Scene/"; a catalog may also give one its bare name.
std::string SceneAddress(const content::ContentSystem& cs, const std::string& sceneName) {
    // A name the catalog can locate is used as it stands; otherwise "Town" becomes "Scene/Town".
    std::vector<content::ResourceLocation> where;
    if (cs.locate(sceneName, where)) return sceneName;
    return std::string(ZqSceneMgr::kSceneFolder) + sceneName;
}

// The engine names a scene loaded from an address after the address's last part.
Scene* LoadedScene(const std::string& sceneName) {
    // "MiniGame/MainGame" gives "MainGame". Without a slash rfind returns npos, and npos + 1 wraps
    // to 0, so the whole name is kept.
    return Engine::current().scenes().getSceneByName(sceneName.substr(sceneName.rfind('/') + 1));
}

// An existing controller is reused, so stacking the same camera again only changes its depth.
void stack(Camera& cam, int depth) {
    GameObject& go = cam.gameObject();
    auto* c = go.getComponent<CameraStackController>();
    if (!c) c = &go.addComponent<CameraStackController>();
    c->depth = depth;
}

} // namespace

std::map<std::string, std::shared_ptr<content::SceneLoadHandle>>& ZqSceneMgr::_loadSceneHandlerDic() {
    return SceneHandles::Instance().byName;
}

void ZqSceneMgr::awake() { SetInstance(this); }

void ZqSceneMgr::LoadScene(const std::string& sceneName, SceneLoadDoneDelegate callback, const Value& param) {
    // A request for a scene that is loaded or still loading ends here without calling the
    // callback.
    bool isValid = LoadedScene(sceneName) != nullptr;
    EngineLog::instance().info("LoadScene " + sceneName + " isValid:" + (isValid ? "True" : "False"));
    if (isValid) return;
    // One handle per name: a second request while the first still loads would
    // build the scene twice.
    if (_loadSceneHandlerDic().count(sceneName)) {
        EngineLog::instance().warning("LoadScene " + sceneName + ": it is loading already");
        return;
    }
    startRoutine(LoadSceneRoutine(sceneName, std::move(callback), param));
}

// The arguments are taken by value because the coroutine goes on after LoadScene has returned,
// when the caller's references may be gone.
Routine ZqSceneMgr::LoadSceneRoutine(std::string sceneName, SceneLoadDoneDelegate callback, Value param) {
    content::ContentSystem* cs = content::ContentSystem::current();
    if (!cs) {
        EngineLog::instance().error("LoadScene " + sceneName + " failed: no content system");
        co_return;
    }
    auto handle = cs->loadScene(SceneAddress(*cs, sceneName), true, true, 100);
    // The key is the requested name, not the resolved address, so UnloadScene must be given the
    // same string. The entry is made before the wait, which is how LoadScene recognises a load in
    // progress.
    _loadSceneHandlerDic()[sceneName] = handle;
    // The root stays inactive from the moment the scene exists, so that
    // nothing of it runs before the scripts activate it.
    std::weak_ptr<content::SceneLoadHandle> weak = handle;
    // The handle is captured weakly, since a strong copy inside its own callback would make the
    // handle own itself.
    handle->onCompleted([weak](AsyncOperation&) {
        auto h = weak.lock();
        Scene* s = h ? h->scene() : nullptr;
        if (!s) return;
        if (GameObject* root = GetRootGo(*s)) root->setActive(false);
        // Its baked lightmaps are in the engine's list before the callback looks for them.
        ZqSceneLightmapCtrl::AddSceneLightmaps(*s);
    });
    co_await waitFor(handle);
    if (handle->status() != content::OperationStatus::Succeeded || !handle->scene()) {
        EngineLog::instance().error("LoadScene " + sceneName + " failed: " + handle->error());
        auto& dic = _loadSceneHandlerDic();
        // The failed handle is dropped so that the name can be requested again; an entry that
        // holds another handle by now is left alone.
        if (auto it = dic.find(sceneName); it != dic.end() && it->second == handle) dic.erase(it);
        cs->release(handle);
        co_return;
    }
    GameObject* root = GetRootGo(*handle->scene());
    if (!root) EngineLog::instance().error("LoadScene " + sceneName + ": the scene has no " + kRootName);
    else root->setActive(false);
    // A scene without a root still reaches the callback, with null, and UpdateUICamera then
    // returns at once.
    if (callback) callback(root, param);
    UpdateUICamera(root, true);
}

void ZqSceneMgr::UnloadScene(const std::string& sceneName, UnloadDoneDelegate callback, const Value& param,
                             bool runGc) {
    if (!LoadedScene(sceneName)) return;
    startRoutine(UnloadSceneRoutine(sceneName, std::move(callback), param, runGc));
}

Routine ZqSceneMgr::UnloadSceneRoutine(std::string sceneName, UnloadDoneDelegate callback, Value param,
                                       bool runGc) {
    auto& dic = _loadSceneHandlerDic();
    auto it = dic.find(sceneName);
    content::ContentSystem* cs = content::ContentSystem::current();
    // A scene with no handle stored under exactly this name is left loaded, and neither the
    // callback nor the event follows.
    if (it == dic.end() || !cs) co_return;
    auto handle = it->second;
    // Erased before the wait, so a second unload of the same name finds nothing and the handle is
    // released once. The local copy keeps it alive until then.
    dic.erase(it);
    auto unload = cs->unloadScene(handle);
    co_await waitFor(unload);
    cs->release(handle);
    if (runGc) content::Resources::UnloadUnusedAssets();
    if (callback) callback(param);
    ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_UNLOAD_SCENE_SUCCESS);
}

void ZqSceneMgr::SetActiveScene(const std::string& sceneName, Transform* transRoot) {
    auto& scenes = Engine::current().scenes();
    Scene* scene = LoadedScene(sceneName);
    if (!scene) return;
    // A transform from the caller is simply activated; the script steps below apply only to the
    // root found by name.
    if (transRoot) {
        ZqFw::ZqEngExtension::SetActive(transRoot, true);
    } else if (GameObject* root = GetRootGo(*scene)) {
        auto* behaviour = root->getComponent<ZqLuaBehavior>();
        // Set before the activation, so that a script started by it already finds the name.
        if (behaviour) behaviour->sceneName = sceneName;
        root->setActive(true);
        // A behaviour that runs by itself has started with the activation;
        // the others run here, once.
        if (behaviour && !behaviour->autoRun && !behaviour->hasInit && !behaviour->luaInstance)
            behaviour->RunScript();
    }
    scenes.setActiveScene(*scene);
}

std::string ZqSceneMgr::GetActiveScene() const { return Engine::current().scenes().activeScene().name(); }

// Looks only at the scene's top-level objects and returns the first match, or null.
GameObject* ZqSceneMgr::GetRootGo(const Scene& scene) {
    for (GameObject* go : scene.rootGameObjects())
        if (go && go->name() == kRootName) return go;
    return nullptr;
}

void ZqSceneMgr::Return2Loading() {
    auto& scenes = Engine::current().scenes();
    Scene& active = scenes.activeScene();
    if (active.isLoaded())
        for (GameObject* go : active.rootGameObjects())
            if (go) destroy(*go);
    scenes.loadScene(kLoadingScene, LoadSceneMode::Single);
}

void ZqSceneMgr::UpdateUICamera(GameObject* root, bool isAdd) {
    ZqUIMgr* ui = ZqUIMgr::Instance();
    if (!isAdd || !ui || !root) return;
    // Inactive cameras are included because the root is still switched off when LoadSceneRoutine
    // calls this. Scene cameras get depth 0 and the UI camera 1, and the sort comes after both are
    // set.
    for (Camera* cam : root->getComponentsInChildren<Camera>(true))
        if (cam->gameObject().name() != kShadowCamera) stack(*cam, 0);
    if (Transform* uiCam = ui->uiCamera())
        if (auto* cam = uiCam->gameObject().getComponent<Camera>()) stack(*cam, 1);
    CameraStackController::Sort();
}

} // namespace zq
