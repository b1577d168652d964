#pragma once
// The model table ("Model"): one row per character model, with the
// name-based lookups that ParseSelfClass derives from the row.
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/model_fields.h"
#include "config/schema/model_generated.h"
#include "platform/engine/math.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

class ModelCfg : public CfgBase {
    ZQ_CFG_RECORD(ModelCfg)
    ZQ_FBS_FIELDS_ModelCfg(ZQ_CFG_ACCESSOR)

        public :
        // Model rows are parsed once they point at their row.
        ModelCfg()
        : CfgBase(false) {}

    // Builds the animation-effect, animation-sound and bone dictionaries.
    // Throws CfgError for a bone named twice or an entry without its name.
    void ParseSelfClass() override;

    // All names compare exactly. Null results mean "none"; the returned
    // containers are the record's own and live as long as it does.
    const std::string* GetBonePath(std::optional<std::string_view> boneName) const;
    // The offset of the first RootBone entry of that name; zero when none.
    Vector3 GetBoneOffset(std::optional<std::string_view> boneName) const;
    const std::vector<std::int32_t>* GetAnimFx(std::optional<std::string_view> anim) const;
    const std::vector<FAnimSound>* GetAnimSound(std::optional<std::string_view> anim) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using Dictionary = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    template <class V>
    static const V* find(const std::optional<Dictionary<V>>& dic, std::optional<std::string_view> key) {
        if (!dic || !key) return nullptr;
        auto it = dic->find(*key);
        return it == dic->end() ? nullptr : &it->second;
    }

    // Each stays none when its source vector has no entries.
    std::optional<Dictionary<std::optional<std::string>>> dicBones;
    std::optional<Dictionary<std::vector<std::int32_t>>> dicAnimFx;
    std::optional<Dictionary<std::vector<FAnimSound>>> dicAnimSound;
};

} // namespace zq
