/*
 * Keeps a line's points in a vector whose size is the point count. The count is set first, since
 * the position setters write within it and do not grow it.
 */
#include "platform/render/line_renderer.h"

#include "platform/base/log.h"

#include <algorithm>
#include <string>

namespace zq {

void LineRenderer::setPositionCount(int count) {
    // A negative count empties the line.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)));
    ++changes_;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        EngineLog::instance().warning("LineRenderer.SetPosition: index " + std::to_string(index) +
                                      " out of bounds (" + std::to_string(positionCount()) + " points)");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
    ++changes_;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    // With 3 points held, a list of 5 sets 3 and a list of 2 leaves the third as it was.
    const std::size_t n = std::min(points.size(), positions_.size());
    std::copy_n(points.begin(), n, positions_.begin());
    ++changes_;
}

} // namespace zq
