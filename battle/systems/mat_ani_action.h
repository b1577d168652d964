#pragma once
#include "battle/systems/base_action_ctrl.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class ZqActorLoader;

// One material change of a character asked by a buff: a material swapped
// in or added on its meshes, with named material animations played on it.
class MatAniAction : public BaseActionCtrl {
public:
    enum class MatAniContinueType { OnlyOnce = 1, Loop = 2 };
    // As the actor behaviour numbers them.
    enum BuffShaderEffectType { ChangeMat = 1, AddMat = 2 };

    // Held weakly: an actor that went back to its pool is left alone.
    std::weak_ptr<ZqActorLoader> TargetLoader;
    bool FindTarget = false;
    int EntryIdRecord = 0;
    std::string MatChangeNameRecord;
    std::string MatTrulyName;
    float TimeRecord = 0;
    std::vector<std::string> TriggerName;
    MatAniContinueType LoopType = MatAniContinueType::OnlyOnce;
    int ChangeTypeRecord = 0;
    std::vector<std::string> MeshNames;
    int Level = 0;
    float PlaySpeed = 1;
    bool m_onpause = false;

    // q holds the material name, then the animation names; q must not be empty.
    void Init(const std::shared_ptr<ZqActorLoader>& loader, const std::vector<std::string>& q, float time,
              int entryId, int changeType, MatAniContinueType loopType, int level, float playSpeed);
    bool IsOneShot() const { return LoopType == MatAniContinueType::OnlyOnce; }

    // Applies the material, plays the animations, then marks return names.
    void Play() override;
    // The material change undone (added materials off, base ones back).
    void Stop() override;
    void Dispose() override { Stop(); }
    void Pause() override;
    void Resume() override;
    // Paused or looping: never; a one-shot change when its time is spent.
    bool OnUpdate(float dt) override;

    // Names of 7 or more characters get "_return" appended once, so a change
    // played again later plays its way back.
    void MarkReturnNames();
};

} // namespace zq
