/*
 * Keeps an index into a list of scene names and loads the scene it points at. Awake installs the
 * quality service, picks the first name and marks the tool's object to outlive loads; start loads
 * that scene, and the buttons drawn by onGui step the index round the list and load again. Each
 * load also starts a short routine that switches one camera object off. LoadSceneAuto is a
 * separate path that walks the list through ZqSceneMgr.
 */
#include "devtools/tools/scene_traverse_tool.h"

#include "devtools/tools/quality_button.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/gui/on_screen_gui.h"
#include "world/quality/zq_gfx_mgr.h"
#include "world/scene/zq_scene_mgr.h"

namespace zq {

const std::vector<std::string>& SceneTraverseTool::DefaultSceneNames() {
    static const std::vector<std::string> names = {
        "scene_campaign_txzq", "scene_campaign_emyd",    "scene_campaign_clsd",    "scene_campaign_fmc",
        "scene_campaign_lzsm", "scene_campaign_yscz",    "scene_campaign_ryzd",    "scene_campaign_lmxy",
        "scene_campaign_msgw", "scene_campaign_swgd",    "scene_campaign_mszz",    "scene_campaign_hmyj",
        "scene_campaign_jskd", "scene_campaign_cfld",    "scene_campaign_bfys",    "scene_campaign_tywl",
        "scene_campaign_jmmg", "scene_campaign_sgyl",    "scene_campaign_gbfx",    "scene_campaign_ttlm",
        "scene_campaign_xysd", "scene_campaign_sjzl",    "scene_campaign_tksd",    "scene_campaign_ttlm002",
        "scene_campaign_lmxy002", "scene_campaign_sgyl002"};
    return names;
}

void SceneTraverseTool::awake() {
    auto& gfx = gameObject().addComponent<ZqGfxMgr>();
    ZqGfxMgr::SetInstance(&gfx);
    gfx.SetQualityLevel(quality);
    showIndex = 0;
    showSceneName = listSceneName.empty() ? std::string() : listSceneName.front();
    // Without this the first load would remove the tool together with its buttons and its pending
    // routine.
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

// The first load waits for the first frame: replacing the scenes while the
// scene that holds the tool is still being built would tear that build down.
void SceneTraverseTool::start() { LoadScene(); }

void SceneTraverseTool::LoadScene() {
    // The name is empty when the list is; then there is nothing to load.
    if (showSceneName.empty()) return;
    Engine::current().scenes().loadScene(showSceneName);
    startRoutine(ChangeView());
}

Routine SceneTraverseTool::ChangeView() {
    // The object is searched for only after the wait, as it belongs to the scene just asked for; a
    // scene without that path is left as it is.
    co_await seconds(kChangeViewDelay);
    if (GameObject* cam = GameObject::find(kEmbattlePath)) cam->setActive(false);
}

Routine SceneTraverseTool::LoadSceneAuto() {
    // A copy, because the routine is suspended between scenes and a change to listSceneName in
    // that time could invalidate the loop.
    const std::vector<std::string> names = listSceneName;
    for (const std::string& name : names) {
        if (auto* mgr = ZqSceneMgr::Instance()) {
            // The callback holds its own copy of the name and asks for the manager anew, so it
            // depends neither on the routine's loop variable nor on the manager still being there.
            mgr->LoadScene(
                name,
                ZqSceneMgr::SceneLoadDoneDelegate::from([name](GameObject* root, const Value&) {
                    if (auto* m = ZqSceneMgr::Instance()) m->SetActiveScene(name, root ? &root->transform() : nullptr);
                }),
                Value());
        } else {
            EngineLog::instance().warning("SceneTraverseTool: no scene manager to load " + name);
        }
        showSceneName = name;
        co_await seconds(kAutoStay);
        // Fetched again, since the manager may have gone during the stay.
        if (auto* mgr = ZqSceneMgr::Instance()) mgr->UnloadScene(name, {}, Value(), false);
    }
}

std::string SceneTraverseTool::GetQualityName() const { return QualityButton::GetQualityName(quality); }

void SceneTraverseTool::Previous() {
    if (listSceneName.empty()) return;
    const int n = static_cast<int>(listSceneName.size());
    // With 26 scenes index 0 goes to 25; the outer step brings a negative showIndex back into
    // range.
    showIndex = ((showIndex + n - 1) % n + n) % n;
    showSceneName = listSceneName[static_cast<std::size_t>(showIndex)];
    LoadScene();
}

void SceneTraverseTool::Next() {
    if (listSceneName.empty()) return;
    const int n = static_cast<int>(listSceneName.size());
    showIndex = ((showIndex + 1) % n + n) % n;
    showSceneName = listSceneName[static_cast<std::size_t>(showIndex)];
    LoadScene();
}

void SceneTraverseTool::CycleQuality() {
    // From the initial 2, successive presses give 1, 3 and 2 again.
    quality = QualityButton::Next(quality);
    if (auto* gfx = ZqGfxMgr::Instance()) gfx->SetQualityLevel(quality);
}

void SceneTraverseTool::onGui() {
    auto& gui = OnScreenGui::current();
    if (!gUIStyle) gUIStyle = QualityButton::Style();
    const auto& screen = Engine::current().screen();
    const int w = screen.width, h = screen.height;
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    gui.TextField({static_cast<float>(w / 2 - 200), 50, 400, 50}, showSceneName, *gUIStyle);
    if (gui.Button({50, fh - 100, 200, 50}, "上一个场景", *gUIStyle)) Previous();
    if (gui.Button({fw - 250, fh - 100, 200, 50}, "下一个场景", *gUIStyle)) Next();
    if (gui.Button(QualityButton::Place(w, h), QualityButton::Label(quality), *gUIStyle)) CycleQuality();
}

} // namespace zq
