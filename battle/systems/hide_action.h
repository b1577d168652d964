/*
 * Stores the target and mesh choice of one hide; Play and Stop share one helper that asks the
 * loader to hide or show.
 */
#pragma once
#include "battle/systems/base_action_ctrl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class ZqActorLoader;

// One hide of a character's named meshes, or of its whole model without names.
class HideAction : public BaseActionCtrl {
public:
    std::weak_ptr<ZqActorLoader> m_targetLoader;
    int EntryID = 0;
    // Without a value the whole model is meant; a present but empty list still counts as named
    // meshes.
    std::optional<std::vector<std::string>> listMesh;

    HideAction(std::weak_ptr<ZqActorLoader> loader, int entryId, std::optional<std::vector<std::string>> meshes)
        : m_targetLoader(std::move(loader)), EntryID(entryId), listMesh(std::move(meshes)) {}
    void Play() override { show(false); }
    void Stop() override { show(true); }
    void Pause() override { NotSupported("HideAction", "Pause"); }
    void Resume() override { NotSupported("HideAction", "Resume"); }
    // Never finishes by itself: the hide lasts until Stop.
    bool OnUpdate(float) override { return false; }

private:
    void show(bool visible);
};

} // namespace zq
