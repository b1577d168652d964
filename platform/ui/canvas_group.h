#pragma once
#include "platform/engine/component.h"

namespace zq {

// Alpha, interactivity and ray blocking for an object and everything below
// it. Groups multiply their alpha and combine their flags up to the first
// group that ignores its parents.
class CanvasGroup : public Component {
public:
    const char* typeName() const override { return "CanvasGroup"; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined groups over an object (its own included).
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
class GameObject;
GroupState groupStateOf(const GameObject& go);

} // namespace zq
