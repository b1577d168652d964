#include "platform/engine/settings.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/scalable_buffer_manager.h"

#include <cmath>

namespace zq {

int Camera::scaledPixelWidth() const {
    const float f = allowDynamicResolution ? ScalableBufferManager::current().widthScaleFactor() : 1.0f;
    return static_cast<int>(static_cast<float>(pixelWidth()) * f);
}

int Camera::scaledPixelHeight() const {
    const float f = allowDynamicResolution ? ScalableBufferManager::current().heightScaleFactor() : 1.0f;
    return static_cast<int>(static_cast<float>(pixelHeight()) * f);
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The pose without scale, then z flipped: view space looks down -z.
    const Transform& t = transform();
    Matrix4x4 m = Matrix4x4::trs(t.position(), t.rotation(), Vector3::one()).inverse();
    for (int c = 0; c < 4; ++c) m.at(2, c) = -m.at(2, c);
    return m;
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    const float n = nearClipPlane;
    const float f = farClipPlane;
    const float a = aspect();
    if (orthographic) {
        p.at(0, 0) = 1 / (orthographicSize * a);
        p.at(1, 1) = 1 / orthographicSize;
        p.at(2, 2) = -2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    p.at(0, 0) = 1 / (t * a);
    p.at(1, 1) = 1 / t;
    p.at(2, 2) = -(f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

Matrix4x4 GL::GetGPUProjectionMatrix(const Matrix4x4& proj, bool renderIntoTexture) {
    const std::string& api = Engine::current().device().graphicsDeviceType;
    if (api.rfind("OpenGL", 0) == 0) return proj;
    // Other devices: depth reversed into 0..1, and y flipped into textures.
    Matrix4x4 m = proj;
    for (int c = 0; c < 4; ++c) {
        m.at(2, c) = -0.5f * proj.at(2, c) + 0.5f * proj.at(3, c);
        if (renderIntoTexture) m.at(1, c) = -proj.at(1, c);
    }
    return m;
}

} // namespace zq
