#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>
#include <vector>

namespace zq {

class Material;
class Renderer;
struct ZqActorProfile;
struct ZqCommonActorProfile;

// Lights a simple character (one without an actor behaviour): at its start
// it writes its profile into the own material copy of every active renderer
// under it, and gives those copies back when it is destroyed.
class ZqSimpleActorBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqSimpleActorBehaviour"; }
    ZqSimpleActorBehaviour() = default;
    ZqSimpleActorBehaviour(const ZqSimpleActorBehaviour& o)
        : Component(o), commonProfile(o.commonProfile), profile(o.profile) {}

    std::shared_ptr<const ZqCommonActorProfile> commonProfile;
    std::shared_ptr<const ZqActorProfile> profile;

    // The material copies it collected, with their renderers.
    std::vector<std::shared_ptr<Material>> listMaterial;

    void SetMatParam(Material& material) const;

    void start() override;
    void onDestroy() override;

private:
    std::vector<Ref<Renderer>> owners_;
};

} // namespace zq
