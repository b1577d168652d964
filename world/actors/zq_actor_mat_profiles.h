#pragma once
#include "battle/objects/zq_actor_mat_ani_item_profile.h"

#include <memory>
#include <vector>

namespace zq {

class Material;

// A model's (or many models') material-animation clips.
struct ZqActorMatAniProfile {
    std::vector<std::shared_ptr<const ZqActorMatAniItemProfile>> AllAnimationList;
};

// Special materials given to every renderer of a model.
struct ZqActorCommonMatProfile {
    std::vector<std::shared_ptr<Material>> listCommonMaterial;
};

} // namespace zq
