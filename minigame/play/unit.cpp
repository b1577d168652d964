/*
 * Runs the particles and hazards of a level: water and lava that turn to stone on contact, gas
 * that drifts, gems that win or lose the level, and a saw. SpawnObject fills its list of units
 * from a template, steps the gas ones each frame and sets the gem count that the controller keeps.
 * Trigger handlers decide outcomes by tag, calling ChangeStone() on units or OnPlayerDie() and
 * OnWin() on the hero. Controller, hero and pools are looked up at each use and may be absent.
 */
#include "minigame/play/unit.h"

#include "minigame/play/game_manager.h"
#include "minigame/play/object_pooler.h"
#include "minigame/play/player_manager.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>

namespace zq::minigame {

namespace {

Random& rng() { return Engine::current().random(); }

GAMESTATE playState() {
    GameManager* gm = GameManager::Instance();
    // Without a controller the state reads as BEGIN, so the handlers' checks against WIN and LOSE
    // still let them act.
    return gm ? gm->gameState : GAMESTATE::BEGIN;
}

bool heroAlive() {
    PlayerManager* hero = PlayerManager::Instance();
    return hero && hero->Alive();
}

// A tagged object named FallingStone does not count, so touching it leaves water and lava as they
// are.
bool isStone(const GameObject& o) { return o.compareTag(Utils::TAG_STONE) && o.name() != "FallingStone"; }

void killHero(bool effect) {
    if (PlayerManager* hero = PlayerManager::Instance()) hero->OnPlayerDie(effect);
}

void showPooled(Ref<ObjectPooler> ObjectPoolerManager::*pool, Vector3 at) {
    ObjectPoolerManager* pools = ObjectPoolerManager::Instance();
    ObjectPooler* p = pools ? (pools->*pool).get() : nullptr;
    if (!p) return;
    GameObject& fx = p->GetPooledObject();
    fx.transform().setPosition(at);
    fx.setActive(true);
}

} // namespace

// A Ref field added to Unit needs a line here, or copies would go on pointing at the template's
// object.
void Unit::remapReferences(const ObjectRemap& copies) {
    copies.apply(sp);
    copies.apply(rid);
    copies.apply(colliderBegin);
    for (Ref<GameObject>* g : {&stone, &check, &effect, &effect2}) copies.apply(*g);
}

void Unit::ChangeStone() {
    // Layer, material and flag change at once, while the visible swap waits in petrify(). The flag
    // makes later calls do nothing and stops lava from killing in the meantime.
    if (activeChangeStone) return;
    GameManager* gm = GameManager::Instance();
    if (Collider2D* c = colliderBegin.get()) {
        c->gameObject().setLayer(kStoneLayer);
        if (gm) c->setSharedMaterial(gm->matStone);
    }
    if (Rigidbody2D* body = rid.get(); body && gm) body->setSharedMaterial(gm->matStone);
    activeChangeStone = true;
    startRoutine(petrify());
    // Integer range() leaves out its upper bound, so 0 to 9 out of 100 values gives the effect a
    // 10 percent chance.
    if (rng().range(0, 100) <= 9 && ObjectPoolerManager::Instance()) {
        if (gm) gm->PlaySoundLavaOnWater();
        showPooled(&ObjectPoolerManager::effectWaterFirePooler, transform().position());
    }
}

Routine Unit::petrify() {
    co_await seconds(0.1f);
    if (GameObject* c = check.get()) c->setActive(false);
    if (GameObject* s = stone.get()) s->setActive(true);
    if (SpriteRenderer* r = sp.get()) r->gameObject().setActive(false);
    if (GameObject* e = effect.get()) e->setActive(false);
    if (GameObject* e = effect2.get()) e->setActive(false);
}

// Despite the name, this picks a random sprite and hides nothing. With an empty list the current
// sprite stays; with 4 sprites the index is 0 to 3.
void Unit::DisableSprite() {
    if (spriteGem.empty()) return;
    randomDisplayEffect = rng().range(0, static_cast<int>(spriteGem.size()));
    if (SpriteRenderer* r = sp.get()) r->sprite = spriteGem[static_cast<std::size_t>(randomDisplayEffect)];
}

void Unit::BeginCreateGas() {
    ranGas = rng().range(0.5f, 1.0f);
    if (Rigidbody2D* body = rid.get()) body->setGravityScale(isGravity ? 0.1f : 0.0f);
    transform().setLocalScale({ranGas, ranGas, ranGas});
    speedMove = rng().range(1.0f, 1.5f);
}

void Unit::FillFromOwnObject() {
    if (!sp) sp = gameObject().getComponent<SpriteRenderer>();
    if (!rid) rid = gameObject().getComponent<Rigidbody2D>();
}

void WaterCollison::onTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag(Utils::TAG_LAVA)) {
        // Water turns both sides, because LavaController reacts to stone but has no branch for
        // water.
        if (auto* child = o.getComponent<ChildUnit>())
            if (Unit* lava = child->myUnit.get()) lava->ChangeStone();
        ChangeStone();
    } else if (isStone(o)) {
        ChangeStone();
    }
}

void LavaController::onTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (isStone(o)) {
        ChangeStone();
        return;
    }
    if (!activeChangeStone && o.compareTag(Utils::Tag_BodyPlayer_8) && heroAlive() && playState() != GAMESTATE::WIN)
        killHero(true);
}

void GasController::onTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().compareTag(Utils::Tag_BodyPlayer_8) && heroAlive() && playState() != GAMESTATE::WIN)
        killHero(true);
}

void GasController::OnUpdate(float deltaTime) {
    timeFly -= deltaTime;
    if (timeFly > 0) return;
    if (Rigidbody2D* body = rid.get()) {
        // The push follows the current up direction, and the random turn after it steers the next
        // push a second later. Facing straight up with speedMove 1.2, the unit gets velocity (0,
        // 1.2).
        const Vector3 up = transform().up();
        body->setVelocity(Vector2{up.x, up.y} * speedMove);
    }
    transform().setRotation(Quaternion::euler(0, 0, static_cast<float>(rng().range(-360, 360))));
    timeFly = 1;
}

void Gems::start() {
    _ranIndex = rng().range(0, 10);
    startRoutine(appear());
}

Routine Gems::appear() {
    co_await seconds(0.1f);
    SoundManager::PlaySfx(std::string(SoundManager::COIN_APPEAR) + std::to_string(_ranIndex), 0.5f);
}

void Gems::onTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    GameManager* gm = GameManager::Instance();
    if (o.compareTag(Utils::TAG_LAVA)) {
        if (gm) {
            gm->totalGems -= 1;
            // The count can reach zero while gems remain, since SpawnObject::start() sets it below
            // the number listed; the hero then dies with the effect argument false.
            if (gm->totalGems <= 0 && heroAlive() && gm->gameState != GAMESTATE::WIN) killHero(false);
        }
        gameObject().setLayer(0);
        gameObject().setActive(false);
        EngineLog::instance().info("pinpull: gem lost, " + std::to_string(gm ? gm->totalGems : 0) + " to go");
        if (rng().range(0, 100) <= 10) showPooled(&ObjectPoolerManager::effectDestroyPooler, o.transform().position());
        return;
    }
    if (o.compareTag(Utils::Tag_BodyPlayer_8) && playState() != GAMESTATE::LOSE && playState() != GAMESTATE::WIN)
        if (PlayerManager* hero = PlayerManager::Instance()) hero->OnWin(true);
}

void ChildUnit::remapReferences(const ObjectRemap& copies) { copies.apply(myUnit); }

void SpawnObject::remapReferences(const ObjectRemap& copies) {
    for (auto& u : gGems) copies.apply(u);
}

void SpawnObject::start() {
    if (_spawnType == SPAWNTYPE::GEMS) {
        if (GameManager* gm = GameManager::Instance()) {
            const int n = static_cast<int>(gGems.size());
            // Integer division rounds the deduction down: 10 gems count as 7, 5 as 4 and 3 as 3.
            // Only units listed by now are counted, so CreateParticles() must run first for its
            // gems to be included.
            gm->totalGems = n - (3 * n) / 10;
        }
    } else if (_spawnType == SPAWNTYPE::LAVA) {
        startRoutine(lavaAppears());
    }
}

Routine SpawnObject::lavaAppears() {
    co_await seconds(0.5f);
    SoundManager::PlaySfx(SoundManager::LAVA_APPEAR, 1);
}

void SpawnObject::update() {
    if (_spawnType != SPAWNTYPE::GAS) return;
    const float dt = Engine::current().time().deltaTime();
    for (const auto& ref : gGems)
        if (Unit* u = ref.get()) u->OnUpdate(dt);
}

void SpawnObject::CreateParticles() {
    // Without a template the flag stays unset, so a later call can still fill the spawner; after
    // one fill, further calls do nothing.
    if (loadObjectChild || !gInstantiate) return;
    loadObjectChild = true;
    const Vector3 at = transform().position();
    // Units already listed count toward the total: with 4 listed and totalGems at 10, i runs from
    // 4 to 9 and makes 6.
    for (int i = static_cast<int>(gGems.size()); i < totalGems; ++i) {
        GameObject& made = instantiate(*gInstantiate, &transform());
        const float dx = rng().range(-0.2f, 0.2f), dy = rng().range(-0.2f, 0.2f);
        made.transform().setPosition({at.x + dx, at.y + dy, 0});
        Unit* unit = made.getComponent<Unit>();
        if (!unit) continue;
        switch (unit->_spawnType) {
        case SPAWNTYPE::LAVA:
            if (rng().range(0, 100) <= 20 && unit->effect2) unit->effect2->setActive(true);
            break;
        case SPAWNTYPE::GEMS:
            unit->DisableSprite();
            // Gems share the water's chance of an effect: 0 to 30 out of 100 values is 31 percent.
            [[fallthrough]];
        case SPAWNTYPE::WATER:
            if (rng().range(0, 100) <= 30 && unit->effect) unit->effect->setActive(true);
            break;
        case SPAWNTYPE::GAS:
            // Has to come before BeginCreateGas(), which picks the gravity scale from it. Even
            // indexes get none, and odd ones keep the template's setting.
            if (i % 2 == 0) unit->isGravity = false;
            unit->BeginCreateGas();
            break;
        case SPAWNTYPE::STONE: break;
        }
        // A unit listed twice would be stepped twice a frame if it is gas and counted twice if it
        // is a gem.
        const bool listed = std::find_if(gGems.begin(), gGems.end(), [&](const Ref<Unit>& r) { return r.get() == unit; }) != gGems.end();
        if (!listed) gGems.emplace_back(unit);
    }
}

void Saw::update() {
    // RotationSpeed counts tens of degrees per second: a value of 5 over a 0.02 s frame turns the
    // saw by 1 degree.
    const float deg = RotationSpeed * 10 * Engine::current().time().deltaTime();
    transform().setRotation(transform().rotation() * Quaternion::euler(0, 0, deg));
}

void Saw::onTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().compareTag(Utils::Tag_BodyPlayer_8) && playState() != GAMESTATE::WIN) killHero(true);
}

} // namespace zq::minigame
