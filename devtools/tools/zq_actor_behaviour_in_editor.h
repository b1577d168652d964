#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Cubemap;
class GameObject;
class ZqActorBehaviour;
struct ZqActorProfile;

// The artists' lighting bake beside a character's actor behaviour: projects
// an environment cube map onto spherical harmonics (bands 0 to `degree`) by
// Monte-Carlo integration over random directions and stores the coefficients
// and the environment angle in the character's profile.
//
// Profiles are shared and read-only at run time, so the tool works on a copy
// of its character's profile that it takes when created and hands to the
// behaviour in place of the original; whoever persists the bake (the
// command-line baker) reads the result from `actorProfile`.
class ZqActorBehaviourInEditor : public Component {
public:
    const char* typeName() const override { return "ZqActorBehaviourInEditor"; }

    static constexpr int kSamples = 10000;
    static constexpr int kMaxDegree = 2;
    static constexpr const char* kNoCubeMap = "cubmap is null";
    static constexpr const char* kBadDegree = "the degree need to less than 2";
    static constexpr const char* kNoProfile =
        "ZqActorBehaviourInEditor: the character has no ZqActorProfile to store into";

    // Light rigs the artists keep beside the tool; the bake does not use them.
    Ref<GameObject> Lit_HeroInfo, Lit_Battle;
    std::shared_ptr<const Cubemap> cubeMap;
    float EnvAngle = 0;
    int degree = 2;
    std::map<int, int> faceCalculate;
    std::shared_ptr<ZqActorProfile> actorProfile;
    Ref<ZqActorBehaviour> actorBehaviour;

    void awake() override;

    // The bake; true when it stored coefficients into the profile.
    bool CalcCubeSH();
    // The basis values of bands 0 to `degree` for a direction, rotated by
    // EnvAngle about the vertical axis.
    std::vector<float> HarmonicsBasis(float x, float y, float z) const;
    // The cube map's texel in that direction (not rotated); counts the sample
    // for its face. A cube map without pixels reads black.
    Color GetCubeColor(float x, float y, float z);
    // A uniformly random unit vector from the engine's random source.
    static Vector3 RandomCubePos();
    // Logs the colours in the directions +x, +y and +z.
    void Test();

    // The text the success line shows for a coefficient array.
    static std::string FormatCoefficients(const std::vector<Vector4>& coefficients);
    // True when the map has all six faces' pixels.
    static bool Readable(const Cubemap* map);
};

} // namespace zq
