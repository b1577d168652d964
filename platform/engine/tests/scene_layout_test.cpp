/*
 * Checks that copying a layout template carries its chosen roots over as one set, and that a
 * message is counted once per component that accepts it. The layout test gives one root's
 * component a reference into another root, instantiates the layout, and reads back both the copied
 * reference and what the component recorded on waking. The message test puts accepting and
 * non-accepting components on one object and compares the counts.
 */
#include "test_support.h"

#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/scene_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zq;
using namespace zq::test;

namespace {

struct SceneLayout : EngineFixture, ::testing::Test {
    SceneLayout() { engine.scenes().createScene("main"); }
};

// Names another root's object, as a controller names a label on the canvas;
// notes what it sees when it wakes.
struct Pointer : Component {
    Ref<GameObject> target;
    std::vector<std::string>* woke = nullptr;
    void remapReferences(const ObjectRemap& copies) override { copies.apply(target); }
    void awake() override {
        if (woke) woke->push_back(gameObject().name() + " sees " + (target ? target->name() : "nothing"));
    }
};

struct Door : Component, IMessageReceiver {
    std::vector<std::string> done;
    // The return value is what the sender counts: two doors answer "Open" with 2, while "Jump" is
    // turned down by both and gives 0.
    bool onMessage(std::string_view method) override {
        if (method != "Open" && method != "Close") return false;
        done.emplace_back(method);
        return true;
    }
};

TEST_F(SceneLayout, ReferencesBetweenRootsFollowTheCopies) {
    std::vector<std::string> woke;
    auto layout = GameObject::createTemplate("Menu");
    GameObject& canvas = GameObject::create("Canvas", &layout->transform());
    GameObject& label = GameObject::create("label", &canvas.transform());
    GameObject& controller = GameObject::create("Controller", &layout->transform());
    auto& p = controller.addComponent<Pointer>();
    p.target = &label;
    // The copy writes to the same list as the original, so the single entry expected below also
    // shows that the template's own component never woke.
    p.woke = &woke;
    GameObject::create("Skipped", &layout->transform());

    auto roots = instantiateLayout(*layout, [](const GameObject& g) { return g.name() != "Skipped"; });
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Canvas");
    EXPECT_EQ(roots[1]->name(), "Controller");
    EXPECT_FALSE(GameObject::find("Skipped"));
    GameObject* copiedLabel = GameObject::find("Canvas/label");
    ASSERT_TRUE(copiedLabel);
    // Copied alone, the controller would name the layout's label.
    EXPECT_EQ(roots[1]->getComponent<Pointer>()->target.get(), copiedLabel);
    EXPECT_NE(roots[1]->getComponent<Pointer>()->target.get(), &label);
    // Every root is whole before the first wakes.
    EXPECT_EQ(woke, (std::vector<std::string>{"Controller sees label"}));
    EXPECT_TRUE(roots[0]->activeInHierarchy());
}

TEST_F(SceneLayout, AMessageReachesEveryComponentThatHasTheOperation) {
    GameObject& g = GameObject::create("gate");
    auto& a = g.addComponent<Door>();
    g.addComponent<Pointer>();
    auto& b = g.addComponent<Door>();
    EXPECT_EQ(sendMessage(g, "Open"), 2);
    EXPECT_EQ(sendMessage(g, "Jump"), 0);
    // Ends the component at once, without a step, so the next message already counts one door.
    destroyImmediate(b);
    EXPECT_EQ(sendMessage(g, "Close"), 1);
    EXPECT_EQ(a.done, (std::vector<std::string>{"Open", "Close"}));
}

} // namespace
