#pragma once
#include "platform/engine/math.h"

#include <cstdint>

namespace zq {

// One camera's view-projection history for the motion vectors.
class MobileMotionData {
public:
    bool m_IsFirstFrame = true;
    std::int64_t m_LastFrameActive = -1;
    Matrix4x4 m_ViewProjectionMatrix;
    Matrix4x4 m_PreviousViewProjectionMatrix;

    bool IsFirstFrame() const { return m_IsFirstFrame; }
    std::int64_t LastFrameActive() const { return m_LastFrameActive; }
    const Matrix4x4& ViewProjectionMatrix() const { return m_ViewProjectionMatrix; }
    const Matrix4x4& PreviousViewProjectionMatrix() const { return m_PreviousViewProjectionMatrix; }

    // This frame's matrix. The first call of a new frame moves the current
    // one to previous; a second render in the same frame keeps that previous.
    void Update(const Matrix4x4& viewProjection, std::int64_t frame) {
        if (m_LastFrameActive != frame) {
            m_PreviousViewProjectionMatrix = m_ViewProjectionMatrix;
            m_IsFirstFrame = false;
        }
        m_ViewProjectionMatrix = viewProjection;
        m_LastFrameActive = frame;
    }
};

} // namespace zq
