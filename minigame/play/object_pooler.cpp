/*
 * Keeps hidden copies of a template ready and hands them out repeatedly, with an object's active
 * state as the only record of whether it is free. ObjectPoolerManager::awake builds the pools
 * through Init, and each pool fills itself in Initialize, then grows by one in GetPooledObject
 * when nothing hidden is left. Hiding an object returns it: PooledEffect does so when its
 * particles end, ClearAllPool for whole pools. A request reserves nothing, so a caller must show
 * its object before asking again, or it gets the same one.
 */
#include "minigame/play/object_pooler.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/particle_system.h"

namespace zq::minigame {

void ObjectPooler::remapReferences(const ObjectRemap& copies) {
    copies.apply(Parent);
    for (auto& g : PooledObjects) copies.apply(g);
}

void ObjectPooler::Initialize(int length) {
    PooledObjects.clear();
    for (int i = 0; i < length; ++i) CreateObjectInPool();
}

void ObjectPooler::Initialize(int length, std::vector<ComponentAdder> adders) {
    // Stored first, because CreateObjectInPool runs the adders on each object it makes.
    componentsToAdd = std::move(adders);
    Initialize(length);
}

GameObject& ObjectPooler::CreateObjectInPool() {
    Transform* parent = Parent ? Parent.get() : &transform();
    GameObject& made = PooledObject ? instantiate(*PooledObject, parent)
                                    : GameObject::create(gameObject().name() + " PooledObject", parent);
    made.setActive(false);
    PooledObjects.emplace_back(&made);
    for (const auto& add : componentsToAdd) add(made);
    return made;
}

GameObject& ObjectPooler::GetPooledObject() {
    // A destroyed object reads as null and is passed over. An object under a hidden parent also
    // counts as free.
    for (const auto& ref : PooledObjects)
        if (GameObject* g = ref.get(); g && !g->activeInHierarchy()) return *g;
    return CreateObjectInPool();
}

void ObjectPooler::DisableAllObject() {
    for (const auto& ref : PooledObjects)
        if (GameObject* g = ref.get(); g && g->activeInHierarchy()) g->setActive(false);
}

bool ObjectPooler::CheckPoolerObjectActive() const {
    for (const auto& ref : PooledObjects)
        if (const GameObject* g = ref.get(); g && g->activeInHierarchy()) return true;
    return false;
}

void PooledEffect::update() {
    const auto systems = gameObject().getComponentsInChildren<ParticleSystem>();
    // Without this, an object with no particle systems would pass the loop below and be hidden at
    // its first update.
    if (systems.empty()) return;
    for (const ParticleSystem* p : systems)
        if (!p->isStopped()) return;
    gameObject().setActive(false);
}

void ObjectPoolerManager::awake() {
    if (Instance()) return;
    SetInstance(this);
    Init();
}

void ObjectPoolerManager::remapReferences(const ObjectRemap& copies) {
    copies.apply(effectWaterFirePooler);
    copies.apply(effectDestroyPooler);
    copies.apply(arrowPooler);
    for (auto& p : AllPool) copies.apply(p);
    copies.apply(go);
}

void ObjectPoolerManager::Init() {
    struct Pool {
        Ref<ObjectPooler>* slot;
        const char* name;
        const std::shared_ptr<GameObject>* prefab;
        int length;
    };
    const Pool pools[] = {{&effectWaterFirePooler, "effectWaterFirePooler", &effectWaterFirePrefab, 30},
                          {&effectDestroyPooler, "effectDestroyPooler", &effectDestroyPrefab, 30},
                          {&arrowPooler, "arrowPooler", &arrowPrefab, 5}};
    for (const Pool& p : pools) {
        // A filled slot is kept, so calling Init again adds no second pool.
        if (*p.slot) continue;
        GameObject& holder = GameObject::create(p.name, &transform());
        go = &holder;
        auto& pooler = holder.addComponent<ObjectPooler>();
        pooler.PooledObject = *p.prefab;
        // Arrows get no PooledEffect: what they hit hides them, as PlayerManager::onTriggerEnter2D
        // does.
        if (p.slot != &arrowPooler)
            pooler.componentsToAdd = {[](GameObject& g) { g.addComponent<PooledEffect>(); }};
        pooler.Initialize(p.length);
        *p.slot = &pooler;
        AllPool.emplace_back(&pooler);
    }
}

void ObjectPoolerManager::ClearAllPool() {
    for (const auto& ref : AllPool) {
        ObjectPooler* pool = ref.get();
        if (!pool) continue;
        Transform& t = pool->transform();
        // Init sets no Parent, so the pooled objects are the pooler's own children.
        for (std::size_t i = 0; i < t.childCount(); ++i) t.getChild(i).gameObject().setActive(false);
    }
}

} // namespace zq::minigame
