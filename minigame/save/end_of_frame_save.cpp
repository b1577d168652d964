#include "minigame/save/end_of_frame_save.h"

#include "minigame/save/data_controller.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_prefs.h"

#include <string>

namespace zq::minigame {

EndOfFrameSave::EndOfFrameSave(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::EndOfFrame, "minigame save", [this] { saveNow(); });
}

EndOfFrameSave::~EndOfFrameSave() { engine_.playerLoop().removeSystem(system_); }

EndOfFrameSave& EndOfFrameSave::current() { return Engine::current().extension<EndOfFrameSave>(); }

void EndOfFrameSave::saveNow() {
    if (DataController* dc = DataController::instance(); dc && dc->NeedsSave()) dc->SaveData();
    if (!written_) return;
    try {
        // The store's writer thread spares other callers the wait; here the
        // frame is not over until its store is on the disk, so that a kill
        // after it never loses it.
        PlayerPrefs& prefs = engine_.prefs();
        prefs.Save();
        prefs.Flush();
        written_ = false;
        ++saves_;
        EngineLog::instance().info("pinpull: saved, coins " + std::to_string(Utils::currentCoin));
    } catch (const std::exception& e) {
        // Kept for the next frame's try; the values stay in memory.
        EngineLog::instance().error(std::string("Mini-game save failed: ") + e.what());
    }
}

} // namespace zq::minigame
