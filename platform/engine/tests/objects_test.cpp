/*
 * Checks how objects, components and transforms behave when they are referenced, searched, copied,
 * moved and destroyed. The fixture tests build small trees in an engine and read them back through
 * component searches, paths or a Ref. In a copy, references into the copied tree are redirected to
 * the new objects before the first callback of the copies runs. The last tests need no engine and
 * compare rotations and a matrix inverse with results reached another way.
 */
#include "test_support.h"

#include "platform/engine/object_remap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;
using ::testing::ElementsAre;

namespace {

struct Objects : EngineFixture, ::testing::Test {};

struct Health : Component {
    int hp = 10;
    std::vector<int> history;
};

TEST_F(Objects, RefsReadAsNullOnceTheObjectOrComponentIsDestroyed) {
    auto& go = GameObject::create("hero");
    auto& hp = go.addComponent<Health>();
    Ref<GameObject> obj(go);
    Ref<Health> comp(hp);
    // A Ref to a component converts to a Ref of its base type and follows the same component, so
    // both turn null together. The object's Ref is untouched until the object itself goes.
    Ref<Component> base = comp;
    EXPECT_EQ(obj.get(), &go);
    EXPECT_EQ(comp->hp, 10);
    destroyImmediate(hp);
    EXPECT_FALSE(comp);
    EXPECT_EQ(base, nullptr);
    EXPECT_TRUE(obj);
    destroyImmediate(go);
    EXPECT_FALSE(obj);
}

TEST_F(Objects, RefsReadAsNullInsideTheCallbackThatDestroyedTheirObject) {
    bool nullInside = false;
    auto& go = GameObject::create("doomed");
    auto& r = go.addComponent<Recorder>(&j, "r");
    Ref<Recorder> ref(r);
    r.onCall = [&](Recorder& self, const std::string& what) {
        if (what != "update") return;
        destroyImmediate(self.gameObject());
        // The ref must read null already here, although the callback of the destroyed recorder is
        // still on the call stack.
        nullInside = !ref;
    };
    engine.step(0.1);
    EXPECT_TRUE(nullInside);
    EXPECT_EQ(GameObject::find("doomed"), nullptr);
}

TEST_F(Objects, DeferredDestroyKeepsRefsValidUntilTheFramesEnd) {
    auto& go = GameObject::create("later");
    Ref<GameObject> ref(go);
    destroy(go);
    EXPECT_TRUE(ref);
    engine.step(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Objects, GetComponentsOnSelfChildrenAndParents) {
    auto& root = GameObject::create("root");
    auto& mid = GameObject::create("mid", &root.transform());
    auto& leaf = GameObject::create("leaf", &mid.transform());
    auto& leafHp = leaf.addComponent<Health>();
    auto& rootHp = root.addComponent<Health>();
    EXPECT_EQ(root.getComponent<Health>(), &rootHp);
    EXPECT_EQ(mid.getComponent<Health>(), nullptr);
    // Both searches begin at the object itself, one going down and the other up. The object mid
    // has no Health, so down finds leaf's and up finds root's, while leaf's upward search stops at
    // its own.
    EXPECT_EQ(mid.getComponentInChildren<Health>(), &leafHp);
    EXPECT_EQ(mid.getComponentInParent<Health>(), &rootHp);
    EXPECT_EQ(leaf.getComponentInParent<Health>(), &leafHp);
    EXPECT_EQ(root.getComponentsInChildren<Health>().size(), 2u);
    // This also makes leaf inactive in the hierarchy, so the plain search from root finds only
    // root's own Health. Passing true takes the inactive ones in again.
    mid.setActive(false);
    EXPECT_EQ(root.getComponentsInChildren<Health>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Health>(true).size(), 2u);
    EXPECT_EQ(mid.getComponentInChildren<Health>(true), &leafHp);
    EXPECT_NE(root.getComponent<Transform>(), nullptr);
}

struct Counter : Component {
    int count = 0;
    std::string label = "x";
    void update() override { ++count; }
};

// Walks and Talks do not derive from Component. A cast to them has to go sideways through the
// complete object and may end at another address than the Component pointer.
struct Walks {
    virtual ~Walks() = default;
    int steps = 1;
};
struct Talks {
    virtual ~Talks() = default;
    int words = 2;
};
struct Creature : Component, Walks {};
struct Parrot final : Creature, Talks {};
struct Rock : Component {};

// Components answer casts from their type's table once asked: every answer,
// first or kept, is dynamic_cast's, for components made every way.
TEST_F(Objects, ComponentCastsAnswerAsDynamicCastDoes) {
    auto& go = GameObject::create("zoo");
    // Parrot is made here in two ways, by its type and as a finished shared_ptr. The copies made
    // by instantiate join the list below as a third.
    std::vector<Component*> made{&go.addComponent<Parrot>(), &go.addComponent<Creature>(),
                                 &go.addComponent<Rock>(), &go.transform(),
                                 &go.addComponent(std::make_shared<Parrot>())};
    GameObject& copy = instantiate(go);
    for (std::size_t i = 0; i < copy.componentCount(); ++i) made.push_back(&copy.componentAt(i));
    // The second round repeats the same questions, so that answers kept from the first are checked
    // too.
    for (int round = 0; round < 2; ++round)
        for (Component* c : made) {
            const std::string what = std::string(c->typeName()) + " round " + std::to_string(round);
            EXPECT_EQ(c->as<Component>(), c) << what;
            EXPECT_EQ(c->as<Creature>(), dynamic_cast<Creature*>(c)) << what;
            EXPECT_EQ(c->as<Parrot>(), dynamic_cast<Parrot*>(c)) << what;
            EXPECT_EQ(c->as<Rock>(), dynamic_cast<Rock*>(c)) << what;
            EXPECT_EQ(c->as<Transform>(), dynamic_cast<Transform*>(c)) << what;
            EXPECT_EQ(c->as<Walks>(), dynamic_cast<Walks*>(c)) << what;
            EXPECT_EQ(c->as<Talks>(), dynamic_cast<Talks*>(c)) << what;
            // Reading the member shows that the pointer really leads to the Talks part and is not
            // merely non-null.
            if (auto* t = c->as<Talks>()) {
                EXPECT_EQ(t->words, 2) << what;
            }
        }
    // The static casts go from Component down to Parrot and up to Talks, which gives the expected
    // address without using the lookup under test.
    EXPECT_EQ(go.getComponent<Talks>(), static_cast<Talks*>(static_cast<Parrot*>(made[0])));
    // Three have Walks: the two Parrots and the Creature they derive from.
    EXPECT_EQ(go.getComponents<Walks>().size(), 3u);
    EXPECT_EQ(copy.getComponents<Talks>().size(), 1u) << "the one made elsewhere has no copy";
    // This is the Parrot made by type; the one handed over as a shared_ptr remains and is the one
    // still counted.
    destroyImmediate(*made[0]);
    EXPECT_EQ(go.getComponents<Talks>().size(), 1u) << "a destroyed component is not found";
}

TEST_F(Objects, InstantiateMakesAnIndependentDeepCopyNamedClone) {
    auto tmpl = GameObject::createTemplate("Enemy");
    tmpl->setTag("Foe");
    tmpl->setLayer(5);
    auto& c = tmpl->addComponent<Counter>();
    c.label = "template";
    auto& child = GameObject::create("weapon", &tmpl->transform());
    child.addComponent<Health>().hp = 3;
    child.transform().setLocalPosition({1, 2, 3});
    auto& hidden = GameObject::create("hidden", &tmpl->transform());
    hidden.setActive(false);
    EXPECT_TRUE(tmpl->isTemplate());
    EXPECT_FALSE(tmpl->activeInHierarchy());

    auto& a = instantiate(*tmpl);
    auto& b = instantiate(*tmpl);
    EXPECT_EQ(a.name(), "Enemy(Clone)");
    EXPECT_EQ(a.transform().getChild(0).gameObject().name(), "weapon");
    EXPECT_EQ(a.tag(), "Foe");
    EXPECT_EQ(a.layer(), 5);
    EXPECT_EQ(a.scene(), &engine.scenes().activeScene());
    // The hidden object's own inactive flag is copied, and find reaches it all the same.
    EXPECT_FALSE(a.transform().find("hidden")->gameObject().activeSelf());
    EXPECT_EQ(a.getComponent<Counter>()->label, "template");
    EXPECT_EQ(a.transform().find("weapon")->localPosition(), (Vector3{1, 2, 3}));

    // Changes made in copy a, at its root and in its child, must reach neither the template nor
    // copy b.
    a.getComponent<Counter>()->label = "changed";
    a.transform().find("weapon")->gameObject().getComponent<Health>()->hp = 99;
    EXPECT_EQ(c.label, "template");
    EXPECT_EQ(child.getComponent<Health>()->hp, 3);
    EXPECT_EQ(b.transform().find("weapon")->gameObject().getComponent<Health>()->hp, 3);

    engine.step(0.1);
    EXPECT_EQ(a.getComponent<Counter>()->count, 1);
    EXPECT_EQ(c.count, 0); // templates never run

    // A live object can be copied as well as a template. The suffix is added to the name it has
    // now, and the second argument becomes the parent.
    auto& grand = instantiate(a, &b.transform());
    EXPECT_EQ(grand.name(), "Enemy(Clone)(Clone)");
    EXPECT_EQ(grand.transform().parent(), &b.transform());
}

// The unique_ptr member makes this type impossible to copy, and it brings no clone of its own.
struct NoCopy : Component {
    std::unique_ptr<int> resource = std::make_unique<int>(1);
};
struct CustomCopy : Component {
    std::unique_ptr<int> resource = std::make_unique<int>(7);
    // Makes a fresh component and copies the number rather than the pointer, so original and copy
    // each own their int.
    std::shared_ptr<Component> clone() const override {
        auto c = std::make_shared<CustomCopy>();
        *c->resource = *resource;
        return c;
    }
};

TEST_F(Objects, ComponentsThatCannotBeCopiedAreLeftOutWithAWarning) {
    auto tmpl = GameObject::createTemplate("T");
    tmpl->addComponent<NoCopy>();
    *tmpl->addComponent<CustomCopy>().resource = 42;
    auto& copy = instantiate(*tmpl);
    EXPECT_EQ(copy.getComponent<NoCopy>(), nullptr);
    ASSERT_NE(copy.getComponent<CustomCopy>(), nullptr);
    // A fresh CustomCopy starts with 7, so 42 proves that clone carried the value over.
    EXPECT_EQ(*copy.getComponent<CustomCopy>()->resource, 42);
    EXPECT_THAT(log.texts(LogLevel::Warning),
                ElementsAre("NoCopy on \"T\" cannot be copied; the copy goes without it"));
}

struct Linked : Component {
    Ref<GameObject> object;
    Ref<Health> health;
    Ref<Transform> place;
    Ref<GameObject> seenInAwake;
    // Keeps what object pointed to at this moment, which shows whether the remapping had been done
    // before awake.
    void awake() override { seenInAwake = object; }
    // Each Ref is offered to the map. One whose target was copied along is redirected to the copy;
    // one that points outside the tree keeps its target.
    void remapReferences(const ObjectRemap& copies) override {
        copies.apply(object);
        copies.apply(health);
        copies.apply(place);
    }
};

TEST_F(Objects, ReferencesInsideTheCopiedTreeFollowTheCopyOthersStay) {
    auto& outside = GameObject::create("outside");
    auto tmpl = GameObject::createTemplate("T");
    auto& weapon = GameObject::create("weapon", &tmpl->transform());
    auto& hp = weapon.addComponent<Health>();
    auto& link = tmpl->addComponent<Linked>();
    link.object = Ref<GameObject>(weapon);
    link.health = Ref<Health>(hp);
    // This target lies outside the template's tree, so the copy must go on pointing to the same
    // transform.
    link.place = Ref<Transform>(outside.transform());
    // This link runs from the child up to the root, so the map must know the whole tree before any
    // reference is redirected.
    auto& back = weapon.addComponent<Linked>();
    back.object = Ref<GameObject>(*tmpl);

    auto& copy = instantiate(*tmpl);
    GameObject& copyWeapon = copy.transform().find("weapon")->gameObject();
    auto* l = copy.getComponent<Linked>();
    EXPECT_EQ(l->object.get(), &copyWeapon);
    EXPECT_EQ(l->health.get(), copyWeapon.getComponent<Health>());
    EXPECT_EQ(l->place.get(), &outside.transform());
    // Remapped before the copies' first callback.
    EXPECT_EQ(l->seenInAwake.get(), &copyWeapon);
    EXPECT_EQ(copyWeapon.getComponent<Linked>()->object.get(), &copy);
    // The template's own references are untouched.
    EXPECT_EQ(link.object.get(), &weapon);
    EXPECT_EQ(back.object.get(), tmpl.get());
}

TEST_F(Objects, InstantiatedComponentsRunTheirCreationWork) {
    auto tmpl = GameObject::createTemplate("T");
    tmpl->addComponent<Recorder>(&j, "r");
    // A component added to a template runs neither awake nor onEnable; only its copies do.
    EXPECT_TRUE(j.empty());
    instantiate(*tmpl);
    EXPECT_THAT(j, ElementsAre("r.awake", "r.onEnable"));
}

TEST_F(Objects, TransformFindByNameAndPathIncludesInactiveChildren) {
    auto& root = GameObject::create("main");
    auto& ui = GameObject::create("ui_root", &root.transform());
    auto& panel = GameObject::create("panel", &ui.transform());
    auto& button = GameObject::create("button", &panel.transform());
    GameObject::create("pool", &root.transform());
    panel.setActive(false);
    // A path starts at the direct children and names each level. So "panel" alone finds nothing
    // from main, although "ui_root/panel" does, and an empty part, as in "ui_root//panel" or
    // "ui_root/", matches no child.
    struct Case {
        const char* path;
        const GameObject* expect;
    } cases[] = {
        {"ui_root", &ui},
        {"ui_root/panel", &panel},
        {"ui_root/panel/button", &button},
        {"panel", nullptr},
        {"ui_root/missing", nullptr},
        {"", nullptr},
        {"ui_root//panel", nullptr},
        {"ui_root/", nullptr},
    };
    for (auto c : cases) {
        Transform* t = root.transform().find(c.path);
        EXPECT_EQ(t ? &t->gameObject() : nullptr, c.expect) << c.path;
    }
}

TEST_F(Objects, GlobalFindSeesActiveObjectsOfLoadedScenes) {
    auto& root = GameObject::create("main");
    auto& ui = GameObject::create("ui_root", &root.transform());
    auto& panel = GameObject::create("panel", &ui.transform());
    auto& off = GameObject::create("off", &ui.transform());
    off.setActive(false);
    auto& other = engine.scenes().createScene("other");
    engine.scenes().setActiveScene(other);
    auto& far = GameObject::create("far");
    // Without a leading slash the path may begin at any depth, so "panel" is found directly. With
    // one it must begin at a root: "/ui_root" fails because ui_root lies under main. Objects of
    // both scenes are found, whichever is the active one.
    struct Case {
        const char* path;
        const GameObject* expect;
    } cases[] = {
        {"main", &root},
        {"panel", &panel},
        {"ui_root/panel", &panel},
        {"main/ui_root/panel", &panel},
        {"/main/ui_root", &ui},
        {"/ui_root", nullptr},
        {"off", nullptr},
        {"ui_root/off", nullptr},
        {"far", &far},
        {"nothing", nullptr},
    };
    for (auto c : cases) EXPECT_EQ(GameObject::find(c.path), c.expect) << c.path;
}

TEST_F(Objects, SiblingOrderCanBeReadAndChanged) {
    auto& root = GameObject::create("root");
    auto& a = GameObject::create("a", &root.transform());
    auto& b = GameObject::create("b", &root.transform());
    auto& c = GameObject::create("c", &root.transform());
    EXPECT_EQ(b.transform().siblingIndex(), 1);
    c.transform().setAsFirstSibling();
    EXPECT_EQ(root.transform().getChild(0).gameObject().name(), "c");
    // An index past the end means the last place. The order is c, a, b before this call and c, b,
    // a after it.
    a.transform().setSiblingIndex(10);
    EXPECT_EQ(root.transform().getChild(2).gameObject().name(), "a");
    EXPECT_EQ(root.transform().childCount(), 3u);
}

TEST_F(Objects, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    auto& parent = GameObject::create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    for (bool stays : {true, false}) {
        auto& child = GameObject::create(stays ? "stays" : "moves");
        child.transform().setPosition({1, 2, 3});
        child.transform().setParent(&parent.transform(), stays);
        if (stays) {
            // Keeping the world pose means that the local values were recalculated: under a parent
            // scaled by 2, a world scale of 1 needs a local scale of 0.5.
            EXPECT_TRUE(math::approx(child.transform().position(), {1, 2, 3}));
            EXPECT_TRUE(math::approx(child.transform().rotation(), Quaternion::identity()));
            EXPECT_TRUE(math::approx(child.transform().lossyScale(), {1, 1, 1}));
        } else {
            // Here the local values stay and the world pose changes: {1, 2, 3} is scaled to {2, 4,
            // 6}, turned to {6, 4, -2} and moved to {16, 4, -2}.
            EXPECT_EQ(child.transform().localPosition(), (Vector3{1, 2, 3}));
            // Rotated 90 degrees about Y (x -> -z), scaled by 2, moved by 10.
            EXPECT_TRUE(math::approx(child.transform().position(), {10 + 2 * 3, 4, -2 * 1}));
        }
        EXPECT_EQ(child.transform().parent(), &parent.transform());
    }
    // Both children have left the scene's list of roots, so only the parent remains in it.
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 1u);
}

TEST_F(Objects, SetParentRefusesCycles) {
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b", &a.transform());
    a.transform().setParent(&b.transform());
    // The object b already lies under a, so the move would close a loop. The call logs one error
    // and leaves a as a root.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(Objects, ReparentingUnderAnInactiveObjectDisablesTheComponents) {
    auto& off = GameObject::create("off");
    off.setActive(false);
    auto& go = GameObject::create("go");
    go.addComponent<Recorder>(&j, "r");
    go.transform().setParent(&off.transform());
    go.transform().setParent(nullptr);
    // Leaving the inactive parent enables the component again at once, but awake is not repeated.
    EXPECT_THAT(j, ElementsAre("r.awake", "r.onEnable", "r.onDisable", "r.onEnable"));
}

TEST(EulerOrder, RotationAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 in;
    } cases[] = {
        {{90, 0, 0}, {0, 1, 0}},   {{0, 90, 0}, {1, 0, 0}},    {{0, 0, 90}, {1, 0, 0}},
        {{30, 45, 60}, {1, 2, 3}}, {{-20, 170, 5}, {0, 0, 1}},
    };
    for (auto c : cases) {
        Quaternion q = Quaternion::euler(c.euler);
        // The innermost product acts first, so the vector is turned about z, then x, then y by
        // three separate single-axis rotations.
        Vector3 expected = Quaternion::angleAxis(c.euler.y, Vector3::up()) *
                           (Quaternion::angleAxis(c.euler.x, Vector3::right()) *
                            (Quaternion::angleAxis(c.euler.z, Vector3::forward()) * c.in));
        EXPECT_TRUE(math::approx(q * c.in, expected)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // Concrete: z 90 turns x into y, then x 90 turns y into z.
    EXPECT_TRUE(math::approx(Quaternion::euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1}));
}

TEST(EulerOrder, AnglesReadBackInTheSameOrder) {
    Vector3 cases[] = {{10, 20, 30}, {0, 0, 0}, {80, 200, 300}, {350, 10, 90}, {45, 0, 0}};
    for (auto e : cases) {
        Vector3 back = Quaternion::euler(e).eulerAngles();
        EXPECT_TRUE(math::approx(Quaternion::euler(back), Quaternion::euler(e)));
        // Each x here is within 90 degrees of level, 350 standing for -10, which is clear of the
        // gimbal lock. The angles themselves must therefore return, not just an equal rotation,
        // though within a wider tolerance.
        EXPECT_TRUE(math::approx(back, e, 1e-2f))
            << e.x << "," << e.y << "," << e.z << " -> " << back.x << "," << back.y << "," << back.z;
    }
    // At the gimbal lock the rotation survives even though the angles cannot.
    Quaternion lock = Quaternion::euler(90, 30, 40);
    // With x at 90 the turns about y and z share one axis, so 30 and 40 cannot be told apart and
    // only the rotations are compared.
    EXPECT_TRUE(math::approx(Quaternion::euler(lock.eulerAngles()), lock));
}

TEST(Matrix, InverseUndoesTrs) {
    Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {2, 3, 4});
    Vector3 p{5, -6, 7};
    // The scale differs on each axis, so an inverse that merely transposed the rotation part would
    // not bring p back.
    EXPECT_TRUE(math::approx(m.inverse().multiplyPoint(m.multiplyPoint(p)), p));
}

} // namespace
