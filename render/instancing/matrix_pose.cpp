/*
 * Splits a matrix into position, rotation and scale. The scale is taken from the column lengths
 * first, because the quaternion formulas need columns of unit length.
 */
#include "render/instancing/matrix_pose.h"

#include <cmath>

namespace zq::EasyGPUInstancing {

MatrixPose MatrixPose::of(const Matrix4x4& m) {
    MatrixPose p;
    p.position = {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    float r[3][3];
    float s[3];
    for (int c = 0; c < 3; ++c) {
        s[c] = std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
        // A column of zero length cannot be divided, so it takes the matching identity column.
        for (int row = 0; row < 3; ++row) r[row][c] = s[c] > 0 ? m.at(row, c) / s[c] : (row == c ? 1.f : 0.f);
    }
    p.scale = {s[0], s[1], s[2]};
    const float trace = r[0][0] + r[1][1] + r[2][2];
    Quaternion q;
    // Each branch divides by four times one quaternion component and picks a large one: for a
    // proper rotation k is at least 2. The identity has trace 3, so k = 4 and w = 1. A half turn
    // about x has the diagonal (1, -1, -1) and trace -1, so the next branch gives k = 4 and x = 1.
    if (trace > 0) {
        const float k = std::sqrt(trace + 1) * 2;
        q = {(r[2][1] - r[1][2]) / k, (r[0][2] - r[2][0]) / k, (r[1][0] - r[0][1]) / k, k / 4};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const float k = std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]) * 2;
        q = {k / 4, (r[0][1] + r[1][0]) / k, (r[0][2] + r[2][0]) / k, (r[2][1] - r[1][2]) / k};
    } else if (r[1][1] > r[2][2]) {
        const float k = std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]) * 2;
        q = {(r[0][1] + r[1][0]) / k, k / 4, (r[1][2] + r[2][1]) / k, (r[0][2] - r[2][0]) / k};
    } else {
        const float k = std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]) * 2;
        q = {(r[0][2] + r[2][0]) / k, (r[1][2] + r[2][1]) / k, k / 4, (r[1][0] - r[0][1]) / k};
    }
    p.rotation = q.normalized();
    return p;
}

} // namespace zq::EasyGPUInstancing
