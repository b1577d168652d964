#include "minigame/save/end_of_frame_save.h"

#include "minigame/save/data_controller.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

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
        engine_.prefs().Save();
        written_ = false;
        ++saves_;
    } catch (const std::exception& e) {
        // Kept for the next frame's try; the values stay in memory.
        EngineLog::instance().error(std::string("Mini-game save failed: ") + e.what());
    }
}

} // namespace zq::minigame
