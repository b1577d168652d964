#pragma once
#include "platform/engine/math.h"
#include "platform/render/renderer.h"

#include <vector>

namespace zq {

// How a line's texture runs along it.
enum class LineTextureMode { Stretch = 0, Tile = 1, DistributePerSegment = 2, RepeatPerSegment = 3 };

// A line through a list of points, drawn with its material between a start
// and an end width. Nothing is drawn: the points as last set are kept, and
// each change of them is counted, for tests that follow a growing line.
class LineRenderer : public Renderer {
public:
    const char* typeName() const override { return "LineRenderer"; }

    float startWidth = 1;
    float endWidth = 1;
    bool loop = false;
    bool useWorldSpace = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the points it had up to the new count; new ones are at the origin.
    void setPositionCount(int count);
    // Out of range is ignored, as the device ignores it (with a log line).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Sets the first positionCount() points from the list (fewer when it is shorter).
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return positions_; }
    // How many times its points or their count changed.
    int pointChanges() const { return changes_; }

private:
    std::vector<Vector3> positions_;
    int changes_ = 0;
};

} // namespace zq
