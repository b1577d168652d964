#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace zq {
class GameObject;
class Transform;
} // namespace zq

namespace zq::minigame {

// Short-lived objects made from one template ahead of play and reused: a
// request takes the first hidden one, and makes one more when all are out.
class ObjectPooler final : public Component {
public:
    const char* typeName() const override { return "ObjectPooler"; }
    void remapReferences(const ObjectRemap& copies) override;

    // Adds a component to each new object.
    using ComponentAdder = std::function<void(GameObject&)>;

    Ref<Transform> Parent;
    std::shared_ptr<GameObject> PooledObject;
    std::vector<Ref<GameObject>> PooledObjects;
    int PoolLength = 10;
    std::vector<ComponentAdder> componentsToAdd;

    void Initialize(int length);
    void Initialize(int length, std::vector<ComponentAdder> adders);
    GameObject& CreateObjectInPool();
    // Comes back hidden: the caller places and shows it.
    GameObject& GetPooledObject();
    void DisableAllObject();
    bool CheckPoolerObjectActive() const;
};

// Put on each pooled effect: once every particle system under it has ended,
// the effect goes back to its pool (hidden), so the pool grows only with the
// effects in play. One without particle systems stays until cleared.
class PooledEffect final : public Component {
public:
    const char* typeName() const override { return "PooledEffect"; }
    void update() override;
};

// The play scene's three effect pools (water meeting lava, destruction, arrows).
class ObjectPoolerManager final : public Component, public ComponentInstance<ObjectPoolerManager> {
public:
    const char* typeName() const override { return "ObjectPoolerManager"; }
    void awake() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<ObjectPooler> effectWaterFirePooler, effectDestroyPooler, arrowPooler;
    std::shared_ptr<GameObject> effectWaterFirePrefab, effectDestroyPrefab, arrowPrefab;
    std::vector<Ref<ObjectPooler>> AllPool;
    Ref<GameObject> go;

    void Init();
    // Hides what is out before a scene change.
    void ClearAllPool();
};

} // namespace zq::minigame
