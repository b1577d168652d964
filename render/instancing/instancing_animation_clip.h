#pragma once
#include "platform/engine/math.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq::EasyGPUInstancing {

// One baked clip of a character type, as the baking tool wrote it, plus the
// attachment matrices by tag that Init builds.
class InstancingAnimationClip {
public:
    // One tag's transform relative to the character's root, per frame.
    struct MatrixList {
        std::vector<Matrix4x4> matrices;
        MatrixList() = default;
        explicit MatrixList(std::vector<Matrix4x4> m) : matrices(std::move(m)) {}
    };

    std::string name;
    float length = 0;
    // Bone-matrix baking: the first texel, counted in texels.
    int startIndex = 0;
    int pixelsCount = 0;
    // Vertex-position baking: V of the first and of the last frame row.
    float animStartV = 0;
    float animEndV = 0;
    float transition = 0;
    bool isLoop = false;
    bool isDefault = false;
    int bonesCount = 0;
    int totalFrame = 0;
    std::optional<std::vector<std::string>> tagNames;
    std::optional<std::vector<MatrixList>> tagMatrices;
    std::optional<std::unordered_map<std::string, std::vector<Matrix4x4>>> matricesGroupByTarg;

    void Init();
    // The tag's matrix of a frame (clamped to the frames there are); the
    // identity without one.
    Matrix4x4 GetMatrixListByTag(const std::string& tag, int index) const;
};

} // namespace zq::EasyGPUInstancing
