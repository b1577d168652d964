/*
 * Builds a test scene in code around two window templates whose buttons open and close windows or
 * toggle a node. window() makes the bare window, button() and entry() add a button and its click
 * entry, and home() and bag() combine these into finished templates. Build hands both templates to
 * the window manager through a map and leaves the first opening to the start tool, whose delay
 * gives the rest of the scene time to be in place. The template names double as the window names
 * used by the click entries, the configuration and the start tool.
 */
#include "devtools/tools/ui_flow_dev_scene.h"

#include "devtools/tools/dev_event_bus_ticker.h"
#include "devtools/tools/ui_flow_start_tool.h"
#include "devtools/tools/ui_flow_tool.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_template_map.h"
#include "ui/zq_ui_mgr.h"

#include <memory>
#include <string>

namespace zq {

namespace {

// The scene's window templates, made in code in place of the game's UI assets.
std::shared_ptr<GameObject> window(const std::string& name) {
    auto t = GameObject::createTemplate(name);
    t->addComponent<RectTransform>();
    t->addComponent<Canvas>();
    t->addComponent<GraphicRaycaster>();
    auto& main = GameObject::create("Main", &t->transform());
    main.addComponent<RectTransform>().stretchToParent();
    main.addComponent<CanvasGroup>();
    return t;
}

// Needs a window that already has the "Main" child made by window(), since the button is placed
// under it.
GameObject& button(GameObject& window, const std::string& name, Vector2 at) {
    auto& b = GameObject::create(name, window.transform().find("Main"));
    auto& rect = b.addComponent<RectTransform>();
    // Both anchors lie at the centre, so the size delta is the button's full size. With centres
    // 100 apart and a height of 80, neighbouring buttons keep a gap of 20.
    rect.setAnchorMin({0.5f, 0.5f});
    rect.setAnchorMax({0.5f, 0.5f});
    rect.setSizeDelta({200, 80});
    rect.setAnchoredPosition(at);
    b.addComponent<Image>();
    b.addComponent<Button>();
    return b;
}

// uiName may be left out for HideOrShowUINode, whose click uses only the two object lists.
UIFlowTool::ButtonClickParam entry(GameObject& b, UIFlowTool::ClickType type, std::string uiName = {}) {
    UIFlowTool::ButtonClickParam p;
    p.button = b;
    p.clickType = type;
    p.uiName = std::move(uiName);
    return p;
}

std::shared_ptr<GameObject> home() {
    auto t = window(UIFlowDevScene::kHome);
    auto& tool = t->addComponent<UIFlowTool>();
    auto open =
        entry(button(*t, "Btn_OpenBag", {0, 100}), UIFlowTool::ClickType::SwitchUI, UIFlowDevScene::kBag);
    open.removeSelfUI = true;
    open.uiParam = Value(std::string("from home"));
    tool.ButtonClickList.push_back(std::move(open));
    auto& hint = GameObject::create("Hint", t->transform().find("Main"));
    // Starts hidden, so that the first click on Btn_ShowHint has something to show.
    hint.setActive(false);
    auto show = entry(button(*t, "Btn_ShowHint", {0, 0}), UIFlowTool::ClickType::HideOrShowUINode);
    // Only this list is set; hideObjList stays absent and the click passes over it.
    show.showObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(hint)};
    tool.ButtonClickList.push_back(std::move(show));
    auto hide = entry(button(*t, "Btn_HideHint", {0, -100}), UIFlowTool::ClickType::HideOrShowUINode);
    hide.hideObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(hint)};
    tool.ButtonClickList.push_back(std::move(hide));
    return t;
}

std::shared_ptr<GameObject> bag() {
    auto t = window(UIFlowDevScene::kBag);
    auto& tool = t->addComponent<UIFlowTool>();
    // Names its own window as the one to remove, because a RemoveUI click goes by uiName and does
    // not look at removeSelfUI.
    tool.ButtonClickList.push_back(
        entry(button(*t, "Btn_Close", {0, 100}), UIFlowTool::ClickType::RemoveUI, UIFlowDevScene::kBag));
    auto back = entry(button(*t, "Btn_Home", {0, 0}), UIFlowTool::ClickType::SwitchUI, UIFlowDevScene::kHome);
    back.removeSelfUI = true;
    tool.ButtonClickList.push_back(std::move(back));
    return t;
}

} // namespace

void UIFlowDevScene::Register(Engine& engine) {
    engine.scenes().registerScene(kName, [](Scene&) { Build(); });
}

void UIFlowDevScene::Build() {
    GameObject& root = GameObject::create("main");
    root.addComponent<DevEventBusTicker>();
    GameObject& uiRoot = GameObject::create("ui_root", &root.transform());
    GameObject::create("ui_camera", &uiRoot.transform());
    // Taps reach the windows' buttons through it.
    GameObject::create("EventSystem", &root.transform()).addComponent<EventSystem>();
    auto source = std::make_shared<UITemplateMap>();
    source->templates[kHome] = home();
    source->templates[kBag] = bag();
    auto& mgr = uiRoot.addComponent<ZqUIMgr>();
    mgr.SetTemplateSource(source);
    // The bag is configured as a plain stack window; the home window is left
    // to the start tool's defaults.
    ZqUIConfigEntry bagEntry;
    bagEntry.name = kBag;
    bagEntry.layer = {true, 3};
    ZqUIConfig::Instance().InitConfig({bagEntry});
    // startUIName is set after the component is added, which is early enough because the tool
    // reads it only once its delay is over.
    GameObject::create("UIFlowStartTool", &root.transform()).addComponent<UIFlowStartTool>().startUIName =
        kHome;
}

} // namespace zq
