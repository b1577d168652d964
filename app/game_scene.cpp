#include "app/game_scene.h"

#include "app/announcement_board.h"
#include "app/announcement_console.h"
#include "app/chat_window_console.h"
#include "app/game_cameras.h"
#include "app/instancing_console.h"
#include "app/loading_screen_console.h"
#include "app/lua_modules.h"
#include "app/battle_console.h"
#include "app/media_console.h"
#include "app/render_console.h"
#include "app/startup_chain_console.h"
#include "app/startup_content_stage.h"
#include "app/world_console.h"
#include "core/lua/lua_module_list.h"
#include "core/main/zq_main.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "resources/announcement/zq_announcement_mgr.h"
#include "resources/update/zq_ui_loading_view2.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/sdk_interface.h"

#include <filesystem>

namespace zq::app {

namespace {

// The packaged loading screen under the UI root, its controls echoed as
// console lines.
ZqUILoadingView2* addLoadingScreen(Transform& uiRoot) {
    auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(
        content::Resources::Load("Loading/LoadingView2", AssetKind::ObjectTemplate));
    if (!tpl || !tpl->root) {
        EngineLog::instance().error(
            "zq_client: the package has no loading screen (Resources/Loading/LoadingView2)");
        return nullptr;
    }
    GameObject& screen = instantiate(*tpl->root, &uiRoot);
    auto& view = screen.addComponent<ZqUILoadingView2>();
    screen.addComponent<LoadingScreenConsole>().readout = LoadingScreenConsole::Of(view);
    return &view;
}

// The announcement board, kept across scenes from here on, its doings echoed
// as console lines.
void addAnnouncementBoard(ZqUILoadingView2* view) {
    connectAnnouncementBoard();
    GameObject& object = GameObject::create("ZqAnnouncementMgr");
    auto& console = object.addComponent<AnnouncementConsole>();
    console.board = object.addComponent<ZqAnnouncementMgr>();
    if (view) console.view = *view;
}

} // namespace

void registerGameScene(Engine& engine) {
    engine.scenes().registerScene("main", [](Scene&) {
        GameObject& root = GameObject::create("main");
        GameObject& uiRoot = GameObject::create("ui_root", &root.transform());
        GameObject::create("pool", &root.transform());
        // Before the window manager wakes on the UI root: it takes the UI camera then.
        addGameCameras(uiRoot.transform());
        // Its wake-up tests and initialises the SDK bridge before anything asks it.
        root.addComponent<SDKFramework::SDKInterface>();
        // Before the entry component, whose start adds the Lua host here.
        root.addComponent<LuaModuleList>(clientLuaModules());
        root.addComponent<MediaConsole>();
        root.addComponent<WorldConsole>();
        root.addComponent<RenderConsole>();
        root.addComponent<BattleConsole>();
        root.addComponent<InstancingConsole>();
        root.addComponent<ZqMain>();
        // The chat window's rows as console lines, whenever the scripts open it.
        root.addComponent<ChatWindowConsole>().uiRoot = uiRoot.transform();
        // A package with a start-up file runs the start-up chain on its own
        // object; its lines come through the console stand-in for the loading screen.
        std::error_code ec;
        const std::filesystem::path startupFile =
            std::filesystem::path(Engine::current().application().streamingAssetsPath) / "IniDomestic.txt";
        if (std::filesystem::is_regular_file(startupFile, ec)) {
            // The loading screen listens before the chain's first event, the
            // board before the chain hands it its address and its 1182.
            ZqUILoadingView2* view = addLoadingScreen(*root.transform().find("ui_root"));
            addAnnouncementBoard(view);
            GameObject& chain = GameObject::create("ZqUpdateMgrNew");
            chain.addComponent<StartupChainConsole>();
            auto& mgr = chain.addComponent<ZqUpdateMgrNew>();
            connectAnnouncementBoard(mgr);
            connectContentStage(mgr);
        } else {
            // The scripts may still ask for the board; without a chain it has no address.
            addAnnouncementBoard(nullptr);
        }
    });
}

} // namespace zq::app
