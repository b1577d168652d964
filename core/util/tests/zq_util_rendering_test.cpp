#include "core/util/zq_util.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/lod_group.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqUtilRendering, SetLODGroupIndexForcesTheObjectsGroup) {
    Engine engine;
    GameObject& tree = GameObject::create("tree");
    auto& lod = tree.addComponent<LODGroup>();
    lod.lodCount = 3;
    ZqUtil::SetLODGroupIndex(&tree.transform(), 2);
    EXPECT_EQ(lod.forcedLod(), 2);
    ZqUtil::SetLODGroupIndex(&tree.transform(), -1);
    EXPECT_EQ(lod.forcedLod(), -1) << "back to distance";
    ZqUtil::SetLODGroupIndex(&GameObject::create("bare").transform(), 1); // nothing
    ZqUtil::SetLODGroupIndex(nullptr, 1);
}

} // namespace
} // namespace zq
