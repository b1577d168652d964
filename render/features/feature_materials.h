#pragma once
#include <memory>
#include <string>

namespace zq {

class Material;
class Shader;

// Where the pipeline keeps the shaders no material names directly.
inline constexpr const char* kHiddenShaderFolder = "Hidden/";

// A feature's own material from its shader: null with the pipeline's
// "Missing shader." error naming the owner when the shader is missing, null
// without a line when the device does not support it.
std::shared_ptr<Material> featureMaterial(const std::shared_ptr<Shader>& shader, const char* owner);
// The same for a shader looked up by name.
std::shared_ptr<Material> featureMaterial(const std::string& shaderName, const char* owner);

} // namespace zq
