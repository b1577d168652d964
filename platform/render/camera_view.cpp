/*
 * Derives a camera's scaled size, aspect and matrices from its current settings and transform on
 * each call, so nothing here is cached. It also converts a projection to the depth and y
 * conventions of the graphics device.
 */
#include "platform/engine/settings.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/gl.h"
#include "platform/render/scalable_buffer_manager.h"

namespace zq {

int Camera::scaledPixelWidth() const {
    const float f = allowDynamicResolution ? ScalableBufferManager::current().widthScaleFactor() : 1.0f;
    // The cast drops the fraction: 1001 pixels at a factor of 0.5 give 500.
    return static_cast<int>(static_cast<float>(pixelWidth()) * f);
}

int Camera::scaledPixelHeight() const {
    const float f = allowDynamicResolution ? ScalableBufferManager::current().heightScaleFactor() : 1.0f;
    return static_cast<int>(static_cast<float>(pixelHeight()) * f);
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A target without height counts as square, which avoids dividing by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return CameraMatrices::worldToCamera(transform()); }

Matrix4x4 Camera::projectionMatrix() const { return CameraMatrices::projection(*this); }

Matrix4x4 GL::GetGPUProjectionMatrix(const Matrix4x4& proj, bool renderIntoTexture) {
    const std::string& api = Engine::current().device().graphicsDeviceType;
    // A match at position 0 makes this a prefix test, so any device name that begins with OpenGL
    // keeps the matrix unchanged.
    if (api.rfind("OpenGL", 0) == 0) return proj;
    // Other devices: depth reversed into 0..1, and y flipped into textures.
    Matrix4x4 m = proj;
    for (int c = 0; c < 4; ++c) {
        // Near, where z = -w, becomes w and so depth 1; far, where z = w, becomes 0.
        m.at(2, c) = -0.5f * proj.at(2, c) + 0.5f * proj.at(3, c);
        if (renderIntoTexture) m.at(1, c) = -proj.at(1, c);
    }
    return m;
}

} // namespace zq
