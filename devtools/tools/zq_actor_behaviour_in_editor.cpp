/*
 * Projects a cube map's light onto spherical harmonics and stores the result in an actor's
 * profile. awake() gives the actor its own copy of the profile; CalcCubeSH then samples random
 * directions, weights each direction's colour by the basis functions and writes the averages to
 * that copy. The members degree and EnvAngle steer the basis, so they must not change during a
 * run. faceCalculate counts how many lookups fell on each cube face.
 */
#include "devtools/tools/zq_actor_behaviour_in_editor.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/cubemap.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_profile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace zq {

namespace {

// The area of the unit sphere, which turns an average over directions into an integral.
constexpr double kFourPi = 12.566371;

std::string formatColor(const Color& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

} // namespace

void ZqActorBehaviourInEditor::awake() {
    auto* behaviour = gameObject().getComponent<ZqActorBehaviour>();
    actorBehaviour = behaviour;
    if (!behaviour || !behaviour->profile) return;
    // The behaviour and this tool share one copy from here on, so stored coefficients reach the
    // actor at once while the profile it had before stays unchanged.
    actorProfile = std::make_shared<ZqActorProfile>(*behaviour->profile);
    behaviour->profile = actorProfile;
    EnvAngle = actorProfile->EnvAngle;
}

bool ZqActorBehaviourInEditor::Readable(const Cubemap* map) {
    // The width is checked before the cast, as a negative one would turn into a huge unsigned
    // number.
    if (!map || map->width <= 0) return false;
    auto side = static_cast<std::size_t>(map->width);
    // Six square faces with four values per pixel: a width of 16 needs 6 * 16 * 16 * 4 = 6144.
    return map->pixels.size() == 6 * side * side * 4;
}

bool ZqActorBehaviourInEditor::CalcCubeSH() {
    auto& log = EngineLog::instance();
    if (!Readable(cubeMap.get())) {
        log.error(kNoCubeMap);
        return false;
    }
    // Degree 2 is the highest band the actor shading reads, whatever the text says.
    if (degree < 0 || degree > kMaxDegree) {
        log.error(kBadDegree);
        return false;
    }
    // Without a profile the coefficients would go nowhere: say so rather
    // than report a store that did not happen.
    if (!actorProfile) {
        log.error(kNoProfile);
        return false;
    }
    // The checks above come before this first write, so a refused run leaves the profile as it
    // was. The angle is stored along with the coefficients computed from it.
    actorProfile->EnvAngle = EnvAngle;
    faceCalculate.clear();
    // Every face gets an entry, so one that no sample hits shows 0 instead of being absent.
    for (int f = 0; f < 6; ++f) faceCalculate[f] = 0;
    // Degrees 0, 1 and 2 give 1, 4 and 9 coefficients. This must match the length of
    // HarmonicsBasis's result, which the loop below indexes up to n.
    const std::size_t n = static_cast<std::size_t>((degree + 1) * (degree + 1));
    std::vector<std::array<double, 4>> sums(n, {0, 0, 0, 0});
    for (int i = 0; i < kSamples; ++i) {
        Vector3 d = RandomCubePos();
        std::vector<float> b = HarmonicsBasis(d.x, d.y, d.z);
        Color c = GetCubeColor(d.x, d.y, d.z);
        for (std::size_t k = 0; k < n; ++k) {
            sums[k][0] += static_cast<double>(c.r) * b[k];
            sums[k][1] += static_cast<double>(c.g) * b[k];
            sums[k][2] += static_cast<double>(c.b) * b[k];
            sums[k][3] += static_cast<double>(c.a) * b[k];
        }
    }
    std::vector<Vector4> coefficients;
    coefficients.reserve(n);
    for (const auto& s : sums) {
        auto at = [&](int i) {
            // The mean of the samples times the sphere's area. A map that is 1 everywhere gives
            // about 0.2821 * 12.566 = 3.545 for the first coefficient.
            return static_cast<float>(s[static_cast<std::size_t>(i)] * kFourPi / kSamples);
        };
        coefficients.push_back({at(0), at(1), at(2), at(3)});
    }
    actorProfile->SHParam = coefficients;
    log.info("<color=#00ff00>---------存储成功: " + actorProfile->name + "</color>");
    log.info("<color=#00ff00>---------存储成功: " + FormatCoefficients(coefficients) + "</color>");
    return true;
}

std::vector<float> ZqActorBehaviourInEditor::HarmonicsBasis(float x, float y, float z) const {
    float len = std::sqrt(x * x + y * y + z * z);
    // A zero vector is left alone, which avoids dividing by zero.
    if (len > 0) {
        x /= len;
        y /= len;
        z /= len;
    }
    // Turns the direction about the y axis by EnvAngle, in radians; a quarter turn takes (1, 0, 0)
    // to (0, 0, -1). Only the basis sees this turn, as the colour is looked up with the unturned
    // direction.
    const float ca = std::cos(EnvAngle), sa = std::sin(EnvAngle);
    const float rx = ca * x + sa * z, ry = y, rz = -sa * x + ca * z;
    // The order of the pushes fixes each coefficient's place in SHParam: one constant term, then
    // three linear and five quadratic ones, with y as the polar axis.
    std::vector<float> b{0.28209478f};
    if (degree >= 1) {
        b.push_back(0.48860252f * rz);
        b.push_back(0.48860252f * ry);
        b.push_back(0.48860252f * rx);
    }
    if (degree >= 2) {
        b.push_back(1.0925484f * rx * rz);
        b.push_back(1.0925484f * ry * rz);
        b.push_back(0.31539157f * (2 * ry * ry - rx * rx - rz * rz));
        b.push_back(1.0925484f * rx * ry);
        b.push_back(0.5462742f * (rx * rx - rz * rz));
    }
    return b;
}

Color ZqActorBehaviourInEditor::GetCubeColor(float x, float y, float z) {
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (!Readable(cubeMap.get()) || !(ax > 0 || ay > 0 || az > 0)) return {0, 0, 0, 0};
    int face;
    float u, v;
    // The largest component picks the face and its sign picks the side. Ties go to x, then y, so
    // (1, 1, 0) lands on face 0. Dividing by the largest keeps u and v within -1 to 1.
    if (ax >= ay && ax >= az) {
        face = x > 0 ? 0 : 1;
        u = y / ax;
        v = z / ax;
    } else if (ay >= az) {
        face = y > 0 ? 2 : 3;
        u = x / ay;
        v = z / ay;
    } else {
        face = z > 0 ? 4 : 5;
        u = x / az;
        v = y / az;
    }
    const int w = cubeMap->width;
    auto texel = [w](float c) {
        // Maps -1..1 to 0..w-1, dropping the fraction: with w = 16, -1 gives 0, 0 gives 7 and 1
        // gives 15. The clamp below keeps the index inside the face.
        int t = static_cast<int>((c + 1) / 2 * static_cast<float>(w - 1));
        return t < 0 ? 0 : (t > w - 1 ? w - 1 : t);
    };
    const int col = texel(u), row = texel(v);
    ++faceCalculate[face];
    // Faces follow one another, each stored row by row. With w = 16, face 2, row 3 and column 5
    // start at ((2 * 16 + 3) * 16 + 5) * 4 = 2260.
    const std::size_t at = ((static_cast<std::size_t>(face) * w + static_cast<std::size_t>(row)) * w +
                            static_cast<std::size_t>(col)) *
                           4;
    const auto& p = cubeMap->pixels;
    return toColor(Color32{p[at], p[at + 1], p[at + 2], p[at + 3]});
}

Vector3 ZqActorBehaviourInEditor::RandomCubePos() {
    // Uniform on the sphere: a uniform height and a uniform turn about the axis.
    Random& r = Engine::current().random();
    const float z = r.range(-1.0f, 1.0f);
    const float phi = r.value() * 6.2831853f;
    // The radius of the circle at height z, so that the result has length 1: z = 0.6 gives 0.8.
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

// Logs the colours along +x, +y and +z, which are faces 0, 2 and 4. These lookups also add to
// faceCalculate.
void ZqActorBehaviourInEditor::Test() {
    auto& log = EngineLog::instance();
    log.info(formatColor(GetCubeColor(1, 0, 0)));
    log.info(formatColor(GetCubeColor(0, 1, 0)));
    log.info(formatColor(GetCubeColor(0, 0, 1)));
}

std::string ZqActorBehaviourInEditor::FormatCoefficients(const std::vector<Vector4>& coefficients) {
    std::string out = "[";
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        const Vector4& c = coefficients[i];
        char buf[128];
        // The separator is empty for the first item, and an empty list comes out as "[]".
        std::snprintf(buf, sizeof buf, "%s(%.6f, %.6f, %.6f, %.6f)", i ? ", " : "", c.x, c.y, c.z, c.w);
        out += buf;
    }
    return out + "]";
}

} // namespace zq
