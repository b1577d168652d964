#include "render/features/fog_of_war.h"

#include "core/common/zq_singleton.h"

namespace zq {

namespace {
struct Live : ZqSingleton<Live> {
    FogOfWar* fog = nullptr;
};
} // namespace

FogOfWar* FogOfWar::instance() { return Live::Instance().fog; }

void FogOfWar::awake() { Live::Instance().fog = this; }

void FogOfWar::onDestroy() {
    if (Live::Instance().fog == this) Live::Instance().fog = nullptr;
}

void FogOfWar::record(const std::string& what, const std::vector<int>& areas) {
    std::string line = what;
    for (std::size_t i = 0; i < areas.size(); ++i) line += (i ? "," : " ") + std::to_string(areas[i]);
    calls_.push_back(line);
}

void FogOfWar::ClearFog(const std::vector<int>& listOpen) { record("ClearFog", listOpen); }

void FogOfWar::ResetFog(const std::vector<int>& listInit) { record("ResetFog", listInit); }

void FogOfWar::SelectArea(int index) { record("SelectArea", {index}); }

void FogOfWar::CancelSelectArea() { record("CancelSelectArea", {}); }

} // namespace zq
