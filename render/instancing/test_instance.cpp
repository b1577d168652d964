/*
 * Hands out the last enabled TestInstance through one shared slot, and draws a button from update
 * whose click flips show.
 */
#include "render/instancing/test_instance.h"

#include "core/common/zq_singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/immediate_gui.h"

namespace zq {

namespace {
struct Current : ZqSingleton<Current> {
    TestInstance* instance = nullptr;
};
} // namespace

TestInstance* TestInstance::instance() { return Current::Instance().instance; }

void TestInstance::onEnable() { Current::Instance().instance = this; }

void TestInstance::onDisable() {
    // Clears the slot only if it still holds this one: with A enabled, then B, disabling A leaves
    // B current.
    if (Current::Instance().instance == this) Current::Instance().instance = nullptr;
}

void TestInstance::update() {
    if (ImmediateGui::of(Engine::current()).Button(buttonRect(), "show", 30, Color{1, 0, 0, 1})) Toggle();
}

Rect TestInstance::buttonRect() const {
    const auto& s = Engine::current().screen();
    return {static_cast<float>(s.width) / 2 - 50, static_cast<float>(s.height) / 2, 150, 150};
}

} // namespace zq
