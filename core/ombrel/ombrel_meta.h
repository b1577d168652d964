#pragma once
#include "core/ombrel/ombrel_eid_to_object.h"
#include "core/ombrel/ombrel_meta_user_data.h"
#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zq {

// Kept on an object built from an exported layout: the layout's hash, the
// object of its root element, the assets it uses, its free data and which
// object stands for which element. Its values come with the template.
class OmbrelMeta : public Component {
public:
    const char* typeName() const override { return "OmbrelMeta"; }

    std::uint32_t hash = 0;
    Ref<GameObject> root;
    std::vector<std::shared_ptr<Asset>> assets;
    // Absent when the template carried no free data at all.
    std::optional<std::vector<OmbrelMetaUserData>> userData;
    std::vector<OmbrelEidToObject> eidToObjects;
    void remapReferences(const ObjectRemap& copies) override;

    // The first entry of that key (letter case counts); absent when there is
    // none or no free data.
    std::optional<OmbrelMetaUserData> FindUserData(std::string_view key) const;
};

} // namespace zq
