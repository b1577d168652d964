/*
 * Checks how instances are gathered into groups, and how groups fill, empty, cull and draw. spawn
 * asks the asset for a group with room and makes an item in it; Return takes the item out again
 * and, for the last one, drops the group and the asset's entry in the manager. An engine step
 * packs the visible items into arrays for drawing, using the culling result of an earlier render
 * phase. The growing arrays and the transform record that groups rely on are tested on their own
 * at the end.
 */
#include "render/instancing/tests/crowd_fixture.h"

#include "render/instancing/instance_group_helper.h"

namespace zq::EasyGPUInstancing::testing {
namespace {

using Groups = CrowdFixture;

TEST_F(Groups, The1023rdInstanceFillsAGroupAndFreedSlotsWaitForLaterGroupsToFill) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    std::vector<std::shared_ptr<VPItem>> items;
    for (int i = 0; i < 1024; ++i) items.push_back(spawn<VPGroup>(*asset));
    ASSERT_EQ(asset->groups.size(), 2u);
    EXPECT_TRUE(asset->groups[0]->IsFull());
    EXPECT_EQ(asset->groups[1]->DataCount(), 1);
    items[5]->Return();
    auto next = spawn<VPGroup>(*asset);
    // The hole in the first group is not used while the second still has room.
    EXPECT_EQ(next->group, asset->groups[1].get());
    while (asset->groups[1]->DataCount() < 1023) items.push_back(spawn<VPGroup>(*asset));
    auto refill = spawn<VPGroup>(*asset);
    // Only once the second group is full does the search come back to the first, whose single free
    // slot this item takes; the next spawn then needs a third group.
    EXPECT_EQ(refill->group, asset->groups[0].get());
    EXPECT_EQ(asset->groups.size(), 2u);
    EXPECT_EQ(static_cast<VPGroup*>(asset->groups[0].get())->CreateItem(at({})), nullptr)
        << "a full group makes no item";
    EXPECT_NE(spawn<VPGroup>(*asset), nullptr);
    EXPECT_EQ(asset->groups.size(), 3u);
}

TEST_F(Groups, CapacityGrowsInStepsTo1023AndNeverShrinks) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation);
    std::vector<std::shared_ptr<BMItem>> items;
    // Each pair is an item count and the capacity expected at it. Capacity grows by 256 when the
    // next item would not fit, so 256 items still fit and 257 need 512; the last step would reach
    // 1024 and is held to 1023.
    const std::pair<int, int> steps[] = {{1, 256}, {256, 256}, {257, 512}, {512, 512},
                                         {513, 768}, {769, 1023}, {1023, 1023}};
    for (auto [count, cap] : steps) {
        while (static_cast<int>(items.size()) < count) items.push_back(spawn<BMGroup>(*asset));
        auto* g = static_cast<BMGroup*>(asset->groups[0].get());
        EXPECT_EQ(g->ArrayLength(), cap) << count;
        EXPECT_EQ(g->localToWorldMatrix.size(), static_cast<std::size_t>(cap));
        for (auto* a : {g->startIndexArray.get(), g->nextStartIndexArray.get(), g->arrayVertexLerp.get()})
            EXPECT_EQ(a->length, cap);
        EXPECT_EQ(g->colorArray->array.size(), static_cast<std::size_t>(cap));
    }
    // Three items are kept because returning the last one would drop the group itself.
    while (items.size() > 3) {
        items.back()->Return();
        items.pop_back();
    }
    EXPECT_EQ(asset->groups[0]->ArrayLength(), 1023);
}

TEST_F(Groups, RemovingTheMiddleItemMovesTheLastIntoItsPlace) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto a = spawn<VPGroup>(*asset, {0, 0, 10});
    auto b = spawn<VPGroup>(*asset, {1, 0, 10});
    auto c = spawn<VPGroup>(*asset, {2, 0, 10});
    auto* g = static_cast<VPGroup*>(asset->groups[0].get());
    c->locomotionData->cullingIsDirty = false;
    // Removal moves the last item, c, from slot 2 to slot 1 and updates its culling index. Its
    // sphere slot has changed, so it is marked dirty, and the vacated sphere 2 is parked far away.
    b->Return();
    EXPECT_EQ(g->renderItems[1], c);
    EXPECT_EQ(c->CullingIdx(), 1);
    EXPECT_TRUE(c->locomotionData->cullingIsDirty);
    EXPECT_FLOAT_EQ(g->boundingSpheres[2].position.x, -99999.f);
    EXPECT_FLOAT_EQ(g->boundingSpheres[2].position.y, -99999.f);
    EXPECT_FLOAT_EQ(g->boundingSpheres[2].position.z, -99999.f);
    EXPECT_EQ(g->cullingGroup->boundingSphereCount(), 2);
    EXPECT_FALSE(b->isValid);
    EXPECT_EQ(b->group, nullptr);
    EXPECT_EQ(b->CullingIdx(), -1);
    log.clear();
    b->Return(); // a second return does nothing
    EXPECT_EQ(g->DataCount(), 2);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    // b has index -1 by now and is passed over without a log entry, while the stranger claims slot
    // 0, which holds another item, and is refused with the one error.
    g->RemoveItem(b.get());
    auto stranger = VPItem::Create(at({}));
    stranger->group = g;
    stranger->setCullingIdx(0);
    g->RemoveItem(stranger.get());
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Remove item error -> idx : 0 , total count : 2"});
    EXPECT_EQ(g->DataCount(), 2);
}

TEST_F(Groups, TheLastRemovalDropsTheGroupAndTheAssetLeavesTheManager) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    auto a = spawn<VPGroup>(*asset);
    RendererManager* m = RendererManager::Instance();
    EXPECT_EQ(m->rendererAssetDic.count, 1);
    // A weak pointer, so that the test itself does not keep the group alive.
    std::weak_ptr<IRendererGroup> group = asset->groups[0];
    a->Return();
    EXPECT_TRUE(asset->groups.empty());
    EXPECT_TRUE(group.expired());
    EXPECT_EQ(m->rendererAssetDic.count, 0);
    EXPECT_TRUE(asset->inited);
    EXPECT_TRUE(asset->clipDic.has_value());
    EXPECT_EQ(RendererManager::Instance(), m);
    auto again = spawn<VPGroup>(*asset);
    EXPECT_EQ(m->rendererAssetDic.count, 1);
}

TEST_F(Groups, AVariantOfTheWrongBakeTypeGetsNoGroupAndTheMadeGroupStays) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation);
    // The group is made by the asset's bake type, not by the requested variant, and the mismatch
    // shows only afterwards. The caller gets null and the empty bone matrix group stays in the
    // list.
    EXPECT_EQ(asset->GetUnfullGroup<VPGroup>(), nullptr);
    ASSERT_EQ(asset->groups.size(), 1u);
    EXPECT_EQ(asset->groups[0]->DataCount(), 0);
    EXPECT_NE(dynamic_cast<BMGroup*>(asset->groups[0].get()), nullptr);
}

TEST_F(Groups, ClipNamesDifferingOnlyInCaseRefuseTheGroup) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation, {{"Run"}, {"idle"}, {"run"}});
    // SetTrigger finds clips without regard to case, so Run and run could not be told apart. The
    // refusal comes before a manager is created.
    EXPECT_EQ(asset->GetUnfullGroup<VPGroup>(), nullptr);
    EXPECT_TRUE(asset->groups.empty());
    EXPECT_EQ(RendererManager::TryInstance(), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "Create instance group failed: clip names \"Run\" and \"run\" of soldier differ only in case."});
}

TEST_F(Groups, GroupsCullPackAndDrawOnlyTheVisible) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation);
    asset->openShadow = true;
    auto a = spawn<VPGroup>(*asset, {0, 0, 10});
    auto hidden = spawn<VPGroup>(*asset, {100, 0, 10});
    auto c = spawn<VPGroup>(*asset, {1, 1, 10});
    a->blendColor = {1, 0, 0, 1};
    c->blendColor = {0, 0, 1, 0.5f};
    a->Play("run");
    c->Play("idle", 0.5f);
    engine.step(0.1); // the first culling pass runs in this frame's render phase
    engine.step(0.1);
    EXPECT_FALSE(a->isCulled);
    EXPECT_TRUE(hidden->isCulled);
    auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->count, 2);
    EXPECT_EQ(d[0]->meshName, "soldier mesh");
    EXPECT_EQ(d[0]->subMesh, 0);
    EXPECT_TRUE(d[0]->castShadows);
    EXPECT_FALSE(d[0]->receiveShadows);
    EXPECT_EQ(d[0]->layer, 0);
    // Visible items are packed without gaps: c sits in slot 2 of the group but is entry 1 of the
    // draw.
    EXPECT_FLOAT_EQ(d[0]->matrices[1].translation().x, 1);
    const auto* color = d[0]->vectorArray("_BlendColor");
    ASSERT_NE(color, nullptr);
    EXPECT_FLOAT_EQ((*color)[0].x, 1);
    EXPECT_FLOAT_EQ((*color)[1].w, 0.5f);
    for (const char* key : {"_Vertical_0", "_Vertical_1", "_SampleLerp"}) {
        ASSERT_NE(d[0]->floatArray(key), nullptr) << key;
        EXPECT_EQ(d[0]->floatArray(key)->size(), 256u);
    }
    EXPECT_FLOAT_EQ((*d[0]->floatArray("_Vertical_0"))[1], c->uv_vertical_0);
    EXPECT_EQ(asset->groups[0]->Description(), "size=256,data=3,visible=2");
    // A sphere moved out of view reads visible until the next render phase.
    a->locomotionData->UpdatePosition({100, 0, 10});
    engine.step(0.1);
    EXPECT_EQ(draws()[0]->count, 2);
    engine.step(0.1);
    EXPECT_EQ(draws()[0]->count, 1);
}

TEST_F(Groups, PausedItemsKeepTheirValuesAndAreStillDrawn) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation);
    auto a = spawn<BMGroup>(*asset);
    a->Play("run");
    engine.step(0.25);
    // The first culling result is ready after one render phase, so the item has been seen as
    // visible before it is paused.
    engine.step(0.25);
    a->isPause = true;
    const float start = a->startIndex, timer = a->mainTimer;
    engine.step(0.25);
    EXPECT_FLOAT_EQ(a->mainTimer, timer);
    EXPECT_FLOAT_EQ(a->startIndex, start);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_FLOAT_EQ((*draws()[0]->floatArray("_StartIndex"))[0], start);
}

TEST_F(Groups, ArraysAndTheHelperKeepTheirBounds) {
    GroupFloatArray f;
    f.setArrayKey("_X");
    f.setInitCapacity(4);
    f.set(3, 2.f);
    // Index 4 is just past a capacity of 4: the write is dropped and the read gives 0.
    f.set(4, 9.f);
    EXPECT_FLOAT_EQ(f.get(3), 2.f);
    EXPECT_FLOAT_EQ(f.get(4), 0.f);
    f.OnCapacityIncreased(8);
    EXPECT_FLOAT_EQ(f.get(3), 2.f);
    EXPECT_EQ(f.length, 8);
    f.Dispose();
    EXPECT_EQ(f.key, "");
    EXPECT_EQ(f.length, 0);
    EXPECT_FLOAT_EQ(f.get(3), 0.f);
    // After Dispose the length is 0, so a write to index 1 is out of range and is dropped.
    f.set(1, 1.f);
    EXPECT_FLOAT_EQ(f.get(1), 0.f);
    GroupVec4Array v;
    v.setInitCapacity(1);
    EXPECT_FLOAT_EQ(v.get(5).x, 0.f);
    std::vector<int> from{1, 2}, to{9};
    InstanceGroupHelper::CopyList(&from, &to);
    EXPECT_EQ(to, from);
    InstanceGroupHelper::CopyList<int>(nullptr, &to);
    EXPECT_EQ(to, from);
    InstanceGroupHelper::ResizeArray(to, 4);
    EXPECT_EQ(to, (std::vector<int>{1, 2, 0, 0}));
    RendererAsset none;
    none.bakeType = static_cast<BakeType>(7);
    EXPECT_EQ(InstanceGroupHelper::CreateGroup(&none), nullptr);
    EXPECT_EQ(InstanceGroupHelper::CreateGroup(nullptr), nullptr);
}

TEST_F(Groups, LocomotionRecordsTheTransform) {
    Locomotion l;
    EXPECT_TRUE(l.cullingIsDirty);
    EXPECT_FLOAT_EQ(l.localToWorldMatrix[0].at(0, 0), 0.f);
    GameObject& go = GameObject::create("t");
    go.transform().setPosition({1, 2, 3});
    // worldScale is the length of the scale vector: (2, 0, 0) gives 2, and (0, 3, 4) below gives
    // √(9 + 16) = 5.
    go.transform().setLocalScale({2, 0, 0});
    l.cullingIsDirty = false;
    l.MergeFromTransform(go.transform());
    EXPECT_TRUE(l.cullingIsDirty);
    EXPECT_FLOAT_EQ(l.worldScale, 2.f);
    EXPECT_FLOAT_EQ(l.localToWorldMatrix[0].translation().z, 3.f);
    l.UpdatePosition({5, 6, 7});
    EXPECT_FLOAT_EQ(l.localToWorldMatrix[0].translation().x, 5.f);
    EXPECT_FLOAT_EQ(l.worldPosition.y, 6.f);
    l.UpdateAll({0, 0, 1}, Quaternion::identity(), {0, 3, 4});
    EXPECT_FLOAT_EQ(l.worldScale, 5.f);
    // rfind from position 0 that returns 0 is a test for a prefix, so the text after worldScale is
    // not checked.
    EXPECT_EQ(l.Description().rfind("Is dirty : True\nworldPosition : (0, 0, 1)\nworldScale : 5\n", 0), 0u);
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing
