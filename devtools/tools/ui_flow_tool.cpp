/*
 * Connects the buttons listed in ButtonClickList to actions on windows and nodes. start()
 * subscribes one handler per entry with a button, and the handler passes the entry to OnClick,
 * which logs the click and then either calls the window manager or switches objects on and off.
 * remapReferences passes the references held by the entries through a map of copies.
 */
#include "devtools/tools/ui_flow_tool.h"

#include "core/extensions/zq_eng_extension.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "ui/zq_lua_event_trigger_listener.h"
#include "ui/zq_ui_mgr.h"

namespace zq {

const char* UIFlowTool::ClickTypeName(ClickType t) {
    switch (t) {
    case ClickType::SwitchUI:
        return "SwitchUI";
    case ClickType::RemoveUI:
        return "RemoveUI";
    case ClickType::HideOrShowUINode:
        return "HideOrShowUINode";
    }
    // An enumeration's unnamed value shows as its number.
    return nullptr;
}

void UIFlowTool::start() {
    // The listener sits on the button and may outlive this tool, so the handler holds a Ref and
    // does nothing once the tool is gone or the list has become too short for its index.
    Ref<UIFlowTool> self(this);
    for (std::size_t i = 0; i < ButtonClickList.size(); ++i) {
        GameObject* button = ButtonClickList[i].button.get();
        if (!button) continue;
        auto& listener = ZqLuaEventTriggerListener::GetListener(*button);
        // By index, so that the entry as it is at the click counts.
        listener.onPointerClick += ZqLuaEventTriggerListener::PointerEventDelegate::Item::from(
            [self, i](GameObject*, PointerEventData*) {
                if (UIFlowTool* tool = self.get(); tool && i < tool->ButtonClickList.size())
                    tool->OnClick(tool->ButtonClickList[i]);
            });
    }
}

void UIFlowTool::OnClick(const ButtonClickParam& entry) {
    const char* type = ClickTypeName(entry.clickType);
    // A type without a name is logged as its number, for example "7".
    std::string typeText = type ? type : std::to_string(static_cast<int>(entry.clickType));
    GameObject* button = entry.button.get();
    EngineLog::instance().info("<color=green>点击按钮：" + (button ? button->name() : std::string()) +
                               "，类型：" + typeText + "</color>");
    auto setAll = [](const std::optional<std::vector<Ref<GameObject>>>& list, bool active) {
        if (!list) return;
        // References whose object is gone are passed over.
        for (const auto& o : *list)
            if (GameObject* go = o.get()) ZqFw::ZqEngExtension::SetActive(&go->transform(), active);
    };
    switch (entry.clickType) {
    case ClickType::SwitchUI:
    case ClickType::RemoveUI: {
        ZqUIMgr* mgr = ZqUIMgr::Instance();
        if (!mgr) {
            EngineLog::instance().warning("UIFlowTool: no window manager for " + entry.uiName);
            return;
        }
        if (entry.clickType == ClickType::RemoveUI) {
            mgr->RemoveUI(entry.uiName, false, true);
            return;
        }
        // The name first: the own window may go while the other opens.
        const std::string self = gameObject().name();
        mgr->CreateUI(entry.uiName, entry.uiParam);
        if (entry.removeSelfUI) mgr->RemoveUI(self, false, true);
        return;
    }
    case ClickType::HideOrShowUINode:
        // Showing comes first, so an object in both lists ends up hidden.
        setAll(entry.showObjList, true);
        setAll(entry.hideObjList, false);
        return;
    }
}

// Covers the button and both object lists. Without this, the tool on a copied window would keep
// pointing at the nodes of the window it was copied from. Absent lists stay absent.
void UIFlowTool::remapReferences(const ObjectRemap& copies) {
    for (auto& e : ButtonClickList) {
        copies.apply(e.button);
        for (auto* list : {&e.showObjList, &e.hideObjList})
            if (*list)
                for (auto& o : **list) copies.apply(o);
    }
}

} // namespace zq
