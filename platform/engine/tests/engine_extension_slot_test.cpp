/*
 * Checks that an engine makes an extension on first request, hands out that same object afterwards
 * and destroys it after the game objects. The extension and a component both write to one list
 * through a global pointer, so the order of their ends can be read once the engine is gone.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

std::vector<std::string>* g_order = nullptr;

struct Counter {
    explicit Counter(Engine& e) : engine(&e) {}
    ~Counter() { g_order->push_back("extension gone"); }
    Engine* engine;
    int uses = 0;
};

struct Watcher final : Component {
    void onDestroy() override {
        g_order->push_back(Engine::current().findExtension<Counter>() ? "object gone, extension live"
                                                                       : "object gone, no extension");
    }
};

TEST(EngineExtension, MadeOnceAndGoneAfterEveryObject) {
    std::vector<std::string> order;
    // Must be set before the engine's scope opens: both ends are reported through it when that
    // scope closes.
    g_order = &order;
    {
        Engine engine;
        EXPECT_EQ(engine.findExtension<Counter>(), nullptr);
        Counter& c = engine.extension<Counter>();
        EXPECT_EQ(c.engine, &engine);
        ++engine.extension<Counter>().uses;
        EXPECT_EQ(&engine.extension<Counter>(), &c);
        EXPECT_EQ(c.uses, 1);
        GameObject::create("o").addComponent<Watcher>();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"object gone, extension live", "extension gone"}));
    Engine next;
    EXPECT_EQ(next.findExtension<Counter>(), nullptr);
    g_order = nullptr;
}

} // namespace
} // namespace zq
