/*
 * Checks the changed flag of transforms and the uniqueness of instance ids. One table of setters
 * is run against a parent, with its child and an unrelated object watching how far each mark
 * spreads. Each test owns a local engine fixture, declared first so that objects can be created in
 * it.
 */
#include "platform/engine/tests/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace zq::test {
namespace {

TEST(TransformChanged, EveryPoseSetMarksTheTransformAndItsDescendants) {
    EngineFixture f;
    GameObject& root = GameObject::create("root");
    GameObject& child = GameObject::create("child", &root.transform());
    GameObject& other = GameObject::create("other");
    Transform& r = root.transform();
    Transform& c = child.transform();
    EXPECT_TRUE(r.hasChanged()) << "from the start";
    // The functions capture by reference and run in order on the same parent, so each starts from
    // the pose the last one left.
    const std::pair<const char*, std::function<void()>> sets[] = {
        {"local position", [&] { r.setLocalPosition({1, 0, 0}); }},
        {"local rotation", [&] { r.setLocalRotation(Quaternion::identity()); }},
        {"local angles", [&] { r.setLocalEulerAngles({0, 90, 0}); }},
        {"local scale", [&] { r.setLocalScale({2, 2, 2}); }},
        {"position", [&] { r.setPosition({0, 0, 0}); }},
        {"rotation", [&] { r.setRotation(Quaternion::identity()); }},
        {"translate", [&] { r.translate({0, 1, 0}); }},
    };
    for (const auto& [what, set] : sets) {
        SCOPED_TRACE(what);
        // The flag stays up until cleared, so without this reset one setter's mark would hide the
        // failure of the next.
        r.setHasChanged(false);
        c.setHasChanged(false);
        other.transform().setHasChanged(false);
        set();
        EXPECT_TRUE(r.hasChanged());
        EXPECT_TRUE(c.hasChanged());
        EXPECT_FALSE(other.transform().hasChanged());
    }
    c.setHasChanged(false);
    r.setHasChanged(false);
    c.setLocalPosition({0, 1, 0});
    EXPECT_FALSE(r.hasChanged()) << "a child's change leaves the parent";
    c.setHasChanged(false);
    // Reparenting keeps the child's world pose by default, yet still marks it.
    c.setParent(&other.transform());
    EXPECT_TRUE(c.hasChanged());
}

TEST(InstanceIds, EachComponentAndEachCopyHasItsOwn) {
    EngineFixture f;
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    EXPECT_NE(a.transform().instanceId(), 0);
    EXPECT_NE(a.transform().instanceId(), b.transform().instanceId());
    GameObject& copy = instantiate(a);
    EXPECT_NE(copy.transform().instanceId(), a.transform().instanceId());
}

} // namespace
} // namespace zq::test
