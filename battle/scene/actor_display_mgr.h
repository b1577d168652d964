#pragma once
#include "battle/scene/battle_record.h"
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace zq {

class Material;
class Transform;

// The battle display component: the camera mask that darkens the view
// during the static state, and the records of a battle's list-based
// commands, which it can replay. The battle scene's controller adds it when
// the battle camera is set up; the instance reads as null once it is gone.
class ActorDisplayMgr : public Component, public ComponentInstance<ActorDisplayMgr> {
public:
    const char* typeName() const override { return "ActorDisplayMgr"; }
    ActorDisplayMgr() = default;
    // A copy starts with no records of its own.
    ActorDisplayMgr(const ActorDisplayMgr& o)
        : Component(o), vStartColor(o.vStartColor), vEndColor(o.vEndColor), recordCap(o.recordCap) {}

    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kStartFadeSeconds = 0.01f;
    static constexpr const char* kTint = "_TintColor";

    // The mask's tint hidden and shown.
    Vector4 vStartColor{0, 0, 0, 0};
    Vector4 vEndColor{0, 0, 0, 0.6f};

    // Fades the mask's tint to the end colour (show) or the start colour and
    // lowers or restores the music and ambience with it. Without the mask or
    // its material nothing changes.
    void ShowCameraMask(bool show);

    Transform* cameraMask() const { return m_tranCameraMask.get(); }
    const std::shared_ptr<Material>& maskMaterial() const { return maskMater; }

    // ---- battle records ----
    enum class RecordList { Create = 0, Update = 1, Remove = 2 };
    // A list is bounded so a battle left running for hours cannot eat the
    // memory: once full it warns once and drops later commands.
    std::size_t recordCap = 100000;

    // Appends the command's items with the current game time.
    void AddRecord(RecordList list, const Value& items);
    // Forgets every record (a battle starts).
    void ClearRecords();
    const std::vector<BattleRecord>& listCreateObjRecord() const { return records_[0]; }
    const std::vector<BattleRecord>& listUpdateObjRecord() const { return records_[1]; }
    const std::vector<BattleRecord>& listRemoveObjRecord() const { return records_[2]; }

    // Plays the recorded commands again through the scene manager's twins at
    // their recorded distances from the first create record (0 without
    // one), one sequence per non-empty list. Needs the sequence manager.
    void PlayBattleRecord();

    // The point of the circle in the direction from its centre to the
    // midpoint of p1 and p2.
    static Vector3 GetCirclePoint(Vector3 circleCen, float radius, Vector3 p1, Vector3 p2);

    // ---- development samples: sent as the core or the scripts would ----
    // 3001 with a random 0..89 from the engine's seeded generator.
    void TestTimeCount();
    // 3002 and 3013 with 321.
    void TestCoinCount();
    void TestBoxCount();
    // 3011 with 1.
    void TestSkillLaunch();
    // A line, a rectangle and a fan through the scene manager's debug drawing.
    void TestDebugShapes();
    // A damage text of -250 on the character through event 4101.
    void TestDamageText(int actorId);
    // Adds (4101) and removes (4103) the buff entry on the character.
    void TestAddBuff(int buffId, int cfgId, int actorId);
    void TestRemoveBuff(int buffId, int actorId);

    void awake() override;
    void start() override;

private:
    void FadeTo(Vector4 to, float seconds);
    Ref<Transform> m_tranCameraMask;
    std::shared_ptr<Material> maskMater;
    std::array<std::vector<BattleRecord>, 3> records_;
    std::array<bool, 3> capWarned_{};
};

} // namespace zq
