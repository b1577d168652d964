/*
 * Packs the 27 coefficients of the first light probe into seven vectors and writes them to the
 * shared material of the renderers under each template. The materials are changed in place, so
 * whatever shares one is affected too.
 */
#include "world/actors/zq_actor_sh.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"

#include <string>

namespace zq {

namespace {

bool bakedBySH(const std::string& shader) {
    return shader == "VrShader/VrCharactor_FINAL" || shader == "VrShader/VrCharactor_KajiyaKay_Hair";
}

} // namespace

void ZqActorSH::BakeAll() {
    if (LightProbes.empty()) return;
    const SphericalHarmonicsL2& sh = LightProbes.front();
    Vector4 l[7];
    for (int c = 0; c < 3; ++c) {
        // Coefficient 6 belongs to the 3z²-1 term: its constant part is taken off w here and its
        // z² part is tripled below. With sh(c, 0) = 0.5 and sh(c, 6) = 0.1, w is 0.4 and the later
        // z is 0.3.
        l[c] = {sh(c, 3), sh(c, 1), sh(c, 2), sh(c, 0) - sh(c, 6)};
        l[3 + c] = {sh(c, 4), sh(c, 5), 3 * sh(c, 6), sh(c, 7)};
    }
    l[6] = {sh(0, 8), sh(1, 8), sh(2, 8), 1};
    for (auto& prefab : allPrefabs) {
        GameObject* go = prefab.get();
        if (!go) continue;
        for (Renderer* r : go->getComponentsInChildren<Renderer>(false)) {
            Material* m = r->sharedMaterial.get();
            if (!m) continue;
            // On a second run the shader's name already ends in "_SH" and no longer matches, so
            // the suffix is not added twice, while the values below are written again.
            if (bakedBySH(m->shaderName())) {
                std::string name = m->shaderName() + "_SH";
                auto shader = Shader::Find(name);
                m->shader = shader ? shader : Shader::Named(name);
            }
            for (int i = 0; i < 7; ++i) m->SetVector("_CustomSH_l" + std::to_string(i), l[i]);
            m->EnableKeyword(kKeyword);
            m->SetInt(kKeyword, 1);
            m->SetFloat("_CustomSHIntensity", shIntensity);
            m->SetVector("_CustomSHRimBackPos", rimBackPos);
        }
    }
}

} // namespace zq
