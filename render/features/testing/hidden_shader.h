#pragma once
#include "platform/render/shader.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::testing_shaders {

// A shader with those passes made known by name (Shader::Find finds it while
// the caller holds it), as the features look theirs up.
inline std::shared_ptr<Shader> hiddenShader(const char* name, std::vector<std::string> passes) {
    auto s = std::make_shared<Shader>();
    s->name = name;
    s->passes = std::move(passes);
    Shader::Register(s);
    return s;
}

} // namespace zq::testing_shaders
