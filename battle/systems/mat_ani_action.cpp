/*
 * Applies one material change to an actor through its loader, undoes it and counts down its time.
 * Init must come first, since it fills the names, speed and time the other methods read. Play
 * rewrites its animation names as it ends, so a second run can use different ones. Calls that
 * touch the actor lock the weak loader and skip that work if it is gone.
 */
#include "battle/systems/mat_ani_action.h"

#include "world/actors/zq_actor_loader.h"

namespace zq {

namespace {
constexpr std::string_view kReturn = "_return";
}

void MatAniAction::Init(const std::shared_ptr<ZqActorLoader>& loader, const std::vector<std::string>& q,
                        float time, int entryId, int changeType, MatAniContinueType loopType, int level,
                        float playSpeed) {
    TargetLoader = loader;
    FindTarget = loader != nullptr;
    EntryIdRecord = entryId;
    ChangeTypeRecord = changeType;
    LoopType = loopType;
    Level = level;
    PlaySpeed = playSpeed;
    // A faster change ends sooner: time 3 at speed 1.5 leaves 2 seconds.
    TimeRecord = time / playSpeed;
    MatChangeNameRecord = q.empty() ? std::string() : q[0];
    if (q.size() >= 2) TriggerName.assign(q.begin() + 1, q.end());
    else TriggerName = {"NoN"};
    MeshNames = q;
    MatTrulyName.clear();
    m_onpause = false;
}

void MatAniAction::Play() {
    if (auto loader = TargetLoader.lock()) {
        if (ChangeTypeRecord == ChangeMat || ChangeTypeRecord == AddMat) {
            const int count = static_cast<int>(TriggerName.size());
            auto apply = [&](const std::string& mesh) {
                MatTrulyName = ChangeTypeRecord == ChangeMat
                                   ? loader->ChangeMaterialByMeshName(MatChangeNameRecord, count, mesh)
                                   : loader->AttachMatToMesh(MatChangeNameRecord, count, mesh);
            };
            // Mesh names start at index 2, so {m, a, x} applies the material to x alone; with two
            // entries or fewer, one call gets an empty mesh name.
            if (MeshNames.size() > 2)
                for (std::size_t i = 2; i < MeshNames.size(); ++i) apply(MeshNames[i]);
            else
                apply(std::string());
        }
        loader->PlayMeshMatAni(MatChangeNameRecord, TriggerName, PlaySpeed);
    }
    // Marking must follow the play call, or the first run would already use the return names.
    MarkReturnNames();
}

void MatAniAction::MarkReturnNames() {
    // "fade_in" becomes "fade_in_return" and then stays so; "glow" is too short and is kept.
    for (auto& name : TriggerName)
        if (name.size() >= 7 && !name.ends_with(kReturn)) name += kReturn;
}

void MatAniAction::Stop() {
    if (!FindTarget) return;
    if (auto loader = TargetLoader.lock()) {
        loader->ClearAttachMat();
        loader->RecoveryBaseMat();
    }
}

void MatAniAction::Pause() {
    if (auto loader = TargetLoader.lock()) loader->PauseMeshMatAni(std::string());
    m_onpause = true;
}

void MatAniAction::Resume() {
    if (auto loader = TargetLoader.lock()) loader->ResumeMeshMatAni(std::string());
    m_onpause = false;
}

bool MatAniAction::OnUpdate(float dt) {
    if (m_onpause || LoopType == MatAniContinueType::Loop) return false;
    TimeRecord -= dt;
    // A one-shot time of 0 finishes on the first unpaused update.
    return TimeRecord <= 0;
}

} // namespace zq
