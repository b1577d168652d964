#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/spherical_harmonics.h"

#include <vector>

namespace zq {

class GameObject;

// An authoring tool: bakes the first light probe's spherical harmonics into
// the shared (template) character materials of a set of templates.
class ZqActorSH : public Component {
public:
    const char* typeName() const override { return "ZqActorSH"; }

    static constexpr const char* kKeyword = "_CUSTOM_SH";

    float shIntensity = 1;
    Vector4 rimBackPos{0.707f, 0, 0.707f, 0};
    std::vector<Ref<GameObject>> allPrefabs;
    std::vector<SphericalHarmonicsL2> LightProbes;

    void BakeAll();
    void BakeToMaterial() {}
};

} // namespace zq
