#pragma once
#include "platform/engine/component.h"

#include <string>
#include <vector>

namespace zq {

// The land scene's fog of war, first form: the live instance and the
// calls the scripts make on it, recorded ("ClearFog 1,2", "SelectArea 3").
class FogOfWar : public Component {
public:
    const char* typeName() const override { return "FogOfWar"; }
    // Set when it is created, cleared when it is destroyed.
    static FogOfWar* instance();

    void ClearFog(const std::vector<int>& listOpen);
    void ResetFog(const std::vector<int>& listInit);
    void SelectArea(int index);
    void CancelSelectArea();

    const std::vector<std::string>& calls() const { return calls_; }

    void awake() override;
    void onDestroy() override;

private:
    void record(const std::string& what, const std::vector<int>& areas);
    std::vector<std::string> calls_;
};

} // namespace zq
