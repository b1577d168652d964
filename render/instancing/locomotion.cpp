/*
 * Keeps the world matrix, position and scale length of one instance in step with each other. Each
 * of the three update methods also raises cullingIsDirty, which the renderer group reads to
 * refresh the instance's culling sphere and then lowers.
 */
#include "render/instancing/locomotion.h"

#include "platform/engine/transform.h"

#include <sstream>

namespace zq::EasyGPUInstancing {

namespace {
std::string text(Vector3 v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}
} // namespace

// Writes all 16 elements, so the result does not depend on what a default Matrix4x4 holds. A new
// record starts with it and has no extent until a full update.
Matrix4x4 Locomotion::zeroMatrix() {
    Matrix4x4 m;
    for (auto& col : m.m)
        for (float& x : col) x = 0;
    return m;
}

void Locomotion::MergeFromTransform(const Transform& t) {
    worldPosition = t.position();
    // The length of the whole scale vector, not its largest axis: a scale of (1, 1, 1) gives about
    // 1.732.
    worldScale = t.lossyScale().magnitude();
    localToWorldMatrix[0] = t.localToWorldMatrix();
    cullingIsDirty = true;
}

// Replaces only the translation column, which is cheaper than a rebuild; rotation, scale and
// worldScale stay as the last full update left them.
void Locomotion::UpdatePosition(Vector3 p) {
    worldPosition = p;
    Matrix4x4& m = localToWorldMatrix[0];
    m.at(0, 3) = p.x;
    m.at(1, 3) = p.y;
    m.at(2, 3) = p.z;
    cullingIsDirty = true;
}

void Locomotion::UpdateAll(Vector3 position, Quaternion rotation, Vector3 scale) {
    localToWorldMatrix[0] = Matrix4x4::trs(position, rotation, scale);
    worldPosition = position;
    worldScale = scale.magnitude();
    cullingIsDirty = true;
}

std::string Locomotion::Description() const {
    std::ostringstream s;
    s << "Is dirty : " << (cullingIsDirty ? "True" : "False") << "\n";
    s << "worldPosition : " << text(worldPosition) << "\n";
    s << "worldScale : " << worldScale << "\n";
    const Matrix4x4& m = localToWorldMatrix[0];
    s << "localToWorldMatrix : ";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) s << (c ? "\t" : "") << m.at(r, c);
        s << "\n";
    }
    return s.str();
}

} // namespace zq::EasyGPUInstancing
