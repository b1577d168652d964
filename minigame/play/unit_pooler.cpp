/*
 * Keeps matter particles ready for reuse. A pool makes its particles hidden, hands out one that is
 * not showing, and grows only when it finds none. The manager builds the stone pool beneath its
 * own object when it wakes. Clearing hides the particles there instead of destroying them, so
 * later requests can take them again.
 */
#include "minigame/play/unit_pooler.h"

#include "minigame/play/unit.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace zq::minigame {

void ObjectPoolerHaveScript::remapReferences(const ObjectRemap& copies) {
    copies.apply(Parent);
    for (auto& u : PooledUnit) copies.apply(u);
}

void ObjectPoolerHaveScript::InitializeUnit(int length) {
    PooledUnit.clear();
    for (int i = 0; i < length; ++i) CreateUnitObjectInPool();
}

Unit& ObjectPoolerHaveScript::CreateUnitObjectInPool() {
    Transform* parent = Parent ? Parent.get() : &transform();
    Unit* unit = nullptr;
    if (unitPooledObject) {
        GameObject& made = instantiate(*unitPooledObject, parent);
        unit = made.getComponent<Unit>();
        // A template without a Unit on its root still gives a usable entry, because a plain stone
        // is added to it.
        if (!unit) unit = &made.addComponent<StoneUnit>();
    } else {
        unit = &GameObject::create("Unit", parent).addComponent<StoneUnit>();
    }
    unit->gameObject().setActive(false);
    PooledUnit.emplace_back(unit);
    return *unit;
}

Unit& ObjectPoolerHaveScript::GetUnitPooledObject() {
    // The particle found stays hidden, so the caller has to activate it before asking again, or
    // the same one is returned twice. A particle under a hidden parent also counts as free.
    for (const auto& ref : PooledUnit)
        if (Unit* u = ref.get(); u && !u->gameObject().activeInHierarchy()) return *u;
    return CreateUnitObjectInPool();
}

void ObjectPoolManagerHaveScript::awake() {
    if (Instance()) {
        // Gone by the end of the frame; it made no pool.
        destroy(gameObject());
        return;
    }
    SetInstance(this);
    Init();
    if (!transform().parent()) Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void ObjectPoolManagerHaveScript::remapReferences(const ObjectRemap& copies) {
    copies.apply(stonePooler);
    for (auto& p : AllPool) copies.apply(p);
    copies.apply(go);
}

void ObjectPoolManagerHaveScript::Init() {
    if (stonePooler) return;
    GameObject& holder = GameObject::create("stonePooler", &transform());
    go = &holder;
    auto& pool = holder.addComponent<ObjectPoolerHaveScript>();
    // The template has to be set first, since InitializeUnit makes the particles at once and would
    // otherwise make bare ones.
    pool.unitPooledObject = stonePrefab;
    pool.InitializeUnit(kStones);
    stonePooler = &pool;
    AllPool.emplace_back(&pool);
}

void ObjectPoolManagerHaveScript::ClearAllPool() {
    for (const auto& ref : AllPool) {
        ObjectPoolerHaveScript* pool = ref.get();
        if (!pool) continue;
        Transform& t = pool->transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) t.getChild(i).gameObject().setActive(false);
    }
}

} // namespace zq::minigame
