/*
 * Checks when components are told that their object's renderer has left the view of every camera.
 * Small listener components count the calls, throw, or destroy a sibling from inside the hook. The
 * fixture sets up two cameras and a watched object; a test moves the object and steps the engine,
 * since a move takes effect on visibility with the next frame. Two tests ask
 * RendererVisibility::inView directly and run no frame.
 */
#include "platform/engine/transform.h"
#include "platform/render/renderer_visibility.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tests/render_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq {
namespace {

using test::RenderFixture;

// Counts how often its object's renderer left every camera's view.
class InvisibleCounter final : public Component {
public:
    void onBecameInvisible() override { ++count; }
    int count = 0;
};

// Destroys another component of its object, at once, when told.
class SiblingDestroyer final : public Component {
public:
    void onBecameInvisible() override {
        if (victim) destroyImmediate(*victim);
    }
    Component* victim = nullptr;
};

// Fails inside the hook, to show that one component's exception does not keep the others from
// being told.
class Thrower final : public Component {
public:
    void onBecameInvisible() override { throw std::runtime_error("boom"); }
};

struct RendererVisibilityTest : RenderFixture {
    // Two orthographic cameras side by side, 20 units apart; each sees
    // y in [-5, 5] and about as much either side of its x.
    Camera& left() {
        // Both cameras are made on the first call and reused later, so right_ is null until left()
        // has been called.
        if (!left_) {
            left_ = &camera("Left", 0);
            right_ = &camera("Right", 1);
            // The right view covers about x 15 to 25 and the left one about -5 to 5, so no point
            // is seen by both.
            right_->transform().setPosition({20, 0, 0});
        }
        return *left_;
    }
    // A renderer without bounds: it is seen where its object stands.
    InvisibleCounter& watched(Vector3 at, bool throwerFirst = false) {
        left();
        MeshRenderer& r = renderer("Watched", 0);
        r.transform().setPosition(at);
        object_ = &r.gameObject();
        // Added ahead of the counter, so that an exception ending the round of calls would leave
        // the counter at 0.
        if (throwerFirst) object_->addComponent<Thrower>();
        return object_->addComponent<InvisibleCounter>();
    }
    void moveTo(Vector3 at) { object_->transform().setPosition(at); }
    // None of these are owned; the engine holds the objects. object_ is the one watched() made
    // last, and moveTo() acts on that.
    Camera* left_ = nullptr;
    Camera* right_ = nullptr;
    GameObject* object_ = nullptr;
};

TEST_F(RendererVisibilityTest, LeavingOneCameraForAnotherTellsNothing) {
    auto& counter = watched({0, 0, 0});
    step();
    EXPECT_TRUE(object_->getComponent<MeshRenderer>()->isVisible());
    // Goes from the centre of one view to the centre of the other between two frames, so no frame
    // finds it out of both.
    moveTo({20, 0, 0});
    step();
    step();
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(object_->getComponent<MeshRenderer>()->isVisible());
}

TEST_F(RendererVisibilityTest, LeavingEveryViewTellsOnceAndAgainAfterComingBack) {
    auto& counter = watched({0, 0, 0});
    step();
    moveTo({0, 100, 0});
    step();
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(object_->getComponent<MeshRenderer>()->isVisible());
    step();
    step();
    EXPECT_EQ(counter.count, 1) << "told once, not every frame it stays out";
    // Coming back into either view, here the right one, makes the renderer ready to be told again.
    // The return itself tells nothing, and the next departure brings the count to 2.
    moveTo({20, 0, 0});
    step();
    EXPECT_EQ(counter.count, 1);
    moveTo({20, -100, 0});
    step();
    EXPECT_EQ(counter.count, 2);
}

TEST_F(RendererVisibilityTest, NeverSeenTellsNothing) {
    // At y 100 from the start, far above the upper edge at 5, so it has no view to leave.
    auto& counter = watched({0, 100, 0});
    step();
    step();
    EXPECT_EQ(counter.count, 0);
}

TEST_F(RendererVisibilityTest, SwitchedOffOrDestroyedRendererTellsNothing) {
    struct Case {
        const char* name;
        void (*off)(GameObject&);
    };
    const Case cases[] = {
        {"destroyed", [](GameObject& go) { destroy(*go.getComponent<MeshRenderer>()); }},
        {"disabled", [](GameObject& go) { go.getComponent<MeshRenderer>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& counter = watched({0, 0, 0});
        step();
        c.off(*object_);
        // Lets the deferred destroy take effect before the object is moved out of view.
        step();
        moveTo({0, 100, 0});
        step();
        EXPECT_EQ(counter.count, 0);
        // Clears this case's object away so that the next one starts with the cameras alone.
        destroyImmediate(*object_);
    }
}

TEST_F(RendererVisibilityTest, CameraThatDoesNotDrawTheLayerDoesNotSeeIt) {
    left();
    right_->cullingMask = ~(1 << 3);
    MeshRenderer& r = renderer("OnLayer3", 3);
    // The centre of the right view, so only the culling mask can hide the renderer.
    r.transform().setPosition({20, 0, 0});
    EXPECT_FALSE(RendererVisibility::inView(r, *right_));
    r.gameObject().setLayer(0);
    EXPECT_TRUE(RendererVisibility::inView(r, *right_));
}

TEST_F(RendererVisibilityTest, SpriteBoundsReachIntoTheView) {
    left();
    GameObject& go = GameObject::create("Wide");
    auto& r = go.addComponent<SpriteRenderer>();
    r.sprite = std::make_shared<Sprite>();
    // A square from -2 to 2 built of two triangles. At y 6 it spans 4 to 8 and crosses the upper
    // edge at 5; at y 7.5 it spans 5.5 to 9.5 and is wholly outside.
    r.sprite->setPolygon({{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 2, 3, 0}});
    // Its centre is one unit above the view's top edge; its lower half is inside.
    go.transform().setPosition({0, 6, 0});
    EXPECT_TRUE(RendererVisibility::inView(r, *left_));
    go.transform().setPosition({0, 7.5f, 0});
    EXPECT_FALSE(RendererVisibility::inView(r, *left_));
}

TEST_F(RendererVisibilityTest, AThrowingHookIsLoggedAndTheOthersAreStillTold) {
    auto& counter = watched({0, 0, 0}, true);
    step();
    moveTo({0, 100, 0});
    step();
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(log.contains("Exception in onBecameInvisible of Thrower"));
}

TEST_F(RendererVisibilityTest, AHookDestroyingASiblingAtOnceLeavesItUntold) {
    auto& first = watched({0, 0, 0});
    // Sits between the two counters, so the victim is destroyed while the hooks are still being
    // called.
    auto& destroyer = object_->addComponent<SiblingDestroyer>();
    auto& victim = object_->addComponent<InvisibleCounter>();
    destroyer.victim = &victim;
    step();
    moveTo({0, 100, 0});
    step();
    EXPECT_EQ(first.count, 1);
    // The victim reference is dead by now, so the components are counted instead of reading its
    // count.
    EXPECT_EQ(object_->getComponents<InvisibleCounter>().size(), 1u) << "the victim is gone";
}

} // namespace
} // namespace zq
