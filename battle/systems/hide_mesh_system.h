#pragma once
#include "battle/systems/hide_action.h"
#include "battle/systems/recorded_system.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// The battle's mesh hiding: any number of hides per character; only the
// removal of the last shows again, and it shows everything the
// character's hides hid since its list was last empty. The lists outlive
// battles. Every request also goes to the request log. Main thread only.
class HideMeshSystem : public RecordedSystem {
public:
    HideMeshSystem();
    ~HideMeshSystem();
    void CreateHideAction(int actorId, int entryId, const std::vector<std::string>* meshes);
    void StopHideAction(int actorId, int entryId);

    const std::map<int, std::vector<std::shared_ptr<HideAction>>>& allHideActions() const { return m_allHideActions; }

private:
    std::map<int, std::vector<std::shared_ptr<HideAction>>> m_allHideActions;
    // Hides removed while others remained: shown again with the last.
    std::map<int, std::vector<std::shared_ptr<HideAction>>> removedWhileHidden_;
};

} // namespace zq
