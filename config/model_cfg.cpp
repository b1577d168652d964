/*
 * Turns the entry vectors of a model row into maps keyed by name and answers lookups from them.
 * ParseSelfClass has to run first for bone paths, animation effects and animation sounds, which
 * are null until then. GetBoneOffset scans the row itself and needs no parse.
 */
#include "config/model_cfg.h"

namespace zq {

namespace {

std::string requireName(std::optional<std::string> name, const char* what, int j) {
    if (!name) throw CfgError(std::string(what) + " entry " + std::to_string(j) + " has no name");
    return std::move(*name);
}

} // namespace

void ModelCfg::ParseSelfClass() {
    if (int n = AnimFxLength(); n > 0) {
        // Replaces the dictionary of an earlier parse with an empty one.
        dicAnimFx.emplace();
        FAnimFx entry;
        FEffect fx;
        for (int j = 0; j < n; ++j) {
            GetAnimFx(entry, j);
            std::vector<std::int32_t> ids(static_cast<std::size_t>(entry.FxsLength()));
            for (int k = 0; k < static_cast<int>(ids.size()); ++k)
                ids[static_cast<std::size_t>(k)] = entry.GetFxs(fx, k) ? fx.Id() : 0;
            // A later entry for the same animation replaces the earlier one.
            (*dicAnimFx)[requireName(entry.Anim(), "AnimFx", j)] = std::move(ids);
        }
    }
    if (int n = AnimSoundLength(); n > 0) {
        dicAnimSound.emplace();
        for (int j = 0; j < n; ++j) {
            // Sounds of one animation are collected in file order, unlike effects, where one entry
            // replaces another.
            FAnimSound entry;
            GetAnimSound(entry, j);
            (*dicAnimSound)[requireName(entry.Anim(), "AnimSound", j)].push_back(entry);
        }
    }
    if (int n = BoneLength(); n > 0) {
        dicBones.emplace();
        dicBones->reserve(static_cast<std::size_t>(n));
        FBone entry;
        for (int j = 0; j < n; ++j) {
            GetBone(entry, j);
            std::string bone = requireName(entry.Bone(), "Bone", j);
            auto path = entry.Path();
            // The name is copied into the map, not moved, because the error message still needs
            // it.
            if (!dicBones->emplace(bone, std::move(path)).second)
                throw CfgError("model " + std::to_string(Id()) + " names bone \"" + bone + "\" twice");
        }
    }
}

const std::string* ModelCfg::GetBonePath(std::optional<std::string_view> boneName) const {
    // There are two ways to have no path: find gives null for an unknown bone, and the stored
    // optional is empty for a known bone without one.
    const std::optional<std::string>* path = find(dicBones, boneName);
    return path && *path ? &**path : nullptr;
}

Vector3 ModelCfg::GetBoneOffset(std::optional<std::string_view> boneName) const {
    if (!boneName) return {};
    FHitBone entry;
    FVector3 offset;
    for (int j = 0, n = RootBoneLength(); j < n; ++j) {
        if (!GetRootBone(entry, j)) break;
        auto bone = entry.Bone();
        if (!bone || *bone != *boneName) continue;
        // The first entry of the name decides, so a missing offset gives zero without trying a
        // later entry.
        if (!entry.GetOffset(offset)) return {};
        return {offset.X(), offset.Y(), offset.Z()};
    }
    return {};
}

const std::vector<std::int32_t>* ModelCfg::GetAnimFx(std::optional<std::string_view> anim) const {
    return find(dicAnimFx, anim);
}

const std::vector<FAnimSound>* ModelCfg::GetAnimSound(std::optional<std::string_view> anim) const {
    return find(dicAnimSound, anim);
}

} // namespace zq
