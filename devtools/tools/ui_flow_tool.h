#pragma once
#include "platform/base/value.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <optional>
#include <string>
#include <vector>

namespace zq {

class GameObject;

// Placed on a window: wires buttons of that window to open another window,
// close a window, or show and hide parts of the window, so that designers
// can try the flow between windows without scripts.
class UIFlowTool : public Component {
public:
    const char* typeName() const override { return "UIFlowTool"; }

    enum class ClickType { SwitchUI = 1, RemoveUI = 2, HideOrShowUINode = 3 };
    static const char* ClickTypeName(ClickType t);

    struct ButtonClickParam {
        Ref<GameObject> button;
        ClickType clickType = ClickType::SwitchUI;
        std::string uiName;
        bool removeSelfUI = false;
        Value uiParam;
        // An absent list is skipped.
        std::optional<std::vector<Ref<GameObject>>> showObjList, hideObjList;
    };

    std::vector<ButtonClickParam> ButtonClickList;

    void start() override;
    void remapReferences(const ObjectRemap& copies) override;

    // What a click on the entry's button does.
    void OnClick(const ButtonClickParam& entry);
};

} // namespace zq
