/*
 * Registers two scenes whose builders make the same object tree and differ only in the entry
 * component on the root. The loading screen is instantiated under ui_root, and a console component
 * on ui_root reports which of its panels are showing.
 */
#include "app/preview_scene.h"

#include "app/loading_screen_console.h"
#include "app/preview_lua_modules.h"
#include "app/startup_chain_console.h"
#include "core/lua/lua_module_list.h"
#include "devtools/preview/zq_prefab_sys_main.h"
#include "devtools/preview/zq_ui_loading_view_prefab_sys.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "sdk/sdk_interface.h"

namespace zq::app {

namespace {

constexpr const char* kPanels[] = {"NetworkPanel", "UpdatePanel", "UpdateDetailPanel",
                                   "ServerMaintenancePanel"};

// The returned callback outlives this call, so it holds a Ref and tests it on each run; once the
// view is gone it reports an empty list.
LoadingScreenConsole::Readout readoutOf(ZqUILoadingView_PrefabSys& view) {
    Ref<ZqUILoadingView_PrefabSys> v(view);
    return LoadingScreenConsole::Of(view, [v] {
        std::vector<std::string> shown;
        if (!v) return shown;
        if (!v->gameObject().activeSelf()) shown.emplace_back("no screen (hidden)");
        for (const char* p : kPanels)
            if (v->panelShown(p)) shown.emplace_back(p);
        // Unlike the named panels, this one may be absent, and it counts only when it and its
        // parents are active.
        if (GameObject* p = v->createUIPanel(); p && p->activeInHierarchy())
            shown.emplace_back("CreateUIPanel");
        return shown;
    });
}

void addScreen(Transform& uiRoot) {
    auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(
        content::Resources::Load("Preview/LoadingView_PrefabSys", AssetKind::ObjectTemplate));
    // The cast also gives null when the resource is missing. The scene then goes on without a
    // screen or its console, and only the error line tells of it.
    if (!tpl || !tpl->root) {
        EngineLog::instance().error(
            "zq_preview: the package has no loading screen (Resources/Preview/LoadingView_PrefabSys)");
        return;
    }
    GameObject& screen = instantiate(*tpl->root, &uiRoot);
    auto& view = screen.addComponent<ZqUILoadingView_PrefabSys>();
    // On the UI root, which stays shown when the screen hides itself.
    auto& console = uiRoot.gameObject().addComponent<LoadingScreenConsole>();
    console.label = "preview screen";
    console.readout = readoutOf(view);
}

// Entry is the component that starts the scene's own logic; the rest is shared, so a change here
// affects both scenes.
template <class Entry>
void buildScene() {
    GameObject& root = GameObject::create("main");
    GameObject::create("ui_root", &root.transform());
    GameObject::create("pool", &root.transform());
    root.addComponent<SDKFramework::SDKInterface>();
    // The update's events as console lines, beside the screen's own.
    root.addComponent<StartupChainConsole>();
    root.addComponent<LuaModuleList>(previewLuaModules());
    // The entry starts before the screen, so that the screen's first
    // update request finds the command controller.
    root.addComponent<Entry>();
    // The name must match the object created above, as the result of find is used without a check.
    addScreen(*root.transform().find("ui_root"));
}

} // namespace

// Only stores the builders; nothing is created until one of these scenes is loaded by name.
void registerPreviewScenes(Engine& engine) {
    engine.scenes().registerScene("prefab_sys", [](Scene&) { buildScene<ZqPrefabSysMain>(); });
    engine.scenes().registerScene("battle_edit", [](Scene&) { buildScene<ZqBattleEditSysMain>(); });
}

} // namespace zq::app
