#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>
#include <vector>

namespace zq {
class GameObject;
class Transform;
} // namespace zq

namespace zq::minigame {

class Unit;

// A pool of matter particles made from one particle template.
class ObjectPoolerHaveScript final : public Component {
public:
    const char* typeName() const override { return "ObjectPoolerHaveScript"; }
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Transform> Parent;
    // The particle template (its root carries a Unit); none: bare particles.
    std::shared_ptr<GameObject> unitPooledObject;
    std::vector<Ref<Unit>> PooledUnit;
    int PoolLength = 10;

    void InitializeUnit(int length);
    Unit& CreateUnitObjectInPool();
    // The first hidden particle, else a new one; it comes back hidden.
    Unit& GetUnitPooledObject();
};

// The particle pools' manager: the first one keeps itself across scene
// loads; a later one destroys its own object (by the frame's end).
class ObjectPoolManagerHaveScript final : public Component, public ComponentInstance<ObjectPoolManagerHaveScript> {
public:
    static constexpr int kStones = 150;
    const char* typeName() const override { return "ObjectPoolManagerHaveScript"; }
    void awake() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<ObjectPoolerHaveScript> stonePooler;
    std::shared_ptr<GameObject> stonePrefab;
    std::vector<Ref<ObjectPoolerHaveScript>> AllPool;
    Ref<GameObject> go;

    void Init();
    void ClearAllPool();
};

// Marks an enemy group; it holds nothing.
class EnemyManager final : public Component {
public:
    const char* typeName() const override { return "EnemyManager"; }
};

} // namespace zq::minigame
