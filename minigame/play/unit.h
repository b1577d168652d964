#pragma once
#include "minigame/play/play_types.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics2d/contact_2d_handler.h"

#include <memory>
#include <vector>

namespace zq {
class GameObject;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
} // namespace zq

namespace zq::minigame {

// One particle of loose matter (water, lava, stone, gem, gas). Water and lava
// that meet turn to stone; the kinds below carry their own contact rules.
class Unit : public Component, public Contact2DHandler {
public:
    // Stone particles go to this layer when they petrify.
    static constexpr int kStoneLayer = 9;

    const char* typeName() const override { return "Unit"; }
    void remapReferences(const ObjectRemap& copies) override;

    SPAWNTYPE _spawnType = SPAWNTYPE::WATER;
    Ref<SpriteRenderer> sp;
    Ref<Rigidbody2D> rid;
    Ref<Collider2D> colliderBegin;
    Ref<GameObject> stone, check, effect, effect2;
    std::vector<std::shared_ptr<Sprite>> spriteGem;
    bool activeChangeStone = false;
    bool isGravity = true;
    float ranGas = 0, speedMove = 0, timeFly = 0;
    int randomDisplayEffect = 0;

    virtual void ChangeStone();
    virtual void OnUpdate(float /*deltaTime*/) {}
    void DisableSprite();
    void BeginCreateGas();
    // The authoring step: the picture and the body from the own object.
    void FillFromOwnObject();

protected:
    Unit() = default;
    Unit(const Unit&) = default;

private:
    Routine petrify();
};

// A plain particle (stones).
class StoneUnit final : public Unit {
public:
    StoneUnit() { _spawnType = SPAWNTYPE::STONE; }
    const char* typeName() const override { return "Unit"; }
};

class WaterCollison final : public Unit {
public:
    const char* typeName() const override { return "WaterCollison"; }
    void onTriggerEnter2D(Collider2D& other) override;
};

class LavaController final : public Unit {
public:
    LavaController() { _spawnType = SPAWNTYPE::LAVA; }
    const char* typeName() const override { return "LavaController"; }
    void onTriggerEnter2D(Collider2D& other) override;
};

class GasController final : public Unit {
public:
    GasController() { _spawnType = SPAWNTYPE::GAS; }
    const char* typeName() const override { return "GasController"; }
    void onTriggerEnter2D(Collider2D& other) override;
    void OnUpdate(float deltaTime) override;
};

class Gems final : public Unit {
public:
    Gems() { _spawnType = SPAWNTYPE::GEMS; }
    const char* typeName() const override { return "Gems"; }
    void start() override;
    void onTriggerEnter2D(Collider2D& other) override;
    int _ranIndex = 0;

private:
    Routine appear();
};

// A particle's child collider: points back at its particle.
class ChildUnit final : public Component {
public:
    const char* typeName() const override { return "ChildUnit"; }
    void remapReferences(const ObjectRemap& copies) override;
    Ref<Unit> myUnit;
};

// The particles of one kind of matter in a level.
class SpawnObject final : public Component {
public:
    const char* typeName() const override { return "SpawnObject"; }
    void start() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

    SPAWNTYPE _spawnType = SPAWNTYPE::WATER;
    std::vector<Ref<Unit>> gGems;
    int totalGems = 0;
    std::shared_ptr<GameObject> gInstantiate;
    bool loadObjectChild = false;

    // The authoring step: the particles, made once around the spawner.
    void CreateParticles();

private:
    Routine lavaAppears();
};

// A fixed, rotating saw blade.
class Saw final : public Component, public Contact2DHandler {
public:
    const char* typeName() const override { return "Saw"; }
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
    float RotationSpeed = 0;
};

} // namespace zq::minigame
