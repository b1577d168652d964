#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class GameObject;
class Transform;

// A building that assembles itself: its parts (every active transform below
// it, lowest first) are laid out on a ring, shrunk to nothing, and each
// moves back to its saved pose one after another, jiange seconds apart,
// within zongshijian seconds. The assembly stops at zongshijian even when
// the last parts are still a little short (with many parts), and then
// calls every handler in act.
class Buildingrepair : public Component {
public:
    const char* typeName() const override { return "Buildingrepair"; }

    float radius = 5;
    Vector3 xuanzhuan{};
    float zongshijian = 3;
    float jiange = 0;
    Ref<Transform> mutransform;
    std::vector<Ref<Transform>> objs;
    Ref<GameObject> thisobj;
    std::vector<Vector3> objPos, objRot, objSca;
    float timer = 0;
    int q = 0;
    bool isjianzao = false;
    // Called when the assembly ends; handlers are added and removed by equality.
    std::vector<Delegate<void()>> act;
    float x = 0, y = 0;

    void StartBuild();
    void AddAct(const Delegate<void()>& handler);
    void RemoveAct(const Delegate<void()>& handler);

    void awake() override;
    void update() override;
};

} // namespace zq
