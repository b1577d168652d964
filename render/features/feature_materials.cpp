/*
 * Makes a new material for a render pass from a shader or a shader's name, returning null when
 * there is none to use, so callers must check the result.
 */
#include "render/features/feature_materials.h"

#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace zq {

std::shared_ptr<Material> featureMaterial(const std::shared_ptr<Shader>& shader, const char* owner) {
    if (!shader) {
        EngineLog::instance().error(std::string("Missing shader. ") + owner +
                                    " render pass will not execute. Check for missing reference in the "
                                    "renderer resources.");
        return nullptr;
    }
    // Unlike a missing shader, an unsupported one gives null without logging an error.
    if (!shader->isSupported()) return nullptr;
    return std::make_shared<Material>(shader);
}

std::shared_ptr<Material> featureMaterial(const std::string& shaderName, const char* owner) {
    return featureMaterial(Shader::Find(shaderName), owner);
}

} // namespace zq
