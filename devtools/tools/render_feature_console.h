#pragma once
#include "platform/engine/component.h"

#include <map>
#include <string>

namespace zq {

// Echoes the render features' switches for a test scene's console: a line
// "render: feature NAME on|off" whenever a feature of the current pipeline's
// first renderer is first seen or changes, checked after the late updates.
class RenderFeatureConsole : public Component {
public:
    void lateUpdate() override;

private:
    std::map<std::string, bool> seen_;
};

} // namespace zq
