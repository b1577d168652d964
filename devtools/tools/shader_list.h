#pragma once
#include "platform/engine/component.h"

#include <memory>
#include <vector>

namespace zq {

class Shader;

// Holds shaders that only code finds by name, so that they are built in.
class ShaderList : public Component {
public:
    std::vector<std::shared_ptr<Shader>> listShader;
};

} // namespace zq
