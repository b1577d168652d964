/*
 * Builds test data for camera shakes: a config table encoded with FlatBuffers from plain rows, and
 * a small object tree with a main and a battle camera. loadShakeTable puts its table into ZqCfgMgr
 * under the CameraShakeCfg type, so it has to run before a shake looks up one of these records.
 */
#pragma once
// Camera-shake tables and the battle camera rig built in the tests.
#include "config/sound_device_cfgs.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/engine/math.h"

#include <vector>

namespace zq::test {

// One entry of a position or rotation list; delay and duration are in seconds.
struct ShakePart {
    float delay, duration, hz;
    Vector3 offset;
};
struct ShakeRow {
    int id;
    int type;
    std::vector<ShakePart> pos, rot;
};

inline void loadShakeTable(const std::vector<ShakeRow>& rows) {
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.id);
    std::size_t i = 0;
    ZqCfgMgr::InitConfigFile(typeid(CameraShakeCfg), tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int) {
                                 // The callback ignores the id it gets and counts rows instead, so
                                 // row and id agree only if it runs once per id, in the order of
                                 // ids.
                                 const ShakeRow& r = rows[i++];
                                 auto parts = [&](const std::vector<ShakePart>& list) {
                                     std::vector<flatbuffers::Offset<fbs::FCameraShake>> out;
                                     for (auto& p : list) {
                                         auto o = fbs::CreateFVector3(b, p.offset.x, p.offset.y, p.offset.z);
                                         out.push_back(fbs::CreateFCameraShake(b, p.delay, p.duration, p.hz, o));
                                     }
                                     return b.CreateVector(out);
                                 };
                                 // Both lists are finished before the table builder starts,
                                 // because FlatBuffers does not allow a vector to be created while
                                 // a table is open.
                                 auto pos = parts(r.pos);
                                 auto rot = parts(r.rot);
                                 fbs::CameraShakeCfgBuilder c(b);
                                 c.add_Id(r.id);
                                 c.add_ShakeType(r.type);
                                 c.add_RandomPos(pos);
                                 c.add_RandomRot(rot);
                                 return c.Finish();
                             }));
}

// The battle scene's cameras: the main one and, beside it under
// "BattleCommon", the battle camera that a shake without a camera moves.
inline GameObject& makeBattleCameraRig() {
    GameObject& rig = GameObject::create("CameraRig");
    GameObject& main = GameObject::create("Main Camera");
    main.setTag("MainCamera");
    main.addComponent<Camera>();
    main.transform().setParent(&rig.transform());
    GameObject& common = GameObject::create("BattleCommon");
    common.transform().setParent(&rig.transform());
    // This object gets no Camera component; the shake tests work on its transform alone.
    GameObject& battle = GameObject::create("BattleCMCamera");
    battle.transform().setParent(&common.transform());
    return battle;
}

} // namespace zq::test
