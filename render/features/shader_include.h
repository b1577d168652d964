#pragma once
#include "platform/engine/component.h"

#include <memory>
#include <vector>

namespace zq {

class Shader;

// Holds shaders so that the content that carries it carries them too.
class ShaderInclude : public Component {
public:
    const char* typeName() const override { return "ShaderInclude"; }
    std::vector<std::shared_ptr<Shader>> list;
};

} // namespace zq
